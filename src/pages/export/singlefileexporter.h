#pragma once

#include "report/pdfreportsettings.h"

#include "liblumetqt/model/index.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetQt::ReaderExperiment {
class Experiment;
}
namespace Korvan::Tarnwell {
class PdfReportSections;
}

namespace Korvan::Gui {

class PlotExporter;

// The single files that travel beside an experiment: analysis settings (.lma), compensation
// (.lmm), plot settings (.lmp), image-analysis parameters (YAML), the template archive (.lmx) and
// the PDF report. Texts are built completely before a file is touched, and every file is written
// under a temporary name and renamed over the target, so a failure leaves an older file whole.
class SingleFileExporter
{
public:
    // The body of the PDF report, made anew for each report.
    using ReportSectionsFactory = std::function<std::unique_ptr<Tarnwell::PdfReportSections>()>;

    // Neither pointer is owned; both must outlive the exporter.
    SingleFileExporter(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter);

    void setReportSectionsFactory(ReportSectionsFactory factory) { m_reportSections = std::move(factory); }
    PlotExporter* plotExporter() const { return m_plotExporter; }

    QString experimentName() const;
    QString defaultLmaFileName() const;
    QString defaultLmmFileName() const;
    QString defaultLmpFileName() const;
    QString defaultLmxFileName() const;
    QString defaultPdfFileName() const;
    QString imageAnalysisConfigFileName() const;

    // UTF-8 texts. The chamber chooses whose thresholds the analysis settings carry (the first
    // chamber when none is given).
    std::string analysisSettingsText(std::optional<LibLumet::Index> chamber = std::nullopt) const;
    // Normalised with the experiment's exposure times ("is_normalized": true).
    std::string compensationText() const;
    std::string plotSettingsText() const;
    std::string imageAnalysisConfigText() const;

    // Each throws LibUtils::RuntimeError "Unable to open file : <path>" when the file cannot be
    // written; the text's own failures pass through before anything is written.
    void saveAnalysisConfigFile(const QString& path, std::optional<LibLumet::Index> chamber = std::nullopt) const;
    void saveCompensationFile(const QString& path) const;
    void savePlotSettingsFile(const QString& path) const;
    // Throws LibUtils::RuntimeError for an experiment without chambers and passes the archive
    // writer's failures through.
    void saveTemplateFile(const QString& path) const;
    // Runs on a pool thread while the window is frozen. Throws LibUtils::RuntimeError.
    void runPdfReport(const QString& path, const Tarnwell::PdfReportSettings& settings) const;

private:
    void writeText(const QString& path, const std::string& text) const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    PlotExporter* m_plotExporter;
    ReportSectionsFactory m_reportSections;
};

// The reader experiment the template archive holds: the loaded experiment's channels, exposure
// times and chamber set-up on holders of chips "ChipID1" to "ChipID3", every chamber whose id is
// no reader position left disabled, and the side files attached. The build itself leaves no trace
// in the template's audit trail. Contract: the experiment has a chamber. Throws
// LibUtils::RuntimeError when the focus value cannot be kept as a float within 0.001, or a chamber
// lies outside the holders its experiment recorded.
LibLumetQt::ReaderExperiment::Experiment buildTemplateExperiment(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                                 const std::wstring& experimentId,
                                                                 const SingleFileExporter& writer);

} // namespace Korvan::Gui

#pragma once

#include "libelectronicrecords/permission.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetQt::IO {
class Exporter;
}

namespace Korvan::Gui {

class PlotExporter;
class SingleFileExporter;

// Performs the export items of the export page: one operation per step, each writing one sheet,
// one side file or one family of files into the export folder. The steps run on the export
// task's pool thread while the window is frozen and throw on failure; the exporter is made and
// released on the GUI thread, once per export.
class ExportWidgetAdaptor
{
public:
    ExportWidgetAdaptor(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter);
    virtual ~ExportWidgetAdaptor();
    ExportWidgetAdaptor(const ExportWidgetAdaptor&) = delete;
    ExportWidgetAdaptor& operator=(const ExportWidgetAdaptor&) = delete;

    bool hasExperiment() const;
    bool isCompensated() const;
    bool isAllowed(LibElectronicRecords::Permission permission) const;
    // The experiment's stored name, not its display name.
    QString experimentName() const;
    QList<QString> chamberNames() const;
    void addAuditTrailEntry(const std::wstring& text);

    // Contract: no exporter exists; the folder exists.
    void createExporter(const QDir& exportFolder, bool csv, bool workbook);
    // Contract: an exporter exists.
    void releaseExporter();
    void save();
    bool hasExporter() const { return m_exporter != nullptr; }

    void exportExperimentContext();
    void exportChamberContext();
    void exportResults();
    void exportPostProcessingSetup();
    void exportPostProcessingResults();
    void exportSignature();
    void exportZoning();
    void exportPopulations();
    void exportBasicQcFlags();
    void exportAdvancedQcFlags();
    void exportDropletLevelData();
    void exportCompensation(const QDir& exportFolder);
    void exportPlotSettings(const QDir& exportFolder);
    void exportImages(const QDir& exportFolder);
    void exportAnalysisTemplate(const QDir& exportFolder, const QString& chamberName);

    // The scale bar "1.7 mm" drawn near the bottom-right corner, written under a temporary name and
    // renamed. Throws LibUtils::RuntimeError "Unable to save image <path>".
    static void saveImage(const QImage& image, const QString& path);
    static QString scaleBarText();
    // The regulated edition; the research edition also when no user service is installed yet.
    static bool isRegulatedEdition();

private:
    LibLumetQt::IO::Exporter& exporter();
    int chamberIndexFromName(const QString& name) const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::unique_ptr<SingleFileExporter> m_sideFiles;
    std::unique_ptr<LibLumetQt::IO::Exporter> m_exporter;
};

} // namespace Korvan::Gui

/*
 * Writes single export files from the loaded data set: analysis settings, compensation and plot
 * settings as text, a template experiment file and a PDF report. Each text method renders content
 * as a string, and the save methods hand it to writeText. buildTemplateExperiment reuses the same
 * texts and default names as side files embedded in the template. Failures go through fail, which
 * logs and throws LibUtils::RuntimeError, so callers see an exception rather than a return value.
 */
#include "pages/export/singlefileexporter.h"

#include "report/pdfreport.h"
#include "report/pdfreportsections.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/exportpaths.h"
#include "liblumetqt/io/lmx/lmxfilewrite.h"
#include "liblumetqt/io/settingsfiles/lmadocument.h"
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"
#include "liblumetqt/io/settingsfiles/settingsfileio.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/readerexperiment/experiment.h"

#include "libelectronicrecords/regulatoryservices.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gsl/assert>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::Gui {

namespace {

using LibUtils::Severity;

// Logs at error severity before throwing, so the message reaches the log even if a caller catches
// and discards the exception.
[[noreturn]] void fail(const std::wstring& message)
{
    LibUtils::log(message, Severity::error);
    throw LibUtils::RuntimeError(message);
}

// A name from the experiment (or a file it was read from) proposed as a file name: it must not
// carry a folder part.
QString fileNameOf(const std::wstring& name)
{
    return QString::fromStdWString(LibLumetQt::IO::cleanNamePart(name));
}

float templateFocus(double focus)
{
    // A focus is accepted only if it is finite, fits a float and survives narrowing within 0.001.
    // For example, 0.1 narrows with an error near 1.5e-9 and passes; 123456789.0 becomes 123456792
    // and fails by 3; NaN and 1e40 fail the first test.
    if (std::isfinite(focus) && std::fabs(focus) <= static_cast<double>(std::numeric_limits<float>::max())) {
        const auto narrowed = static_cast<float>(focus);
        if (std::fabs(static_cast<double>(narrowed) - focus) <= 0.001)
            return narrowed;
    }
    fail(QCoreApplication::translate("SingleFileExporter", "The focus value %1 cannot be stored in a template")
             .arg(focus)
             .toStdWString());
}

std::int32_t templateChipType(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    // Needs at least one chamber; the first chamber's chip type wins when it has one. Otherwise
    // the configured type is used if it is 1 or 2, and 0 is written for anything else.
    const auto& first = dataSet.experiment().chamber(LibLumet::Index(0)).infos;
    if (first.chipType)
        return static_cast<std::int32_t>(*first.chipType);
    const std::int32_t configured = dataSet.imageAnalysisConfig().m_chip_type;
    return configured == 1 || configured == 2 ? configured : 0;
}

LibUtils::TextPair sideFile(const QString& name, const std::string& text)
{
    return LibUtils::TextPair(name.toStdWString(), LibUtils::fromUtf8Lossy(text));
}

} // namespace

SingleFileExporter::SingleFileExporter(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter)
    : m_dataSet(dataSet)
    , m_plotExporter(plotExporter)
{
    // Both pointers are kept but not owned; a null one breaks the contract checked here.
    Expects(dataSet != nullptr);
    Expects(plotExporter != nullptr);
}

QString SingleFileExporter::experimentName() const
{
    return QString::fromStdWString(m_dataSet->experiment().name);
}

QString SingleFileExporter::defaultLmaFileName() const
{
    return fileNameOf(m_dataSet->experiment().name + L".lma");
}

QString SingleFileExporter::defaultLmmFileName() const
{
    const std::wstring& name = m_dataSet->pipeline().compensation().name;
    if (name.empty())
        return QStringLiteral("compensation.lmm");
    // For example, "base.lmm" is kept as is, "base" becomes "base.lmm", and an empty compensation
    // name gives "compensation.lmm".
    return fileNameOf(name.ends_with(L".lmm") ? name : name + L".lmm");
}

QString SingleFileExporter::defaultLmpFileName() const
{
    return fileNameOf(m_dataSet->experiment().name + L".lmp");
}

QString SingleFileExporter::defaultLmxFileName() const
{
    return fileNameOf(m_dataSet->experiment().name + L".lmx");
}

QString SingleFileExporter::defaultPdfFileName() const
{
    return fileNameOf(m_dataSet->experiment().name + L".pdf");
}

QString SingleFileExporter::imageAnalysisConfigFileName() const
{
    return fileNameOf(m_dataSet->imageAnalysisConfig().m_file_name);
}

std::string SingleFileExporter::analysisSettingsText(std::optional<LibLumet::Index> chamber) const
{
    const auto& experiment = m_dataSet->experiment();
    // content is a local object, so its zoning and populations can be moved into the document.
    auto content = experiment.zoningAndPopulations();
    const LibLumetQt::IO::LmaDocument document{std::move(content.zoning),
                                               LibLumetQt::Population::PopulationHolder(std::move(content.populations)),
                                               experiment.appliedPostProcessor()};
    // Without a chamber the settings are written for index 0; this is the form the template's side
    // file gets.
    return LibLumetQt::IO::writeLmaDocument(document, chamber.value_or(LibLumet::Index(0)));
}

std::string SingleFileExporter::compensationText() const
{
    const LibLumet::ExposureTimes exposureTimes = m_dataSet->experiment().channelValues().exposureTimes;
    const LibLumet::Compensation& compensation = m_dataSet->pipeline().compensation().compensation;
    // "No compensation" may be held as an identity of another size; the file gets the identity of
    // the experiment's channels, which the reader accepts for it.
    if (compensation.isIdentity() && compensation.size() != m_dataSet->channelCount())
        return LibLumet::compensationToJson(LibLumet::Compensation(m_dataSet->channelCount()), exposureTimes);
    return LibLumet::compensationToJson(compensation, exposureTimes);
}

std::string SingleFileExporter::plotSettingsText() const
{
    return LibLumetQt::IO::writePlotSettings(m_dataSet->plotSets());
}

std::string SingleFileExporter::imageAnalysisConfigText() const
{
    return LibLumet::imageAnalysisConfigToYaml(m_dataSet->imageAnalysisConfig());
}

void SingleFileExporter::writeText(const QString& path, const std::string& text) const
{
    // The settings-file error is logged first; fail then logs and throws a message naming the
    // path.
    if (const auto written = LibLumetQt::IO::writeSettingsFile(path, text); !written) {
        LibUtils::log(written.error(), Severity::error);
        fail(L"Unable to open file : " + path.toStdWString());
    }
}

void SingleFileExporter::saveAnalysisConfigFile(const QString& path, std::optional<LibLumet::Index> chamber) const
{
    writeText(path, analysisSettingsText(chamber));
}

void SingleFileExporter::saveCompensationFile(const QString& path) const
{
    writeText(path, compensationText());
}

void SingleFileExporter::savePlotSettingsFile(const QString& path) const
{
    writeText(path, plotSettingsText());
}

void SingleFileExporter::saveTemplateFile(const QString& path) const
{
    // Checked here so an empty experiment gets a translated exception instead of reaching the
    // Expects in buildTemplateExperiment.
    if (m_dataSet->chamberCount() == 0)
        fail(QCoreApplication::translate("SingleFileExporter", "Unable to create a template file from an empty experiment")
                 .toStdWString());
    // The template's experiment id is the target's file name, for example "run.lmx" for a path
    // ending in "/out/run.lmx".
    auto reader = buildTemplateExperiment(*m_dataSet, QFileInfo(path).fileName().toStdWString(), *this);
    LibLumetQt::IO::LmxFileWrite::write(reader, path);
}

void SingleFileExporter::runPdfReport(const QString& path, const Tarnwell::PdfReportSettings& settings) const
{
    // m_reportSections is called to produce the sections. When it is empty, the exception is
    // thrown directly and, unlike fail, nothing is logged.
    if (!m_reportSections)
        throw LibUtils::RuntimeError(L"Cannot export pdf: the report sections are not available in this build");
    Tarnwell::PdfReport report(*m_dataSet, m_reportSections(), settings, TWInfos().softwareName);
    report.generate(path.toStdWString());
}

LibLumetQt::ReaderExperiment::Experiment buildTemplateExperiment(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                                 const std::wstring& experimentId,
                                                                 const SingleFileExporter& writer)
{
    namespace Reader = LibLumetQt::ReaderExperiment;
    const auto& source = dataSet.experiment();
    Expects(source.chamberCount() > 0);

    // Regulatory data is attached only in a regulated setup; otherwise the template carries none.
    std::optional<LibElectronicRecords::RegulatoryData> records;
    if (LibElectronicRecords::isRegulated())
        records.emplace();
    // Checked before anything is built, so a focus that cannot be stored aborts the template with
    // an exception.
    const float focus = templateFocus(source.channelValues().focus);

    Reader::Experiment::ChannelMap channels;
    for (const auto& [id, channel] : source.channels())
        channels.emplace(id, Reader::Channel{channel.name, channel.targetId, true});

    const auto& first = source.chamber(LibLumet::Index(0)).infos;
    Reader::Experiment result(templateChipType(dataSet), std::move(channels), focus, std::move(records));
    {
        // The template starts its own history: nothing of its making belongs in its audit trail.
        const auto paused = result.suspendRecording();

        // An empty id falls back to the experiment's display name.
        result.setDetails(experimentId.empty() ? dataSet.experimentDisplayName().toStdWString() : experimentId, L"",
                          first.scannerType, first.mixName, L"", false, first.kitName, L"");
        for (const auto& [channel, exposure] : source.channelValues().exposureTimes)
            result.setChannelExposureTime(channel, exposure);

        // holders ends as the largest holderPosition of any chamber, and holders are added until
        // the template has at least that many. For example, positions 1, 1 and 3 give three
        // holders.
        std::uint64_t holders = 0;
        for (auto chamber = source.chambersBegin(); chamber != source.chambersEnd(); ++chamber)
            holders = std::max(holders, (*chamber)->infos.holderPosition);
        while (result.holderCount() < holders)
            result.addHolder();
        // Every holder gets the same three chip ids, ChipID1 to ChipID3.
        for (std::uint64_t holder = 0; holder < result.holderCount(); ++holder) {
            for (std::uint64_t chip = 0; chip < 3; ++chip)
                result.setChipId(holder, chip, L"ChipID" + std::to_wstring(chip + 1));
        }
        // All chambers start disabled, so only those copied below end up enabled.
        for (const auto& coord : result.allChamberCoords())
            result.setChamberEnabled(coord, false);

        for (const LibLumet::Index position : source.sortedChamberPositions()) {
            const auto& chamber = source.chamber(position);
            const auto coord = Reader::parseChamberLabel(chamber.chamberId, result);
            // A chamber whose label does not parse to a coordinate of this template is skipped
            // without an error.
            if (!coord)
                continue;
            result.setChamberEnabled(*coord, true);
            result.setChamberContext(*coord, chamber.context());
            result.setChamberSampleName(*coord, chamber.sampleName);
            for (const auto& [channel, data] : chamber.channelData) {
                result.setChamberChannelDilution(*coord, channel, data.dilutionFactor);
                result.setChamberChannelReferenceConcentration(*coord, channel, data.referenceConcentration);
                result.setChamberChannelType(*coord, channel, data.sampleType);
            }
        }

        // Called without a chamber, so the analysis settings of index 0 are embedded. Compensation
        // is embedded only when the data set is compensated; the image analysis config and the
        // plot settings are always embedded.
        result.setAnalysisSettingsFile(sideFile(writer.defaultLmaFileName(), writer.analysisSettingsText()));
        if (dataSet.isCompensated())
            result.setCompensationFile(sideFile(writer.defaultLmmFileName(), writer.compensationText()));
        result.setImageAnalysisConfigFile(sideFile(writer.imageAnalysisConfigFileName(), writer.imageAnalysisConfigText()));
        result.setPlotSettingsFile(sideFile(writer.defaultLmpFileName(), writer.plotSettingsText()));
    }
    return result;
}

} // namespace Korvan::Gui

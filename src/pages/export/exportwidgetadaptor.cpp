/*
 * Connects the export page to the experiment data set. It answers the page's questions
 * (experiment, compensation, permission, name, chambers) and carries out each export step.
 * Workbook and CSV items write through one exporter, which exists only between createExporter and
 * releaseExporter, with Expects enforcing that order. Compensation, plot settings and analysis
 * template files go through the side-file exporter instead. Images are written directly as PNG
 * files with a scale bar. The step methods run on the widget's pool thread.
 */
#include "pages/export/exportwidgetadaptor.h"

#include "pages/export/singlefileexporter.h"

#include "liblumetgui/widgets/scalebar.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/exporter.h"
#include "liblumetqt/export/exportpaths.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/io/savefile.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/twinfos.h"

#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/regulatoryservices.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPainter>

#include <optional>
#include <stdexcept>

#include <gsl/assert>

namespace Korvan::Gui {

using LibUtils::Severity;

namespace {

void logInfo(const QString& text)
{
    LibUtils::log(text.toStdWString(), Severity::info);
}

// Translates in the "ExportWidget" context, so these strings share their translations with the
// widget's tr() texts.
QString exportText(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("ExportWidget", text, disambiguation);
}

// The side file's default name, cleaned, inside the export folder.
QString sideFilePath(const QDir& folder, const QString& name)
{
    return LibLumetQt::IO::pathInside(folder, name.toStdWString());
}

} // namespace

ExportWidgetAdaptor::ExportWidgetAdaptor(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter)
    : m_dataSet(dataSet)
    , m_sideFiles(std::make_unique<SingleFileExporter>(dataSet, &plotExporter))
{
}

ExportWidgetAdaptor::~ExportWidgetAdaptor() = default;

bool ExportWidgetAdaptor::hasExperiment() const
{
    return m_dataSet->hasExperiment();
}

bool ExportWidgetAdaptor::isCompensated() const
{
    return m_dataSet->isCompensated();
}

bool ExportWidgetAdaptor::isAllowed(LibElectronicRecords::Permission permission) const
{
    return LibLumetQt::Data::isAllowed(m_dataSet, permission);
}

QString ExportWidgetAdaptor::experimentName() const
{
    return QString::fromStdWString(m_dataSet->experiment().name);
}

// Returns the display text of column 0 for every row of the chamber name model, in the model's
// order. Returns an empty list when there is no model.
QList<QString> ExportWidgetAdaptor::chamberNames() const
{
    QList<QString> names;
    const QAbstractItemModel* model = m_dataSet->chamberNameFilterModel();
    if (model == nullptr)
        return names;
    for (int row = 0; row < model->rowCount(QModelIndex()); ++row)
        names.append(model->data(model->index(row, 0, QModelIndex()), Qt::DisplayRole).toString());
    return names;
}

void ExportWidgetAdaptor::addAuditTrailEntry(const std::wstring& text)
{
    m_dataSet->addAuditTrailEntry(text);
}

// Requires that no exporter exists, so one export has to be released before the next is created.
void ExportWidgetAdaptor::createExporter(const QDir& exportFolder, bool csv, bool workbook)
{
    Expects(m_exporter == nullptr);
    m_exporter = std::make_unique<LibLumetQt::IO::Exporter>(m_dataSet, exportFolder, csv, workbook);
}

void ExportWidgetAdaptor::releaseExporter()
{
    Expects(m_exporter != nullptr);
    m_exporter.reset();
}

// Every workbook and CSV step goes through here, so a step run without an exporter fails this
// check.
LibLumetQt::IO::Exporter& ExportWidgetAdaptor::exporter()
{
    Expects(m_exporter != nullptr);
    return *m_exporter;
}

// The widget runs this after the before-save steps and before the after-save steps.
void ExportWidgetAdaptor::save()
{
    exporter().save();
}

void ExportWidgetAdaptor::exportExperimentContext()
{
    logInfo(QStringLiteral("exporting experiment data"));
    exporter().writeExperimentContextData(TWInfos());
}

void ExportWidgetAdaptor::exportChamberContext()
{
    logInfo(QStringLiteral("exporting context data"));
    exporter().writeChamberContextData(TWInfos());
}

void ExportWidgetAdaptor::exportResults()
{
    logInfo(QStringLiteral("exporting result data"));
    exporter().writeResults();
}

void ExportWidgetAdaptor::exportPostProcessingSetup()
{
    logInfo(QStringLiteral("exporting post processing setup"));
    exporter().writePostProcessingSetup();
}

void ExportWidgetAdaptor::exportPostProcessingResults()
{
    logInfo(QStringLiteral("exporting post processing result"));
    exporter().writePostProcessingResults();
}

void ExportWidgetAdaptor::exportSignature()
{
    logInfo(QStringLiteral("exporting signature"));
    exporter().writeSignature();
}

void ExportWidgetAdaptor::exportZoning()
{
    logInfo(QStringLiteral("exporting zoning data"));
    exporter().writeZoningData();
}

void ExportWidgetAdaptor::exportPopulations()
{
    logInfo(QStringLiteral("exporting populations data"));
    exporter().writePopulationData();
}

void ExportWidgetAdaptor::exportBasicQcFlags()
{
    logInfo(QStringLiteral("exporting Basic QC flags"));
    exporter().writeQcIndicators();
}

void ExportWidgetAdaptor::exportAdvancedQcFlags()
{
    logInfo(QStringLiteral("exporting Advanced QC flags"));
    exporter().writeAdvancedQcData();
}

void ExportWidgetAdaptor::exportDropletLevelData()
{
    logInfo(QStringLiteral("exporting flowJo data"));
    exporter().writeDropletLevelData();
}

// Written by the side-file exporter as its own file in the export folder, not into the workbook.
void ExportWidgetAdaptor::exportCompensation(const QDir& exportFolder)
{
    logInfo(QStringLiteral("exporting compensation matrix"));
    m_sideFiles->saveCompensationFile(sideFilePath(exportFolder, m_sideFiles->defaultLmmFileName()));
}

void ExportWidgetAdaptor::exportPlotSettings(const QDir& exportFolder)
{
    logInfo(QStringLiteral("exporting PlotsSets file"));
    m_sideFiles->savePlotSettingsFile(sideFilePath(exportFolder, m_sideFiles->defaultLmpFileName()));
}

// Saves the template for the chamber whose display name the widget captured from its combo box.
void ExportWidgetAdaptor::exportAnalysisTemplate(const QDir& exportFolder, const QString& chamberName)
{
    logInfo(QStringLiteral("exporting Analysis Template file based on chamber ") + chamberName);
    const QString path = sideFilePath(exportFolder, m_sideFiles->defaultLmaFileName());
    const int chamber = chamberIndexFromName(chamberName);
    m_sideFiles->saveAnalysisConfigFile(path, LibLumet::Index(static_cast<std::size_t>(chamber)));
}

// Maps a row in chamberNames to a chamber position through the data set's sorted-to-chamber
// mapping. An unknown or empty name is logged and gives chamber 0.
int ExportWidgetAdaptor::chamberIndexFromName(const QString& name) const
{
    const int row = chamberNames().indexOf(name);
    if (row >= 0) {
        const auto chambers = m_dataSet->toChamberIndices({LibLumetQt::ExperimentMvc::SortedIndex(row)});
        if (!chambers.isEmpty())
            return static_cast<int>(chambers.first().position);
    }
    logInfo(QStringLiteral("Unable to find a valid index for ") + name);
    return 0;
}

// Writes one PNG for each chamber and each channel into an Images subfolder, which must be a real
// folder or creatable.
void ExportWidgetAdaptor::exportImages(const QDir& exportFolder)
{
    logInfo(QStringLiteral("exporting chamber images"));
    const QString folderName = exportText("Images", "directory name where images are exported");
    QDir images = exportFolder;
    // Only a real folder will do: a file or a link of that name in the way is an error.
    const QFileInfo existing(exportFolder.filePath(folderName));
    const bool usable = existing.isDir() && !existing.isSymLink();
    if (!usable && (existing.exists() || existing.isSymLink() || !exportFolder.mkdir(folderName)))
        throw LibUtils::RuntimeError(exportText("Unable to create directory %1")
                                         .arg(exportFolder.path() + QDir::separator() + folderName)
                                         .toStdWString());
    images.cd(folderName);

    const auto& experiment = m_dataSet->experiment();
    const std::wstring experimentPart = LibLumetQt::IO::cleanNamePart(experiment.name);
    const auto channels = m_dataSet->channelIds();
    for (std::size_t position = 0; position < experiment.chamberCount(); ++position) {
        const LibLumet::Index chamberIndex(position);
        const auto& chamber = experiment.chamber(chamberIndex);
        // For example, experiment "Exp", chip "C1", chamber "A" and sample "S" give the base
        // "Exp_C1-A_S_". The channel number is added after it.
        const std::wstring base = experimentPart + L"_" + LibLumetQt::IO::cleanNamePart(chamber.chipId) + L"-" +
                                  LibLumetQt::IO::cleanNamePart(chamber.chamberId) + L"_" +
                                  LibLumetQt::IO::cleanNamePart(chamber.sampleName) + L"_";
        for (const auto channel : channels) {
            // Throws at the first missing image, so images already written stay in place.
            if (!chamber.hasImage(channel))
                throw LibUtils::RuntimeError(L"The chamber " + chamber.chamberId + L" has no image of channel " + std::to_wstring(channel));
            // Channel 0 is written as "…_1.png", so file numbers start at 1.
            const QString path = LibLumetQt::IO::pathInside(images, base + std::to_wstring(channel + 1) + L".png");
            saveImage(m_dataSet->chamberImage(chamberIndex, channel), path);
        }
    }
}

// False when no user service is registered.
bool ExportWidgetAdaptor::isRegulatedEdition()
{
    auto* service = LibElectronicRecords::userService();
    return service != nullptr && service->isRegulated();
}

QString ExportWidgetAdaptor::scaleBarText()
{
    constexpr double barMicrometres = 1675.0;
    return QString::number(barMicrometres / 1000.0, 'g', 2) + QStringLiteral(" mm");
}

// Draws a scale bar in the bottom-right corner of a premultiplied copy of the image, then saves it
// as PNG. A null image, a failure to open, or a failed save or commit throws with the target path.
void ExportWidgetAdaptor::saveImage(const QImage& image, const QString& path)
{
    // A QImage rather than a pixmap: this runs on a pool thread, where pixmaps are not safe.
    QImage picture = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        LibLumetGui::ScaleBarGeometry geometry;
        geometry.anchorX = picture.rect().right();
        geometry.anchorY = picture.rect().bottom();
        geometry.margin = 160;
        geometry.barLength = 250;
        geometry.barThickness = 6;
        geometry.tickHeight = 20;
        geometry.textOffsetX = -30;
        geometry.textOffsetY = 40;
        geometry.fontPointSize = 22;
        geometry.penWidth = 10;
        LibLumetGui::drawScaleBar(&painter, geometry, scaleBarText());
    }
    const QString target = LibLumetQt::IO::Exporter::sanitizeFilePath(path);
    const auto failed = [&] {
        return LibUtils::RuntimeError(exportText("Unable to save image %1").arg(target).toStdWString());
    };
    // A null image writes no file at all.
    if (picture.isNull())
        throw failed();
    // Written beside the target and renamed, so that an earlier image is never left half written.
    LibLumetQt::IO::SaveFile file(target);
    if (!file.openNew())
        throw failed();
    // On failure, cancel discards the new file, so any earlier image at the target is left as it
    // was.
    if (!picture.save(&file, "PNG") || !file.commit()) {
        file.cancel();
        throw failed();
    }
}

} // namespace Korvan::Gui

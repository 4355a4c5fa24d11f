/*
 * Carries out the I/O menu actions on the experiment data set. Each action runs inside
 * reportFailures, which logs any exception and shows it in a pop-up, after guard has confirmed
 * that an experiment is loaded and a file dialog has supplied a path. The loads read and parse a
 * file and hand the result to the data set or to a signal; the saves go through save to a
 * SingleFileExporter method. The PDF report runs on the global thread pool behind m_watcher, with
 * the GUI frozen by signal. onPdfReportDone handles the single result, reached through the
 * watcher's finished signal or through waitForReport.
 */
#include "home/iomenuprocessor.h"

#include "pages/export/singlefileexporter.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/popup/dialogbuttonstylesheet.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/settingsfiles/lmadocument.h"
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"
#include "liblumetqt/io/settingsfiles/settingsfileio.h"

#include "libutils/log.h"
#include "libutils/platform.h"
#include "libutils/runtimeerror.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <gsl/assert>

#include <exception>

namespace Korvan::Gui {

namespace {

using LibUtils::Severity;

void logInfo(const QString& text)
{
    LibUtils::log(text.toStdWString(), Severity::info);
}

// The whole file as its reader takes it; the content is UTF-8.
std::string readWholeFile(const QString& path)
{
    // A read failure is logged with the reader's own message and becomes a RuntimeError, whose
    // text the user then sees through reportFailures.
    auto content = LibLumetQt::IO::readSettingsFile(path);
    if (!content) {
        LibUtils::log(content.error(), Severity::error);
        throw LibUtils::RuntimeError(L"Unable to open file : " + path.toStdWString());
    }
    return std::move(*content);
}

QString messageOf(const std::exception& error)
{
    // A RuntimeError carries its own wide message, which takes precedence; any other exception
    // falls back to what(), read as UTF-8.
    if (const auto* runtime = dynamic_cast<const LibUtils::RuntimeError*>(&error))
        return QString::fromStdWString(runtime->message());
    return QString::fromUtf8(error.what());
}

} // namespace

IoMenuProcessor::IoMenuProcessor(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent)
    : QObject(parent)
    , m_dataSet(dataSet)
    , m_parent(parent)
    , m_exporter(std::make_unique<SingleFileExporter>(dataSet, plotExporter))
    , m_watcher(new QFutureWatcher<ReportResult>(this))
{
    Expects(parent != nullptr);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &IoMenuProcessor::onPdfReportDone);
}

IoMenuProcessor::~IoMenuProcessor()
{
    // The report reads the data set and the exporter: neither may go while it runs.
    m_watcher->waitForFinished();
}

void IoMenuProcessor::waitForReport()
{
    // The report's dot plots are drawn on this thread while its worker waits for them, so the
    // wait keeps the event loop turning.
    while (m_watcher->isRunning()) {
        QEventLoop loop;
        connect(m_watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_watcher->waitForFinished();
    // Called directly here; m_reportPending makes a later call from the finished signal return at
    // once, so the result is handled only once.
    onPdfReportDone();
}

bool IoMenuProcessor::guard() const
{
    if (m_dataSet->hasExperiment())
        return true;
    // Every action stops here, before any file dialog, when no experiment is loaded.
    LibLumetGui::PopUpWidget::displayNoExperimentPopup(nullptr, StyleSheetRegistry::instance().buttonStyleSheet());
    return false;
}

QString IoMenuProcessor::askOpenPath(const QString& caption, const QString& filter) const
{
    LibLumetGui::FileRequest request;
    request.mode = LibLumetGui::FileRequest::Mode::Open;
    request.caption = caption;
    request.directory = QDir(defaultDirectory()).absolutePath();
    request.filter = filter;
    return LibLumetGui::dialogs().chooseFile(m_parent, request);
}

QString IoMenuProcessor::askSavePath(const QString& caption, const QString& filter, const QString& defaultName) const
{
    LibLumetGui::FileRequest request;
    request.mode = LibLumetGui::FileRequest::Mode::Save;
    request.caption = caption;
    // Open starts in the default directory; Save starts on the exporter's default name inside it,
    // so the dialog proposes that file. An empty path means the user cancelled.
    request.directory = QDir(defaultDirectory()).filePath(defaultName);
    request.filter = filter;
    return LibLumetGui::dialogs().chooseFile(m_parent, request);
}

void IoMenuProcessor::showError(const QString& prefix, const QString& message) const
{
    LibLumetGui::PopUpWidget::displayError(m_parent, prefix + message, QString());
}

template <typename Work>
bool IoMenuProcessor::reportFailures(const QString& prefix, Work&& work) const
{
    // Work that returns early, for example after a cancel or a missing experiment, still counts as
    // completed and returns true.
    QString message;
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& error) {
        message = messageOf(error);
    } catch (...) {
        message = tr("Unknown error");
    }
    LibUtils::log((prefix + message).toStdWString(), Severity::error);
    // The log line is written first, so a pop-up that throws is swallowed here and no exception
    // leaves the calling slot.
    try {
        showError(prefix, message);
    } catch (...) {
        // The pop-up itself failed: the log line above is all that can be done.
    }
    return false;
}

template <typename Save>
void IoMenuProcessor::save(const QString& caption, const QString& filter, QString (SingleFileExporter::*defaultName)() const,
                           const wchar_t* logText, const QString& errorPrefix, Save&& write)
{
    reportFailures(errorPrefix, [&] {
        if (!guard())
            return;
        // defaultName is a member-function pointer, so each save proposes its own exporter-made
        // name; it is evaluated before the dialog opens.
        const QString path = askSavePath(caption, filter, (m_exporter.get()->*defaultName)());
        if (path.isEmpty())
            return;
        logInfo(QString::fromWCharArray(logText) + path);
        write(path);
    });
}

void IoMenuProcessor::ioLmaLoad()
{
    // loading becomes true only after a path is chosen, so the failure audit entry marks errors
    // from that point on and never a cancel.
    bool loading = false;
    const bool done = reportFailures(tr("Unable to load lma file : "), [&] {
        if (!guard())
            return;
        const QString path = askOpenPath(tr("Load .lma file"), tr("Lumet Analysis file (*.lma)"));
        if (path.isEmpty())
            return;
        logInfo(QStringLiteral("Loading lma file : ") + path);
        loading = true;
        const std::string text = readWholeFile(path);
        // The whole file text is recorded before parsing, so the content of an invalid file is in
        // the audit trail too.
        m_dataSet->addAuditTrailEntry(L"Loading .lma file: " + path.toStdWString() + L"\nContent: "
                                      + QString::fromStdString(text).toStdWString());
        auto document = LibLumetQt::IO::readLmaDocument(text);
        // A parse failure and a failed check both leave the result empty and end in the same
        // "Invalid .lma file" error.
        if (document)
            document = LibLumetQt::IO::checkLmaDocument(std::move(*document));
        if (!document)
            throw LibUtils::RuntimeError(tr("Invalid .lma file").toStdWString());
        m_dataSet->loadAnalysis(LibLumetQt::ZoningAndPopulations{std::move(document->zoning), document->populations.populations()});
        m_dataSet->setPostProcessor(std::move(document->postProcessor));
    });
    if (!done && loading)
        m_dataSet->addAuditTrailEntry(L"Failed to load .lma file");
}

void IoMenuProcessor::ioLmaSave()
{
    save(tr("Save .lma file"), tr("Lumet Analysis file (*.lma)"), &SingleFileExporter::defaultLmaFileName,
         L"Saving lma file as : ", tr("Unable to save lma file : "),
         [this](const QString& path) { m_exporter->saveAnalysisConfigFile(path); });
}

void IoMenuProcessor::ioLmmLoad()
{
    reportFailures(tr("Unable to load lmm file : "), [&] {
        if (!guard())
            return;
        const QString path = askOpenPath(tr("Load .lmm file"), tr("Lumet Compensation file (*.lmm)"));
        if (path.isEmpty())
            return;
        logInfo(QStringLiteral("Loading lmm file : ") + path);
        auto compensation = LibLumet::loadCompensationWithName(path.toStdWString(),
                                                               m_dataSet->experiment().channelValues().exposureTimes);
        // The name is the file name without its last suffix; for example, "blue.v2.lmm" gives
        // "blue.v2".
        compensation.name = QFileInfo(path).completeBaseName().toStdWString();
        // A matrix for other channels would only fail once the background task applies it.
        if (!compensation.compensation.isIdentity() && compensation.compensation.size() != m_dataSet->channelCount())
            throw LibUtils::RuntimeError(L"invalid matrix size.");
        emit newCompensation(compensation);
        m_dataSet->addAuditTrailEntry(L"Loading .lmm file: " + path.toStdWString() + L"\nContent: "
                                      + QString::fromStdString(LibLumet::compensationToJson(compensation.compensation)).toStdWString());
    });
}

void IoMenuProcessor::ioLmmSave()
{
    save(tr("Save .lmm file"), tr("Lumet Compensation file (*.lmm)"), &SingleFileExporter::defaultLmmFileName,
         L"Saving lmm file as : ", tr("Unable to save lmm file : "),
         [this](const QString& path) { m_exporter->saveCompensationFile(path); });
}

void IoMenuProcessor::ioLmpLoad()
{
    bool loading = false;
    const bool done = reportFailures(tr("Unable to load lmp file : "), [&] {
        if (!guard())
            return;
        const QString path = askOpenPath(tr("Load .lmp file"), tr("Lumet Plot Settings file (*.lmp)"));
        if (path.isEmpty())
            return;
        logInfo(QStringLiteral("Loading lmp file : ") + path);
        loading = true;
        const std::string text = readWholeFile(path);
        // Parsing comes before the audit entry, so an unreadable .lmp leaves only the failure
        // entry, unlike .lma.
        auto plotSets = LibLumetQt::IO::readPlotSettings(text);
        if (!plotSets)
            throw LibUtils::RuntimeError(tr("Invalid .lmp file").toStdWString());
        m_dataSet->addAuditTrailEntry(L"Loading lmp file: " + path.toStdWString() + L"\nContent: "
                                      + QString::fromStdString(text).toStdWString());
        // The experiment replaces the lists one by one: a list for other channels must not leave
        // the lists before it replaced.
        auto& experiment = m_dataSet->experiment();
        const auto previous = experiment.plotSets();
        // The current lists and the modified flag are copied so that a partial replacement can be
        // undone. The rethrow then lets reportFailures show the error and the failure entry be
        // added.
        const bool wasModified = experiment.isModified();
        try {
            m_dataSet->setPlotSets(std::move(plotSets->histograms), std::move(plotSets->dotplots1D),
                                   std::move(plotSets->dotplots2D));
        } catch (...) {
            experiment.setPlotSets(previous);
            experiment.setModified(wasModified);
            throw;
        }
        // Emitted only once all three lists have been replaced.
        emit newPlotSets();
    });
    if (!done && loading)
        m_dataSet->addAuditTrailEntry(L"New plot sets failed to be applied to the experiment.");
}

void IoMenuProcessor::ioLmpSave()
{
    save(tr("Save .lmp file"), tr("Lumet Plot Settings file (*.lmp)"), &SingleFileExporter::defaultLmpFileName,
         L"Saving lmp file as : ", tr("Unable to save lmp file : "),
         [this](const QString& path) { m_exporter->savePlotSettingsFile(path); });
}

void IoMenuProcessor::ioLmxSave()
{
    save(tr("Save .lmx template file"), tr("Lumet Template file (*.lmx)"),
         &SingleFileExporter::defaultLmxFileName, L"Saving lmx template file as : ",
         tr("Unable to save lmx template file : "), [this](const QString& path) { m_exporter->saveTemplateFile(path); });
}

void IoMenuProcessor::ioPdfReportSave(Tarnwell::PdfReportSettings settings)
{
    reportFailures(tr("Unable to save pdf report file. Reported error: %1").arg(QString()), [&] {
        // A second request while a report runs returns quietly, with no dialog.
        if (!guard() || m_watcher->isRunning())
            return;
        const QString path = askSavePath(tr("Save .pdf file"), tr("Pdf files (*.pdf)"), m_exporter->defaultPdfFileName());
        if (path.isEmpty())
            return;
        // The freeze is released in onPdfReportDone.
        emit askForFreezeGui();
        // The worker captures only the exporter pointer, the settings and the path; the
        // destructor's wait keeps the exporter alive until the worker ends.
        const SingleFileExporter* exporter = m_exporter.get();
        // Set before the future is attached, so the finished signal, however early it comes, finds
        // the report marked as pending.
        m_reportPending = true;
        m_watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [exporter, settings, path]() -> ReportResult {
            // The report hands each chamber's pictures to the window's thread and waits: that
            // thread comes first when both want the processor.
            LibUtils::Platform::lowerThisThreadsPriority();
            try {
                exporter->runPdfReport(path, settings);
                return path;
            } catch (const std::exception& error) {
                // Exceptions become the error side of ReportResult, so the GUI thread receives a
                // message inside the result.
                return std::unexpected(messageOf(error));
            } catch (...) {
                return std::unexpected(tr("Unknown error"));
            }
        }));
    });
}

void IoMenuProcessor::onPdfReportDone()
{
    // Returns when no report is pending or the future holds no result, which covers a second call
    // after the result has been handled.
    if (!m_reportPending || m_watcher->future().resultCount() == 0)
        return;
    m_reportPending = false;
    // The GUI is released before any pop-up, so the user can answer it.
    emit releaseFreezeGui();
    const ReportResult result = m_watcher->result();
    reportFailures(tr("Unable to save pdf report file. Reported error: %1").arg(QString()), [&] {
        if (!result) {
            LibUtils::log(result.error().toStdWString(), Severity::error);
            LibLumetGui::PopUpWidget::displayError(
                m_parent, tr("Unable to save pdf report file. Reported error: %1").arg(result.error(), 0, QLatin1Char(' ')),
                QString());
            return;
        }
        const QString& path = *result;
        m_dataSet->addAuditTrailEntry(L"The PDF report of the experiment has been generated to: " + path.toStdWString());
        LibLumetGui::PopUpWidget::displaySuccess(m_parent, tr("The PDF report has been successfully generated."),
                                                 LibLumetGui::dialogButtonStyleSheet());
        // The written file is handed to the desktop's default handler only if it exists.
        if (QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
}

} // namespace Korvan::Gui

// The background experiment tasks of the section screen: open, add, save, save as and
// compensation, each on Qt's global pool while the window is frozen, each ending in
// onConcurrentTaskFinished on the GUI thread.
#include "shell/centralscreen.h"

#include "home/experimentfiles.h"

#include "pages/setup/compensationwidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetqt/model/twinfos.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"
#include "liblumetqt/io/filechecksum.h"
#include "liblumetqt/io/loadedexperiment.h"
#include "liblumetqt/io/lmx/lmximport.h"
#include "liblumetqt/io/zavdata/zavdataimport.h"
#include "liblumetqt/model/experimentchannel.h"
#include "liblumetqt/zoning/zoning.h"

#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/regulatoryservices.h"

#include "libutils/log.h"
#include "libutils/platform.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QtConcurrent>

namespace Korvan::Gui {

namespace {

using LibUtils::Severity;
using SortedIndex = LibLumetQt::ExperimentMvc::SortedIndex;

QString helpIcon()
{
    return QStringLiteral(":/images/Global_Help_1.png");
}

// Wraps the shared question pop-up with the button style and help icon; callers compare the result
// with QMessageBox::Yes and QMessageBox::No, and with `withCancel` a third answer that is neither
// of them means cancel.
int ask(QWidget* parent, const QString& text, bool withCancel, const QString& first = QObject::tr("Yes"),
        const QString& second = QObject::tr("No"))
{
    return LibLumetGui::PopUpWidget::askQuestion(parent, text, withCancel, first, second,
                                                 StyleSheetRegistry::instance().buttonStyleSheet(), QPixmap(helpIcon()));
}

// Adding always reads a reader archive with its own importer; opening one does so only where the
// application record allows it, and otherwise hands it to the experiment-file reader.
LibLumetQt::IO::LoadedExperiment readByExtension(const QString& path, bool forAdding)
{
    // The suffix test is exact and case-sensitive on the wide string: "run.lmx" goes to the
    // archive importer, while "RUN.LMX", or a ".lmx" being opened without the record's flag, falls
    // through to the experiment-file reader like every other extension.
    const std::wstring wide = path.toStdWString();
    if (wide.ends_with(L".lmx") && (forAdding || TWInfos().legacyLmxImport))
        return LibLumetQt::IO::loadLmxArchive(path);
    if (wide.ends_with(L".zavdata"))
        return LibLumetQt::IO::loadZavData(path);
    return LibLumetQt::IO::LmrFileReadWrite::read(path);
}

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void checkFileEdition(const LibLumetQt::IO::LoadedExperiment& loaded)
{
    // A file is accepted only when it carries regulatory data exactly when the running edition is
    // regulated; either mismatch throws, and inside a task runTask turns that message into the
    // error pop-up.
    const bool regulated = LibElectronicRecords::isRegulated();
    const bool carriesRecords = loaded.experiment.regulatoryData().has_value();
    if (regulated && !carriesRecords) {
        throw LibUtils::RuntimeError(
            QObject::tr("This file carries no audit trail: the regulated edition of %1 opens only files with electronic records.")
                .arg(QString::fromStdWString(analysisSoftwareName()))
                .toStdWString());
    }
    if (carriesRecords && !regulated) {
        throw LibUtils::RuntimeError(
            QObject::tr("Premium Edition experimental files are not compatible with %1. Please use a %2 software with CFR 21 part 11 "
                        "compliance.")
                .arg(QString::fromStdWString(analysisSoftwareName()), QString::fromStdWString(instrumentSystemName()))
                .toStdWString());
    }
}

bool CentralScreen::isTaskRunning() const
{
    // True only while the background work itself runs; an opened experiment still being installed
    // after its work has finished counts as not running here, unlike in waitForTask.
    return m_watcher->isRunning();
}

void CentralScreen::waitForTask()
{
    // The tasks hand model announcements to this thread and wait for them, so the wait keeps the
    // event loop turning; the result is handled before it returns.
    while (m_watcher->isRunning() || m_resultPending) {
        QEventLoop loop;
        connect(m_watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // The 20 ms timer bounds each turn, so the loop also rechecks m_resultPending when no
        // finished signal arrives, as while an open's install steps are still queued.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void CentralScreen::startTask(std::function<ConcurrentTaskResult()> task)
{
    // A task still under way finishes first: the data set's save takes no lock, so a load must
    // never overlap it, and its result (a failed save) must still be shown.
    waitForTask();
    // Set before the future starts so that a waitForTask called right after this already waits; it
    // is cleared in onConcurrentTaskFinished, or after the last install step of an open.
    m_resultPending = true;
    m_watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [task = std::move(task)] {
        // A load or a compensation runs long beside a window that must keep answering.
        LibUtils::Platform::lowerThisThreadsPriority();
        return task();
    }));
}

CentralScreen::ConcurrentTaskResult CentralScreen::runTask(const QString& logText, const QString& title, int kind,
                                                           const std::function<std::any()>& body)
{
    LibUtils::log(logText.toStdWString(), Severity::info);
    try {
        // Success is status 0 with the body's value as payload; a RuntimeError or any
        // std::exception becomes status 1 with an empty payload and the title prefixed to its
        // text, e.g. "Unable to add experiment: <text>". Exceptions of other types are not caught
        // here.
        return {kind, 0, {}, body()};
    } catch (const LibUtils::RuntimeError& error) {
        const QString message = title + ": " + QString::fromStdWString(error.message());
        LibUtils::log(message.toStdWString(), Severity::error);
        return {kind, 1, message, {}};
    } catch (const std::exception& error) {
        const QString message = title + ": " + fromUtf8(error.what());
        LibUtils::log(message.toStdWString(), Severity::error);
        return {kind, 1, message, {}};
    }
}

void CentralScreen::openExperiment()
{
    // With a modified experiment, Yes starts an asynchronous save and carries on, because the
    // open's startTask waits for that save to finish first; No opens without saving; any other
    // answer (the cancel button) aborts.
    if (m_dataSet->isModified()) {
        const int answer = ask(this, tr("The current experiment is modified.\nDo you want to save it before opening another one?"), true);
        if (answer == QMessageBox::Yes)
            saveExperiment(true);
        else if (answer != QMessageBox::No)
            return;
    }
    chooseAndOpenExperiment();
}

void CentralScreen::chooseAndOpenExperiment()
{
    const QString directory = defaultDirectory();
    LibUtils::log((QStringLiteral("Opening experiment in ") + directory).toStdWString(), Severity::info);
    LibLumetGui::FileRequest request;
    request.caption = tr("Select an experiment to load");
    request.directory = directory;
    request.filter = experimentFileFilter();
    const QString path = LibLumetGui::dialogs().chooseFile(this, request);
    // A cancelled dialog returns an empty path; a path that no longer exists is dropped just as
    // silently.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    rememberLastDirectory(path);
    doOpenExperiment(path);
    // Emitted once the open has been started, not when it succeeds.
    emit recentFileOpened(path);
}

void CentralScreen::doOpenExperiment(QString file_path)
{
    rememberLastDirectory(file_path);
    emit heavyProcessingStarted();
    // The selection is cleared on the GUI thread before the task replaces the data set's
    // experiment.
    clearChamberSelection();
    // The body runs on a pool thread, which is why loadIntoDataSet queues its widget updates
    // instead of calling them.
    startTask([this, file_path] {
        return runTask(QStringLiteral("Selected file : ") + file_path, tr("Unable to load experiment"), 0, [this, file_path] {
            loadExperimentFile(file_path);
            return std::any();
        });
    });
}

void CentralScreen::loadExperimentFile(const QString& path)
{
    // A rejected extension throws so that runTask reports it in the error pop-up; this log line
    // comes in addition to the one runTask writes.
    if (!hasOpenableExtension(path.toStdWString())) {
        LibUtils::log(L"Unable to load this file extension with the application", Severity::error);
        throw LibUtils::RuntimeError(QObject::tr("Unable to load this file extension with the application").toStdWString());
    }
    loadIntoDataSet(readByExtension(path, false));
}

void CentralScreen::loadIntoDataSet(LibLumetQt::IO::LoadedExperiment loaded)
{
    // Runs on the pool thread. The edition check comes first, so a mismatched file fails before
    // any checksum is computed or the data set is touched.
    checkFileEdition(loaded);
    if (LibElectronicRecords::isRegulated()) {
        auto* files = LibElectronicRecords::fileService();
        const auto checksum = LibLumetQt::IO::fileChecksum(loaded.experiment.filePath);
        std::wstring failure;
        // Both failures, computing the checksum or the file service rejecting it, are logged with
        // their detail while the user sees only the generic integrity message; the service's
        // answer is awaited with get() on this pool thread.
        if (!checksum) {
            failure = checksum.error();
        } else {
            const auto answer = files->checkThatChecksumIsValid(loaded.experiment.regulatoryUid().toStdWString(), *checksum).get();
            if (!answer)
                failure = answer.error().message;
        }
        if (!failure.empty()) {
            LibUtils::log(failure, Severity::error);
            throw LibUtils::RuntimeError(QObject::tr("Unable to verify the experiment's integrity").toStdWString());
        }
    }
    LibUtils::log(L"Loading experiment", Severity::info);
    QElapsedTimer timer;
    timer.start();
    // `loaded` is moved into the data set, so it must not be used after this line.
    m_dataSet->loadExperiment(std::move(loaded));
    m_dataSet->addAuditTrailEntry(L"Experiment loaded: " + m_dataSet->experiment().name + L" in " + applicationShortName());
    // Widget work is queued to this object's thread, the GUI thread, instead of being called from
    // the pool thread; it runs once the event loop turns.
    QMetaObject::invokeMethod(
        this, [this] { m_compensationPage->onNewCompensation(m_dataSet->pipeline().compensation()); }, Qt::QueuedConnection);
    LibUtils::log(L"Loading experiment done in " + std::to_wstring(timer.elapsed()) + L"ms", Severity::trace);
    QMetaObject::invokeMethod(this, &CentralScreen::checkWidgetsPermissions, Qt::QueuedConnection);
}

void CentralScreen::addNewExperiment()
{
    const QString directory = defaultDirectory();
    LibUtils::log((QStringLiteral("Adding experiment in ") + directory).toStdWString(), Severity::info);
    LibLumetGui::FileRequest request;
    request.caption = tr("Select an experiment to add");
    request.directory = directory;
    request.filter = addableExperimentFileFilter();
    addNewExperiment(LibLumetGui::dialogs().chooseFile(this, request));
}

void CentralScreen::addNewExperiment(const QString& path)
{
    LibUtils::log((QStringLiteral("Adding experiment : ") + path).toStdWString(), Severity::info);
    // Both entry points reach this check, so an empty path from a cancelled dialog ends the add
    // before the window is frozen.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    rememberLastDirectory(path);
    emit heavyProcessingStarted();
    startTask([this, path] {
        return runTask(QStringLiteral("Selected file : ") + path, tr("Unable to add experiment"), 2,
                       [this, path] { return std::any(addExperimentFile(path)); });
    });
}

CentralScreen::AddResult CentralScreen::addExperimentFile(const QString& path)
{
    // Reader archives are always imported here, whatever the record's flag says.
    auto loaded = readByExtension(path, true);
    checkFileEdition(loaded);
    LibUtils::log(L"Adding experiment", Severity::info);
    // Warnings are computed against the experiment as it is before the add, and addedChamberCount
    // is read from `loaded` before it is moved into the data set.
    AddResult result = compatibilityWarnings(*m_dataSet, loaded);
    QElapsedTimer timer;
    timer.start();
    m_dataSet->addExperiment(std::move(loaded));
    LibUtils::log(L"Adding experiment done in " + std::to_wstring(timer.elapsed()) + L"ms", Severity::trace);
    return result;
}

CentralScreen::AddResult CentralScreen::compatibilityWarnings(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                              const LibLumetQt::IO::LoadedExperiment& loaded)
{
    AddResult result;
    result.addedChamberCount = loaded.experiment.chamberCount();
    const auto& current = dataSet.experiment();
    // Each mismatch adds one warning, in this fixed order; onAddFinished asks them one by one, so
    // an experiment that differs only in chip type raises just the last question.
    if (!(loaded.experiment.channelValues() == current.channelValues()))
        result.warnings << QObject::tr("Scanning parameters not compatible.");
    if (!LibLumetQt::Data::channelMapsEqual(loaded.experiment.channels(), current.channels()))
        result.warnings << QObject::tr("Experiment parameters not compatible.");
    if (!(loaded.experiment.imageAnalysisConfig() == current.imageAnalysisConfig()))
        result.warnings << QObject::tr("Image processing configuration not compatible.");
    if (!(loaded.compensation == dataSet.pipeline().compensation()))
        result.warnings << QObject::tr("Compensations are not the same.");
    if (loaded.experiment.imageAnalysisConfig().m_chip_type != current.imageAnalysisConfig().m_chip_type)
        result.warnings << QObject::tr("Chip types are not the same. Do you want to continue?");
    return result;
}

void CentralScreen::onAddFinished(const AddResult& result)
{
    for (const QString& warning : result.warnings) {
        // Any answer other than No moves on to the next warning; the first No undoes the add and
        // skips the remaining questions and the loaded-or-added announcement.
        if (ask(this, warning, false) == QMessageBox::No) {
            // Undo exactly the chambers the add appended: they are the last chambers, whatever
            // the display order, so they are selected by chamber index rather than by row.
            const std::size_t count = m_dataSet->chamberCount();
            QList<SortedIndex> added;
            // With 5 chambers before and 3 added, count is 8 and chambers 5, 6 and 7 are selected,
            // then removed through the data set's own selection removal.
            for (std::size_t chamber = count - result.addedChamberCount; chamber < count; ++chamber)
                added.append(m_dataSet->sortedIndexOf(LibLumet::Index(chamber)));
            m_dataSet->onChamberSelectionChanged(added);
            m_dataSet->removeCurrentSelection();
            return;
        }
    }
    // Reached only when every warning was accepted, or when there were none.
    m_dataSet->triggerExperimentLoadedOrAdded();
}

void CentralScreen::saveExperiment(bool asynch)
{
    if (!m_dataSet->hasExperiment())
        return;
    // An experiment that was never saved to a file goes to Save As, which asks for a path.
    if (m_dataSet->experimentFilePath().empty()) {
        saveAsExperiment(asynch);
        return;
    }
    // The synchronous path unfreezes the window even when saving throws, then rethrows to the
    // caller instead of showing a pop-up.
    if (!asynch) {
        LibUtils::log(L"Saving experiment synchronously.", Severity::info);
        emit heavyProcessingStarted();
        try {
            m_dataSet->saveExperiment();
        } catch (...) {
            emit heavyProcessingFinished();
            throw;
        }
        emit heavyProcessingFinished();
        return;
    }
    emit heavyProcessingStarted();
    // Kind 1: a failure comes back as an error pop-up in onConcurrentTaskFinished, and a success
    // needs no further handling there.
    startTask([this] {
        return runTask(QStringLiteral("Saving experiment"), tr("Unable to save experiment"), 1, [this] {
            m_dataSet->saveExperiment();
            return std::any();
        });
    });
}

std::pair<QString, QString> CentralScreen::saveAsSuggestion(const QString& path)
{
    // A reader or experiment file keeps its name and suggests .lmr: "a/run.lmx" loses its final
    // "x" and becomes "a/run.lmr". Any other path suggests .zavresult: "a/run.zavdata" drops
    // "data" and becomes "a/run.zavresult", while any other name, even an empty one, is kept as it
    // is.
    if (path.endsWith(".lmx") || path.endsWith(".lmr")) {
        QString suggestion = path;
        if (suggestion.endsWith(".lmx")) {
            suggestion.chop(1);
            suggestion += "r";
        }
        return {suggestion, QStringLiteral(".lmr")};
    }
    QString suggestion = path;
    if (suggestion.endsWith(".zavdata")) {
        suggestion.chop(4);
        suggestion += "result";
    }
    return {suggestion, QStringLiteral(".zavresult")};
}

void CentralScreen::saveAsExperiment(bool asynch)
{
    if (!m_dataSet->hasExperiment())
        return;
    const auto [suggestion, extension] = saveAsSuggestion(QString::fromStdWString(m_dataSet->experimentFilePath()));
    LibLumetGui::FileRequest request;
    request.mode = LibLumetGui::FileRequest::Mode::Save;
    request.caption = tr("Save As");
    request.directory = suggestion;
    request.filter = QStringLiteral("*") + extension;
    QString path = LibLumetGui::dialogs().chooseFile(this, request);
    if (path.isEmpty())
        return;
    // A name typed without the extension gets it added, so "run" becomes "run.lmr"; a name that
    // already ends with it is kept.
    if (!path.endsWith(extension))
        path += extension;
    // Unlike saveExperiment, the synchronous branch neither freezes the window nor catches a
    // failure, and both branches emit recentFileOpened right after the save starts rather than
    // after it succeeds.
    if (asynch) {
        LibUtils::log((QStringLiteral("Saving experiment As ") + path).toStdWString(), Severity::info);
        emit heavyProcessingStarted();
        startTask([this, path] {
            return runTask(QStringLiteral("Selected file : ") + path, tr("Unable to save experiment"), 1, [this, path] {
                m_dataSet->saveExperimentAs(path);
                return std::any();
            });
        });
    } else {
        LibUtils::log((QStringLiteral("Saving synchronously experiment As ") + path).toStdWString(), Severity::info);
        m_dataSet->saveExperimentAs(path);
    }
    emit recentFileOpened(path);
}

void CentralScreen::setCompensation(LibLumet::CompensationWithName compensation, bool is_comming_from_io_menu)
{
    // Reapplying the compensation that is already in the pipeline starts no task.
    if (compensation == m_dataSet->pipeline().compensation())
        return;
    bool reset = false;
    // A compensation counts as set when it has a name or a non-identity matrix; only then, and
    // only under threshold zoning, is the user asked whether to recompute thresholds, and the
    // answer reaches the data set as `reset`.
    const bool isSet = !compensation.name.empty() || !compensation.compensation.isIdentity();
    if (isSet && LibLumetQt::Zoning::isThresholdZoning(m_dataSet->experiment().appliedZoning()))
        reset = ask(this, tr("Do you want to compute new thresholds?"), false) == QMessageBox::Yes;
    emit heavyProcessingStarted();
    startTask([this, compensation, reset, is_comming_from_io_menu] {
        // [&] captures the outer lambda's own copies, which live for the whole call, so the body
        // does not refer back to this method's arguments.
        return runTask(QStringLiteral("Applying Compensation"), tr("Unable to apply compensation"), 3, [&] {
            m_dataSet->setCompensation(compensation, reset);
            return std::any(is_comming_from_io_menu);
        });
    });
}

void CentralScreen::onConcurrentTaskFinished()
{
    // The call is ignored while nothing is pending (the result was already handled), while an open
    // is being installed, or when the future holds no result.
    if (!m_resultPending || m_installing || m_watcher->future().resultCount() == 0)
        return;
    const ConcurrentTaskResult result = m_watcher->result();
    // A successful open is the only result not finished here; a failed open falls through to the
    // error pop-up like any other failure.
    if (result.status == 0 && result.kind == 0) {
        // The window stays frozen and the result pending until the pages have it all.
        installOpenedExperiment();
        return;
    }
    // The flag is cleared and the window unfrozen before any pop-up or any of the add's questions
    // below is shown.
    m_resultPending = false;
    emit heavyProcessingFinished();
    if (result.status != 0) {
        LibLumetGui::PopUpWidget::displayError(this, result.message, StyleSheetRegistry::instance().buttonStyleSheet());
        return;
    }
    switch (result.kind) {
    case 2:
        // The payload types follow runTask's bodies: kind 2 carries an AddResult and kind 3 a
        // bool, while a save (kind 1) needs nothing more.
        onAddFinished(std::any_cast<AddResult>(result.payload));
        break;
    case 3:
        // A compensation of the I/O menu: the compensation page shows what is now applied.
        if (std::any_cast<bool>(result.payload))
            m_compensationPage->onNewCompensation(m_dataSet->pipeline().compensation());
        break;
    default:
        break;
    }
}

} // namespace Korvan::Gui

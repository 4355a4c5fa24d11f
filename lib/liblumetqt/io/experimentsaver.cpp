/*
 * Saves a file through a temporary SaveFile, using a chain of expected tasks. The file is opened
 * on the calling thread. In the regulated mode a record uid is then obtained; the writer fills the
 * file; its checksum is registered under the uid; and the file is committed over the target. The
 * first failing step ends the chain, and its text gets the target path appended. A recovery step
 * then calls cancelSave, so the temporary file is removed. The saver keeps the last SaveFile and
 * hands it to deleteLater when a new save starts or the saver is destroyed.
 */
#include "liblumetqt/io/experimentsaver.h"

#include "liblumetqt/io/filechecksum.h"
#include "liblumetqt/io/savefile.h"

#include "libelectronicrecords/ifileservice.h"
#include "libelectronicrecords/regulatoryservices.h"
#include "libutils/log.h"

#include <gsl/assert>

#include <exception>
#include <utility>

namespace Korvan::LibLumetQt::IO {

namespace {

using Result = std::expected<void, std::wstring>;
using libexpected_task::make_ready_expected_task;

// The service's own text goes to the log only; the caller sees which step failed.
std::wstring logStepFailure(const std::wstring& message, const std::wstring& serviceError)
{
    LibUtils::log(message + L": " + serviceError, LibUtils::Severity::warning);
    return message;
}

std::wstring messageOf(const LibElectronicRecords::Error& error)
{
    return error.message;
}

LibElectronicRecords::IFileService& installedFileService()
{
    // Expects turns a missing service into a contract violation; saveFile checks the same
    // condition before any regulated step is chained.
    LibElectronicRecords::IFileService* service = LibElectronicRecords::fileService();
    Expects(service != nullptr);
    return *service;
}

} // namespace

ExperimentSaver::ExperimentSaver(std::function<std::wstring()> getUid, std::function<void(const std::wstring&)> setUid)
    : m_getUid(std::move(getUid))
    , m_setUid(std::move(setUid))
{
    // Both callbacks are required even outside the regulated mode, where the shown steps never
    // call them.
    Expects(m_getUid && m_setUid);
}

ExperimentSaver::~ExperimentSaver()
{
    if (m_saveFile)
        m_saveFile->deleteLater();
}

ExperimentSaver::SaveTask ExperimentSaver::saveFile(const QString& path, Writer writer)
{
    Expects(writer);
    // Read once, so every step of one save follows the same mode.
    const bool regulated = LibElectronicRecords::isRegulated();
    Expects(!regulated || LibElectronicRecords::fileService() != nullptr);

    // The previous SaveFile, whose task the header requires to be finished, is released through
    // the event loop, and the new one becomes the file that the destructor releases.
    if (m_saveFile)
        m_saveFile->deleteLater();
    m_saveFile = new SaveFile(path);
    SaveFile* file = m_saveFile;
    const std::wstring target = path.toStdWString();

    SaveTask steps;
    // A file that cannot be opened gives a task that has already failed, so the recovery step
    // below still runs and cancelSave logs why.
    if (!file->openNew()) {
        steps = make_ready_expected_task<void, std::wstring>(std::unexpected(L"Unable to write in file" + target));
    } else {
        steps = make_ready_expected_task<void, std::wstring>({});
        if (regulated)
            steps = steps.and_then_with_expectedtask([this] { return newUidIfNeeded(); });
        steps = steps.and_then_basic([file, writer = std::move(writer)] { return writer(file); });
        if (regulated) {
            // The checksum is taken from the same open temporary file after the writer returns. It
            // is registered under the uid from newUidIfNeeded before commit can replace the
            // target.
            steps = steps.and_then_with_expectedtask([file] { return make_ready_expected_task(fileChecksum(file)); })
                        .and_then_with_expectedtask([this](const std::wstring& checksum) { return registerChecksum(checksum); });
        }
        // Commit is the last step, so a failed uid, write or registration never reaches the
        // target.
        steps = steps.and_then_basic([file]() -> Result {
                         if (!file->commit())
                             return std::unexpected(std::wstring(L"Unable to commit the save file"));
                         return {};
                     })
                    // Which file failed matters once the text reaches a log or a message box.
                    .map_error_basic([target](const std::wstring& error) { return error + L": " + target; });
    }

    // Runs after a failure and after an exception alike, so no temporary file is left behind.
    auto cancel = bindToInstance(this, &ExperimentSaver::cancelSave);
    // recover sees both a stored error and a thrown exception: the error value is passed on
    // unchanged, and an exception is rethrown after the clean-up, reaching the caller through
    // get().
    return SaveTask(steps.future().recover([cancel, file](const SaveTask::future_type& done) mutable -> Result {
        try {
            Result result = done.get();
            if (!result.has_value())
                cancel(file);
            return result;
        } catch (...) {
            cancel(file);
            throw;
        }
    }));
}

ExperimentSaver::SaveTask ExperimentSaver::newUidIfNeeded()
{
    // An object that has a record keeps it; only its checksum is updated.
    if (!m_getUid().empty())
        return make_ready_expected_task<void, std::wstring>({});
    // The new uid is stored through setUid only on success; a service error becomes "New uid
    // generation failed", and the service's own text goes only to the log.
    return installedFileService()
        .new_uid()
        .map_error_basic(messageOf)
        .map_error_basic([](const std::wstring& error) { return logStepFailure(L"New uid generation failed", error); })
        .then_map_basic([this](const std::wstring& uid) { m_setUid(uid); });
}

ExperimentSaver::SaveTask ExperimentSaver::registerChecksum(const std::wstring& checksum)
{
    // m_getUid is read here, after newUidIfNeeded, so an object saved for the first time registers
    // under the uid that was just generated.
    return installedFileService()
        .updateChecksum(m_getUid(), checksum)
        .map_error_basic(messageOf)
        .map_error_basic([](const std::wstring& error) { return logStepFailure(L"Update checksum failed", error); });
}

void ExperimentSaver::cancelSave(SaveFile* file)
{
    // A temporary file that was never created leaves nothing to remove: say what failed instead.
    if (!file->holdsTemporaryFile()) {
        LibUtils::log(L"Unable to create a temporary file for " + file->targetPath().toStdWString() + L": " +
                          file->errorString().toStdWString(),
                      LibUtils::Severity::error);
        return;
    }
    const std::wstring temporary = file->fileName().toStdWString();
    if (!file->cancel())
        LibUtils::log(L"Unable to remove the temporary file " + temporary + L": " + file->errorString().toStdWString(),
                      LibUtils::Severity::error);
}

} // namespace Korvan::LibLumetQt::IO

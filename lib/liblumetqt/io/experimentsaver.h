#pragma once

#include "libutils/expectedtask.h"
#include "libutils/memberfunctionbinder.h"

#include <QString>

#include <expected>
#include <functional>
#include <string>

class QIODevice;

namespace Korvan::LibLumetQt::IO {

class SaveFile;

// The one road by which the application stores its own files. A writer fills a temporary file
// next to the target, which replaces the target only when every step succeeded; on any failure,
// an exception included, the temporary file is removed and the target keeps its old content.
//
// In the regulated mode the saved object receives a record uid before it is written (so that the
// file carries it), and the file's checksum is registered under that uid before the file takes
// the target's place: a file that was never registered is never committed.
//
// Usage: build one saver per save, call saveFile() and wait for the task (get()); the saver must
// outlive the task, and the object behind getUid/setUid must not be touched until it is finished,
// since the steps run on pool threads.
class ExperimentSaver : public LibUtils::MemberFunctionBinder<ExperimentSaver>
{
public:
    using Writer = std::function<std::expected<void, std::wstring>(QIODevice*)>;
    using SaveTask = libexpected_task::expected_task<void, std::wstring>;

    ExperimentSaver(std::function<std::wstring()> getUid, std::function<void(const std::wstring&)> setUid);
    // Schedules the deletion of the last save file in the event loop of the thread that made it.
    ~ExperimentSaver();
    ExperimentSaver(const ExperimentSaver&) = delete;
    ExperimentSaver& operator=(const ExperimentSaver&) = delete;

    // Opens the temporary file on the calling thread and returns at once; the remaining steps run
    // on the pool. The writer gets the temporary file open for reading and writing at its start,
    // writes the whole content and leaves it open. The task holds success or the first failure's
    // text; an exception of a step is rethrown by get(), after the clean-up.
    SaveTask saveFile(const QString& path, Writer writer);

private:
    SaveTask newUidIfNeeded();
    SaveTask registerChecksum(const std::wstring& checksum);
    void cancelSave(SaveFile* file);

    std::function<std::wstring()> m_getUid;
    std::function<void(const std::wstring&)> m_setUid;
    SaveFile* m_saveFile = nullptr;
};

} // namespace Korvan::LibLumetQt::IO

#pragma once

#include "libzavcore/idatastorage.h"

#include <memory>

namespace Korvan::LibZavCore::IO {

// The storage of a zip archive on disk. Every operation except writeTo, storageName and
// storagePath holds the storage's own lock, so one storage may be shared between threads.
//
// A storage for reading (the default) never changes or deletes the file it reads: its writing
// operations fail, and close only releases the archive. When such an archive cannot be opened,
// every result-returning operation reports that, rather than an empty archive. A storage for
// update opens an existing archive for changes (or starts a missing one), writes each change to
// disk at once, and its close deletes the archive file.
class ZipStorage : public IDataStorage
{
public:
    enum class Mode { Read, Update };

    explicit ZipStorage(std::wstring archivePath, Mode mode = Mode::Read);
    ~ZipStorage() override;
    ZipStorage(const ZipStorage&) = delete;
    ZipStorage& operator=(const ZipStorage&) = delete;

    Result<std::wstring> writeTo(const std::wstring& folder) override;
    Result<std::wstring> storageName() override;
    Result<std::vector<std::wstring>> listDirectories(const std::wstring& folder) override;
    Result<std::vector<std::wstring>> listFiles(const std::wstring& folder) override;
    bool directoryExists(const std::wstring& folder) override;
    bool fileExists(const std::wstring& path) override;
    Result<std::vector<std::wstring>> filesWithExtension(const std::wstring& extension, const std::wstring& folder) override;
    Result<std::wstring> readText(const std::wstring& path) override;
    Result<std::vector<char>> readBinary(const std::wstring& path) override;
    Result<void> addText(const std::wstring& path, const std::wstring& text) override;
    Result<void> addBinary(const std::wstring& path, const std::vector<char>& bytes) override;
    Result<void> remove(const std::wstring& path) override;
    Result<void> close() override;
    Result<std::wstring> storagePath() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Korvan::LibZavCore::IO

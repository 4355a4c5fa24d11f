#pragma once

#include "libzavcore/error.h"

#include <string>
#include <vector>

namespace Korvan::LibZavCore::IO {

// Entries are addressed by relative paths with "/" as separator. A folder exists when an entry
// lies below it. Every operation except the two existence tests returns the library's result.
class IDataStorage
{
public:
    virtual ~IDataStorage() = default;

    virtual Result<std::wstring> writeTo(const std::wstring& folder) = 0;
    virtual Result<std::wstring> storageName() = 0;
    virtual Result<std::vector<std::wstring>> listDirectories(const std::wstring& folder) = 0;
    virtual Result<std::vector<std::wstring>> listFiles(const std::wstring& folder) = 0;
    virtual bool directoryExists(const std::wstring& folder) = 0;
    virtual bool fileExists(const std::wstring& path) = 0;
    virtual Result<std::vector<std::wstring>> filesWithExtension(const std::wstring& extension, const std::wstring& folder) = 0;
    virtual Result<std::wstring> readText(const std::wstring& path) = 0;
    virtual Result<std::vector<char>> readBinary(const std::wstring& path) = 0;
    virtual Result<void> addText(const std::wstring& path, const std::wstring& text) = 0;
    virtual Result<void> addBinary(const std::wstring& path, const std::vector<char>& bytes) = 0;
    virtual Result<void> remove(const std::wstring& path) = 0;
    virtual Result<void> close() = 0;
    virtual Result<std::wstring> storagePath() = 0;
};

} // namespace Korvan::LibZavCore::IO

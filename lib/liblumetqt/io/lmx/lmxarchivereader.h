#pragma once

#include "libzavcore/ziparchive.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Korvan::LibLumetQt::IO {

// A reader experiment archive (.lmx) opened for reading. Entry names are decoded as UTF-8 and
// compared exactly; their folder separator is the backslash.
class LmxArchiveReader
{
public:
    // Throws LibUtils::RuntimeError "Unable to open file " + path when the file is no zip archive.
    explicit LmxArchiveReader(const QString& path);
    ~LmxArchiveReader() = default;
    LmxArchiveReader(const LmxArchiveReader&) = delete;
    LmxArchiveReader& operator=(const LmxArchiveReader&) = delete;

    const QString& path() const { return m_path; }
    // In archive order.
    const std::vector<std::wstring>& entryNames() const { return m_names; }
    bool holds(const std::wstring& name) const;

    // Throw LibUtils::RuntimeError naming the archive and the entry when the archive lacks it or
    // it does not read. Of two entries whose names decode alike, the first is read.
    std::string readBytes(const std::wstring& name) const;
    // The entry decoded from UTF-8.
    std::wstring readText(const std::wstring& name) const;

private:
    QString m_path;
    LibZavCore::IO::ZipArchive m_zip;
    std::vector<std::wstring> m_names;
    // Each decoded name at its first place in m_names: an archive holds an entry or more per
    // chamber, and every one is looked up by name.
    std::unordered_map<std::wstring_view, std::size_t> m_places;
};

} // namespace Korvan::LibLumetQt::IO

#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::TestSupport {

// Writes a zip archive entry by entry, in the order given, with libzip. Names are stored as
// given (bytes), so tests can also build archives with awkward names.
class ZipArchiveBuilder
{
public:
    // Adds or replaces an entry.
    ZipArchiveBuilder& add(const std::string& name, std::string bytes);
    // A folder entry: the name ends with "/".
    ZipArchiveBuilder& addFolder(const std::string& name);
    bool has(const std::string& name) const;

    // Throws std::runtime_error when the archive cannot be written.
    void write(const std::filesystem::path& path, bool compress = true) const;

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

} // namespace Korvan::TestSupport

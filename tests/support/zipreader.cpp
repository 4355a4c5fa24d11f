/*
 * Reads a whole archive into memory as name to bytes, so tests can inspect what was written.
 */
#include "support/zipreader.h"

#include <zip.h>

#include <stdexcept>

namespace Korvan::TestSupport {

std::map<std::string, std::string> readZipEntries(const std::filesystem::path& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        throw std::runtime_error("Cannot open the archive " + path.string());
    std::map<std::string, std::string> entries;
    const auto count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // Entries whose stat or open fails are skipped silently rather than reported.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr)
            continue;
        const auto read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // Shrinks the buffer to what was actually read, or to empty on a read error.
        bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
        entries.emplace(stat.name, std::move(bytes));
    }
    // Discarding the read-only archive closes it without writing anything.
    zip_discard(archive);
    return entries;
}

} // namespace Korvan::TestSupport

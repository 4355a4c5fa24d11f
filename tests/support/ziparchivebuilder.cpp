/*
 * Holds entries in memory in insertion order and writes them with libzip only in write. Adding a
 * name that already exists replaces its bytes but keeps its first position. Folder entries are the
 * ones whose name ends in '/', and they carry no bytes.
 */
#include "support/ziparchivebuilder.h"

#include <zip.h>

#include <algorithm>
#include <stdexcept>

namespace Korvan::TestSupport {

ZipArchiveBuilder& ZipArchiveBuilder::add(const std::string& name, std::string bytes)
{
    auto existing = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == name; });
    if (existing != m_entries.end())
        existing->second = std::move(bytes);
    else
        m_entries.emplace_back(name, std::move(bytes));
    return *this;
}

ZipArchiveBuilder& ZipArchiveBuilder::addFolder(const std::string& name)
{
    // Appends the slash only when it is missing, so "a" and "a/" both add the entry "a/".
    return add(name.empty() || name.back() != '/' ? name + "/" : name, {});
}

bool ZipArchiveBuilder::has(const std::string& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == name; });
}

void ZipArchiveBuilder::write(const std::filesystem::path& path, bool compress) const
{
    // The old file must go first, because ZIP_EXCL makes zip_open fail on an existing path.
    std::filesystem::remove(path);
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path.string());
    for (const auto& [name, bytes] : m_entries) {
        zip_int64_t index = -1;
        if (!name.empty() && name.back() == '/') {
            index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_GUESS);
        } else {
            // The source points into m_entries and is read only at zip_close, so the entries must
            // stay unchanged until then.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            if (source != nullptr) {
                index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
                // If zip_file_add refuses the source, the caller still owns it and must free it;
                // on success the archive owns it.
                if (index < 0)
                    zip_source_free(source);
            }
            if (index >= 0 && !compress)
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        if (index < 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + path.string());
        }
    }
    // zip_close is what actually writes the file; if it fails the handle stays open and has to be
    // discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace Korvan::TestSupport

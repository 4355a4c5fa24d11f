/*
 * Wraps one libzip handle. open turns a path into a ZipArchive or libzip's error text, the read
 * methods stream an entry's inflated bytes under a size limit, and add, remove and close change an
 * archive opened for update. The handle has one owner: a move hands it over and leaves the source
 * null. release, run by the destructor and by move assignment, writes pending changes in Update
 * mode and discards them otherwise. Each instance method checks for a null handle first, so a
 * default-built or moved-from archive answers with empty results or errors and never reaches
 * libzip.
 */
#include "libzavcore/ziparchive.h"

#include "libutils/log.h"
#include "libzavcore/textutils.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Korvan::LibZavCore::IO {

namespace {

// Names are listed and looked up as their stored bytes, without libzip converting their encoding.
constexpr zip_flags_t rawNames = ZIP_FL_ENC_RAW;

// zip_open reports failure only as a code, and there is no archive yet to hold an error, so a
// local zip_error_t is set up from the code, read and finished.
std::string errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The text of the last error libzip recorded on this handle.
std::string archiveErrorText(zip_t* archive)
{
    return zip_error_strerror(zip_get_error(archive));
}

void logArchiveError(const std::string& what)
{
    // At most 1000 characters of the library's text reach the log.
    Korvan::LibUtils::log(L"An error occured while reading the archive file " + Text::decodeLenient(what.substr(0, 1000)),
                          Korvan::LibUtils::Severity::error);
}

} // namespace

// An Update archive dropped without close still has its changes written, when libzip can write
// them.
ZipArchive::~ZipArchive()
{
    release();
}

// Taking the handle and leaving other null means other's destructor does nothing.
ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : m_archive(std::exchange(other.m_archive, nullptr))
    , m_mode(other.m_mode)
{
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept
{
    // Self-assignment is skipped, because releasing first would close the handle that is meant to
    // be kept.
    if (this != &other) {
        release();
        m_archive = std::exchange(other.m_archive, nullptr);
        m_mode = other.m_mode;
    }
    return *this;
}

void ZipArchive::release() noexcept
{
    if (m_archive == nullptr)
        return;
    // An Update archive is written here. If writing fails, or the archive is read-only, the handle
    // is discarded so that it is still freed. Either way m_archive ends null.
    if (m_mode == Mode::Update && zip_close(m_archive) == 0) {
        m_archive = nullptr;
        return;
    }
    zip_discard(m_archive);
    m_archive = nullptr;
}

std::expected<ZipArchive, std::string> ZipArchive::open(const std::string& path, Mode mode)
{
    int code = 0;
    // ZIP_CREATE opens an existing archive or starts an empty one, as Update promises.
    zip_t* archive = zip_open(path.c_str(), mode == Mode::ReadOnly ? ZIP_RDONLY : ZIP_CREATE, &code);
    if (archive == nullptr) {
        auto text = errorText(code);
        logArchiveError(text);
        return std::unexpected(std::move(text));
    }
    return ZipArchive(archive, mode);
}

std::vector<std::string> ZipArchive::entryNames() const
{
    std::vector<std::string> names;
    if (m_archive == nullptr)
        return names;
    // The count can include entries deleted in this session. Those have no name and are skipped,
    // so the list may be shorter than count. A negative count reserves nothing and the loop does
    // not run.
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    names.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        // Deleted entries of the current state have no name.
        if (const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), rawNames))
            names.emplace_back(name);
    }
    return names;
}

std::optional<std::uint64_t> ZipArchive::locate(const std::string& name) const
{
    // A name with an embedded zero byte would be cut short as a C string and could then match a
    // shorter name, so it is refused.
    if (m_archive == nullptr || name.find('\0') != std::string::npos)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(m_archive, name.c_str(), rawNames);
    if (index < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(index);
}

namespace {

// The entry's bytes appended to an empty `bytes` (a vector or a string), read straight into it.
template <typename Bytes>
std::expected<Bytes, std::string> readEntry(zip_t* archive, std::uint64_t index, std::uint64_t limit)
{
    // Shared by read and readString, which differ only in the container that is filled.
    if (archive == nullptr)
        return std::unexpected(std::string("archive not open"));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
        auto text = archiveErrorText(archive);
        logArchiveError(text);
        return std::unexpected(std::move(text));
    }
    const auto tooLarge = [limit] {
        std::string text = "the entry holds more than " + std::to_string(limit) + " bytes once inflated";
        logArchiveError(text);
        return std::unexpected(std::move(text));
    };
    // When the archive declares a size, an entry over the limit is refused before anything is
    // inflated. For example, a declared 200000000 bytes against the default 134217728 fails at
    // once.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit)
        return tooLarge();
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        auto text = archiveErrorText(archive);
        logArchiveError(text);
        return std::unexpected(std::move(text));
    }
    // The declared size, checked against the limit above, makes the one allocation: an entry of
    // a hundred megabytes grown by doubling would hold half as much again, and a copy of it more.
    // The reserved room costs nothing until it is written.
    Bytes bytes;
    if ((stat.valid & ZIP_STAT_SIZE) != 0)
        bytes.reserve(static_cast<std::size_t>(stat.size));
    // Reads 64 KiB at a time, appending each chunk to bytes.
    char chunk[1 << 16];
    for (;;) {
        // Reading until the end also makes libzip check the entry's checksum.
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            std::string text = zip_error_strerror(zip_file_get_error(file));
            // The file is closed on every path out of the loop, including failures.
            zip_fclose(file);
            logArchiveError(text);
            return std::unexpected(std::move(text));
        }
        if (got == 0)
            break;
        // A header may understate what the data inflates to.
        if (bytes.size() + static_cast<std::uint64_t>(got) > limit) {
            zip_fclose(file);
            return tooLarge();
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    zip_fclose(file);
    return bytes;
}

} // namespace

std::expected<std::vector<char>, std::string> ZipArchive::read(std::uint64_t index, std::uint64_t limit) const
{
    return readEntry<std::vector<char>>(m_archive, index, limit);
}

std::expected<std::string, std::string> ZipArchive::readString(std::uint64_t index, std::uint64_t limit) const
{
    return readEntry<std::string>(m_archive, index, limit);
}

std::expected<void, std::string> ZipArchive::add(const std::string& name, const std::vector<char>& bytes)
{
    if (m_archive == nullptr)
        return std::unexpected(std::string("archive not open"));
    if (m_mode != Mode::Update)
        return std::unexpected(std::string("archive opened for reading only"));
    if (name.empty() || name.back() == '/' || name.find('\0') != std::string::npos)
        return std::unexpected(std::string("invalid entry name"));
    // With its last argument 1, libzip takes the buffer and frees it later, so the bytes go into
    // malloc'd memory. One byte is asked for an empty entry, because malloc(0) may return null and
    // would look like running out of memory.
    void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (copy == nullptr)
        return std::unexpected(std::string("out of memory"));
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(m_archive, copy, bytes.size(), 1);
    if (source == nullptr) {
        // The source was not created, so the copy is still this code's to free.
        std::free(copy);
        return std::unexpected(archiveErrorText(m_archive));
    }
    // ZIP_FL_OVERWRITE replaces an entry of the same name rather than failing, and the name is
    // marked as UTF-8.
    const zip_int64_t index = zip_file_add(m_archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add did not take the source, so it is freed here, and the copy with it.
        zip_source_free(source);
        auto text = archiveErrorText(m_archive);
        logArchiveError(text);
        return std::unexpected(std::move(text));
    }
    zip_set_file_compression(m_archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    return {};
}

int ZipArchive::remove(const std::string& name)
{
    // A closed or read-only archive, or a name that is not found, removes nothing and gives 0.
    if (m_archive == nullptr || m_mode != Mode::Update)
        return 0;
    const auto index = locate(name);
    if (!index)
        return 0;
    // zip_delete only marks the entry; it leaves the file when close writes the changes.
    if (zip_delete(m_archive, *index) != 0) {
        logArchiveError(archiveErrorText(m_archive));
        return 0;
    }
    return 1;
}

std::expected<void, std::string> ZipArchive::close()
{
    if (m_archive == nullptr)
        return {};
    // A read-only handle has nothing to write, so it is discarded.
    if (m_mode == Mode::ReadOnly) {
        zip_discard(m_archive);
        m_archive = nullptr;
        return {};
    }
    if (zip_close(m_archive) != 0) {
        // The error text is taken before zip_discard frees the handle that holds it. Discarding
        // after a failed write leaves the archive closed either way.
        auto text = archiveErrorText(m_archive);
        zip_discard(m_archive);
        m_archive = nullptr;
        logArchiveError(text);
        return std::unexpected(std::move(text));
    }
    m_archive = nullptr;
    return {};
}

} // namespace Korvan::LibZavCore::IO

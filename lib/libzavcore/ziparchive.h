#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace Korvan::LibZavCore::IO {

// The most bytes one entry may hold once inflated. The largest entries of a real run (raw chamber
// images, droplet results) hold tens of megabytes; a few hundred kilobytes of zip can inflate to
// gigabytes, so larger entries are refused before they are read.
inline constexpr std::uint64_t maxEntryBytes = std::uint64_t{128} << 20;

// A thin owning layer over one libzip archive handle. Names are the archive's raw bytes
// (UTF-8 for the archives this library reads); failures come back as libzip's explanation.
class ZipArchive
{
public:
    enum class Mode { ReadOnly, Update };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&& other) noexcept;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Update opens an existing archive for changes or starts a missing one empty.
    static std::expected<ZipArchive, std::string> open(const std::string& path, Mode mode);

    bool isOpen() const { return m_archive != nullptr; }

    // The names of the entries in their current state, in archive order.
    std::vector<std::string> entryNames() const;
    std::optional<std::uint64_t> locate(const std::string& name) const;
    // Refuses an entry that declares, or turns out to hold, more than `limit` bytes.
    std::expected<std::vector<char>, std::string> read(std::uint64_t index, std::uint64_t limit = maxEntryBytes) const;
    // As read, as a string.
    std::expected<std::string, std::string> readString(std::uint64_t index, std::uint64_t limit = maxEntryBytes) const;

    // Adds or replaces an entry, stored without compression.
    std::expected<void, std::string> add(const std::string& name, const std::vector<char>& bytes);
    // The number of entries removed (0 or 1).
    int remove(const std::string& name);

    // Writes pending changes (Update) and releases the handle; the archive is closed afterwards
    // whatever the outcome.
    std::expected<void, std::string> close();

private:
    explicit ZipArchive(zip* archive, Mode mode) : m_archive(archive), m_mode(mode) {}
    void release() noexcept;

    zip* m_archive = nullptr;
    Mode m_mode = Mode::ReadOnly;
};

} // namespace Korvan::LibZavCore::IO

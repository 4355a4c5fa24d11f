/*
 * Reads and writes one chamber of an experiment file on a QDataStream, field by field in a fixed
 * order. writeChamberFields and readChamberRecord must list the fields in the same order, and the
 * reader skips fields that older format versions lack. Droplets take most of the bytes, so they go
 * through big-endian byte blocks. On reading, they go straight into per-channel columns, with the
 * first droplet's channel layout used as a fast path. toChamber checks that the record's channels
 * equal the experiment's, then moves everything into a Data::Chamber.
 */
#include "liblumetqt/io/experimentfile/chamberrecord.h"

#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/io/experimentfile/legacychannels.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/pngimagerecord.h"

#include "libutils/korvanversion.h"
#include "libutils/runtimeerror.h"

#include <QtEndian>

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Korvan::LibLumetQt::IO {

namespace {

// The writer flushes once its buffer reaches this size, so one flush can exceed it by up to one
// droplet's bytes.
constexpr std::size_t blockBytes = 1 << 16;
// When an older format stores a chip position above this value, the reader keeps 0 instead.
constexpr std::uint32_t oldChipPositionLimit = 2147483647u;
// Stands in the text details that formats before firstFormatVersionWithCurrentDetails do not
// store.
const std::wstring missingDetail = L"N/A";
const std::wstring defaultScannerType = L"Korim3";

// The file stores droplet coordinates as 64-bit values, but in memory they are 32-bit. A value
// outside that range marks the file as damaged rather than being truncated.
std::int32_t dropletCoordinate(qint64 value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throwDamagedFile(L"a droplet position " + std::to_wstring(value) + L" is outside the image range.");
    return static_cast<std::int32_t>(value);
}

// A negative value is rejected; casting it to unsigned would otherwise turn it into a huge
// position.
std::uint64_t readArtefactCoordinate(QDataStream& stream)
{
    const qint64 value = readInt64(stream, L"an artefact position");
    if (value < 0)
        throwDamagedFile(L"an artefact position " + std::to_wstring(value) + L" is negative.");
    return static_cast<std::uint64_t>(value);
}

void requireOneImagePerChannel(std::uint64_t imageCount, std::size_t channelCount)
{
    if (imageCount != channelCount)
        throwDamagedFile(L"a chamber holds " + std::to_wstring(imageCount) + L" images for " + std::to_wstring(channelCount) + L" channels.");
}

// Gives "1, 2, 3" for a list and "none" for an empty one, for use in error messages.
std::wstring idList(const std::vector<std::uint64_t>& ids)
{
    std::wstring text;
    for (const std::uint64_t id : ids)
        text += (text.empty() ? L"" : L", ") + std::to_wstring(id);
    return text.empty() ? L"none" : text;
}

// Searches chamberValidityNames linearly. An unknown name throws a LibUtils::RuntimeError, not the
// damaged-file error.
std::int32_t validityFromText(const QString& text)
{
    for (const auto& [value, name] : chamberValidityNames)
        if (name == text)
            return value;
    throw LibUtils::RuntimeError(L"Unable to parse validity status : " + text.toStdWString());
}

// The fallback is kept both when the text does not parse and when parsing throws
// std::out_of_range. Any other exception still propagates.
LibUtils::KorvanVersion parsedSoftwareVersion(const std::string& text, const LibUtils::KorvanVersion& fallback)
{
    try {
        const auto version = LibUtils::parseGenerationVersion(text);
        if (version)
            return *version;
    } catch (const std::out_of_range&) {
        // A number beyond 32 bits does not parse either; the default stays.
    }
    return fallback;
}

} // namespace

// Droplets are most of a file, so they are encoded and decoded in blocks of raw bytes rather than
// field by field through the stream; the bytes are exactly those of the field-by-field encoding.
namespace {

// Each droplet is x and y as 8-byte signed big-endian values, a 4-byte entry count, then one
// 8-byte channel id and one 8-byte value per entry, highest channel first. For example, a droplet
// with two channels takes 8 + 8 + 4 + 32 = 52 bytes. The droplet count comes first.
template <typename Droplets>
void writeDropletList(QDataStream& stream, const Droplets& droplets)
{
    writeUInt64Bits(stream, droplets.size());
    std::vector<char> block;
    const auto put64 = [&block](std::uint64_t value) {
        char bytes[8];
        qToBigEndian(static_cast<quint64>(value), bytes);
        block.insert(block.end(), bytes, bytes + 8);
    };
    const auto flush = [&] {
        stream.writeRawData(block.data(), gsl::narrow<int>(block.size()));
        block.clear();
    };
    for (const LibLumet::Droplet& droplet : droplets) {
        // Going through qint64 sign-extends a negative coordinate, so -1 is written as eight 0xFF
        // bytes.
        put64(static_cast<std::uint64_t>(static_cast<qint64>(droplet.x)));
        put64(static_cast<std::uint64_t>(static_cast<qint64>(droplet.y)));
        char count[4];
        qToBigEndian(gsl::narrow<quint32>(droplet.fluo.size()), count);
        block.insert(block.end(), count, count + 4);
        // The map is walked in reverse, so entries go out in descending channel order.
        // fluorescenceOf relies on this order when reading.
        for (auto it = droplet.fluo.rbegin(); it != droplet.fluo.rend(); ++it) {
            put64((*it).first);
            put64((*it).second);
        }
        if (block.size() >= blockBytes)
            flush();
    }
    // Writes whatever is left, which is nothing when the list is empty or the last droplet just
    // triggered a flush.
    flush();
}

} // namespace

void writeDroplets(QDataStream& stream, const std::vector<LibLumet::Droplet>& droplets)
{
    writeDropletList(stream, droplets);
}

void writeDroplets(QDataStream& stream, const LibLumet::DropletColumns& droplets)
{
    writeDropletList(stream, droplets);
}

namespace {

// x, y and the entry count: 20 bytes, which is the least any droplet can take.
constexpr std::size_t dropletHeaderBytes = 8 + 8 + 4;
constexpr std::size_t fluorescenceEntryBytes = 16;
// The largest values part a droplet may have. takeDroplet rejects a higher count before asking for
// values, so a fixed buffer of this size is enough.
constexpr std::size_t maxFluorescenceBytes = fluorescenceEntryBytes * LibLumet::FluorescenceMap::maxChannels;

// One droplet's bytes read from the stream as they are needed.
class StreamDropletBytes
{
public:
    // Reads exactly the bytes asked for, two reads per droplet. The stream is left right after the
    // droplet.
    explicit StreamDropletBytes(QDataStream& stream) : m_stream(stream) {}

    // The next header, or the next n bytes of values (n at most maxFluorescenceBytes); null when
    // the stream ends first. Each call reuses the bytes of the previous one.
    const char* header() { return take(dropletHeaderBytes); }
    const char* values(std::size_t n) { return take(n); }
    const QDataStream& stream() const { return m_stream; }
    // Nothing is read ahead of the stream position, so nothing is buffered.
    std::uint64_t bytesAhead() const { return 0; }

private:
    const char* take(std::size_t n)
    {
        // A short read at the end of the stream gives null instead of a partial buffer.
        return m_stream.readRawData(m_bytes, static_cast<int>(n)) == static_cast<int>(n) ? m_bytes : nullptr;
    }

    QDataStream& m_stream;
    char m_bytes[maxFluorescenceBytes];
};

// A whole droplet block taken from the stream in large reads rather than two per droplet. A read
// never goes further than the block surely goes on, each droplet not yet begun being at least a
// header long, so the fields after the block stay in the stream whatever the droplets hold.
class DropletBlockBytes
{
public:
    // m_headersLeft counts the droplets whose header has not yet been taken. refill uses it to
    // bound how far it may read.
    DropletBlockBytes(QDataStream& stream, std::size_t droplets)
        : m_stream(stream)
        , m_headersLeft(droplets)
        , m_buffer(std::make_unique_for_overwrite<char[]>(readBytes))
    {
    }

    const char* header()
    {
        // The count drops before the take, so refill's bound covers only the droplets after the
        // one being read.
        --m_headersLeft;
        return take(dropletHeaderBytes);
    }
    const char* values(std::size_t n) { return take(n); }
    const QDataStream& stream() const { return m_stream; }
    // Taken from the device, not yet decoded.
    std::uint64_t bytesAhead() const { return m_end - m_next; }

private:
    static constexpr std::size_t readBytes = 1 << 16;

    // The returned pointer is valid only until the next take, because refill moves the unread
    // bytes to the front of the buffer. This is why FirstDropletLayout copies the first droplet's
    // ids.
    const char* take(std::size_t n)
    {
        if (m_end - m_next < n && !refill(n))
            return nullptr;
        const char* bytes = m_buffer.get() + m_next;
        m_next += n;
        return bytes;
    }

    // Moves the unread tail to the front, then fills up to the smaller of readBytes and the bytes
    // the block is sure to still hold. For example, with n = 20, 3 headers left and 5 bytes kept,
    // sure = 20 + 60 = 80, so 75 more bytes are read. Returns false when the stream gives fewer
    // than n bytes in all.
    bool refill(std::size_t n)
    {
        const std::size_t kept = m_end - m_next;
        std::memmove(m_buffer.get(), m_buffer.get() + m_next, kept);
        m_next = 0;
        const std::uint64_t sure = n + std::uint64_t{dropletHeaderBytes} * m_headersLeft;
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sure, readBytes));
        const int read = m_stream.readRawData(m_buffer.get() + kept, static_cast<int>(wanted - kept));
        // A failed read, reported as -1, counts as zero bytes read.
        m_end = kept + static_cast<std::size_t>(std::max(read, 0));
        return m_end >= n;
    }

    QDataStream& m_stream;
    std::size_t m_headersLeft;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

// A droplet's fields as the file holds them: `count` entries of a channel id and a value.
struct DropletEntries
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::size_t count = 0;
    const char* entries = nullptr;

    quint64 channel(std::size_t i) const { return qFromBigEndian<quint64>(entries + fluorescenceEntryBytes * i); }
    quint64 value(std::size_t i) const { return qFromBigEndian<quint64>(entries + fluorescenceEntryBytes * i + 8); }
};

// Takes the header, checks the coordinates and the count, then takes the values. A count of zero
// reads no values and leaves entries null.
template <typename Bytes>
DropletEntries takeDroplet(Bytes& bytes)
{
    const char* header = bytes.header();
    if (header == nullptr)
        throwDamagedFile(L"it ends inside a droplet.");
    DropletEntries droplet;
    droplet.x = dropletCoordinate(qFromBigEndian<qint64>(header));
    droplet.y = dropletCoordinate(qFromBigEndian<qint64>(header + 8));
    // requireCountFits gets the 16-byte entry size and the bytes already buffered ahead of the
    // stream.
    droplet.count = requireCountFits(bytes.stream(), qFromBigEndian<quint32>(header + 16), fluorescenceEntryBytes,
                                     L"a droplet's fluorescence", bytes.bytesAhead());
    if (droplet.count == 0)
        return droplet;
    // The compact map holds the reader's seven channels: more values, or another id, is damage.
    if (droplet.count > LibLumet::FluorescenceMap::maxChannels)
        throwDamagedFile(L"a droplet has " + std::to_wstring(droplet.count) + L" fluorescence values, more than the " +
                         std::to_wstring(LibLumet::FluorescenceMap::maxChannels) + L" channels of the reader.");
    droplet.entries = bytes.values(droplet.count * fluorescenceEntryBytes);
    if (droplet.entries == nullptr)
        throwDamagedFile(L"it ends inside a droplet's fluorescence.");
    return droplet;
}

// The entries' map, each channel id checked in the file's order.
template <typename Value>
LibLumet::FluorescenceMap fluorescenceOf(const DropletEntries& droplet, unsigned long long formatVersion, Value valueOf)
{
    LibLumet::FluorescenceMap fluo;
    // seen is shared by all entries of this droplet, so requireNewReaderChannel checks each id
    // against the ones before it.
    unsigned seen = 0;
    for (std::size_t i = 0; i < droplet.count; ++i) {
        const quint64 channel = droplet.channel(i);
        requireNewReaderChannel(channel, seen, L"a droplet");
        // The writer goes from the largest channel down, so each entry lands at the front.
        fluo.insert_or_assign(fluo.begin(), channel, valueOf(i));
    }
    // The map is renumbered by upgradeLegacyChannelMap according to formatVersion, after all
    // entries are inserted.
    return upgradeLegacyChannelMap(std::move(fluo), formatVersion);
}

LibLumet::Droplet dropletOf(const DropletEntries& droplet, unsigned long long formatVersion)
{
    return {droplet.x, droplet.y, fluorescenceOf(droplet, formatVersion, [&droplet](std::size_t i) { return droplet.value(i); })};
}

// The channel ids of a chamber's first droplet, as the file lists them, and the column each
// entry's value goes to. A later droplet listing the same ids in the same order has the same
// channels after the same checks, so its values go straight to their columns.
class FirstDropletLayout
{
public:
    // Runs fluorescenceOf with each entry's own index as its value. After the same checks and
    // renumbering, the map then tells which column each file entry lands in. For example, file ids
    // 5 and 3 renumbered to a and b give m_columns[0] = column a and m_columns[1] = column b.
    FirstDropletLayout(const DropletEntries& first, unsigned long long formatVersion, LibLumet::DropletColumns& columns)
        : m_count(first.count)
    {
        // The ids are copied because the first droplet's entries pointer is overwritten by the
        // next take.
        if (m_count > 0)
            std::memcpy(m_ids, first.entries, m_count * fluorescenceEntryBytes);
        // The entries' own order through the same renumbering, to find where each one lands.
        for (const auto& [channel, entry] : fluorescenceOf(first, formatVersion, [](std::size_t i) { return i; }))
            m_columns[entry] = columns.column(columns.columnOf(channel));
    }

    // Compares only the 8 id bytes of each entry. The same ids in the same order go through the
    // same renumbering, so they reach the same columns.
    bool matches(const DropletEntries& droplet) const
    {
        if (droplet.count != m_count)
            return false;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (std::memcmp(droplet.entries + fluorescenceEntryBytes * i, m_ids + fluorescenceEntryBytes * i, 8) != 0)
                return false;
        }
        return true;
    }

    // Contract: matches(droplet), and the columns have room.
    void append(const DropletEntries& droplet, LibLumet::DropletColumns& columns) const
    {
        // After appendPosition, the new droplet is the last row, so at is its index in every
        // column.
        columns.appendPosition(droplet.x, droplet.y);
        const std::size_t at = columns.size() - 1;
        for (std::size_t i = 0; i < m_count; ++i)
            m_columns[i][at] = droplet.value(i);
    }

private:
    std::size_t m_count;
    // The first droplet's entries; only their ids are compared.
    char m_ids[maxFluorescenceBytes];
    std::uint64_t* m_columns[LibLumet::FluorescenceMap::maxChannels] = {};
};

} // namespace

LibLumet::Droplet readDroplet(QDataStream& stream, unsigned long long formatVersion)
{
    // Nothing is read ahead, so the stream stops right after this droplet and the next field can
    // be read directly.
    StreamDropletBytes bytes(stream);
    return dropletOf(takeDroplet(bytes), formatVersion);
}

std::vector<LibLumet::Droplet> readDroplets(QDataStream& stream, unsigned long long formatVersion)
{
    // The count is checked by readRecordCount against 20 bytes per droplet before it is used to
    // reserve.
    const std::size_t count = readRecordCount(stream, dropletHeaderBytes, L"the droplet count");
    std::vector<LibLumet::Droplet> droplets;
    droplets.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        droplets.push_back(readDroplet(stream, formatVersion));
    return droplets;
}

// The droplets straight into columns of the first droplet's channels, so that a load never holds
// a chamber's droplets twice. A droplet of a channel the first lacks moves what was read to a list
// that is converted at the end.
LibLumet::DropletColumns readDropletColumns(QDataStream& stream, unsigned long long formatVersion)
{
    const std::size_t count = readRecordCount(stream, dropletHeaderBytes, L"the droplet count");
    // With no droplets there are no channels to lay out. The block reader is never created, so
    // nothing further is read.
    if (count == 0)
        return {};
    DropletBlockBytes bytes(stream, count);
    const DropletEntries firstEntries = takeDroplet(bytes);
    const LibLumet::Droplet first = dropletOf(firstEntries, formatVersion);
    // The column channels are the first droplet's channels in map order.
    std::vector<std::uint8_t> channels;
    for (const auto& [channel, value] : first.fluo)
        channels.push_back(static_cast<std::uint8_t>(channel));
    LibLumet::DropletColumns columns(std::move(channels), count);
    // The first droplet goes in through push_back. The layout is built afterwards from the same
    // entries, whose buffer has not been touched since takeDroplet.
    columns.push_back(first);
    const FirstDropletLayout layout(firstEntries, formatVersion, columns);
    for (std::size_t i = 1; i < count; ++i) {
        const DropletEntries entries = takeDroplet(bytes);
        // The fast path: the same ids in the same order go straight into their columns without
        // building a map.
        if (layout.matches(entries)) {
            layout.append(entries, columns);
            continue;
        }
        auto droplet = dropletOf(entries, formatVersion);
        // columnOf returns channelCount() for a channel without a column. A droplet on a subset of
        // the columns' channels can therefore still go in through push_back.
        const bool fits = std::all_of(droplet.fluo.begin(), droplet.fluo.end(), [&columns](const auto& entry) {
            return columns.columnOf(entry.first) != columns.channelCount();
        });
        if (fits) {
            columns.push_back(droplet);
            continue;
        }
        // A channel the columns lack: everything read so far becomes a list, and the columns are
        // dropped. The remaining droplets are decoded one by one and the whole list is turned into
        // columns at the end.
        auto droplets = columns.toVector();
        columns = {};
        droplets.reserve(count);
        droplets.push_back(std::move(droplet));
        // The pre-increment skips the droplet just pushed, which is already in the list.
        for (++i; i < count; ++i)
            droplets.push_back(dropletOf(takeDroplet(bytes), formatVersion));
        return LibLumet::DropletColumns(droplets);
    }
    return columns;
}

void writeChannelReferences(QDataStream& stream, const std::map<std::size_t, ChannelReferenceRecord>& references)
{
    // Channels go out highest first. The concentration is always written, as 0.0 when absent, so
    // each entry has the same layout whether or not the flag is set.
    writeMapDescending(stream, references, [](QDataStream& out, std::size_t channel, const ChannelReferenceRecord& reference) {
        writeUInt64Bits(out, channel);
        writeWideText(out, channelTypeToString(reference.sampleType));
        writeBool(out, reference.referenceStockConcentration.has_value());
        writeDouble(out, reference.referenceStockConcentration.value_or(0.0));
        writeDouble(out, reference.dilutionFactor);
    });
}

ChannelReferenceRecord readChannelReference(QDataStream& stream)
{
    ChannelReferenceRecord reference;
    reference.sampleType = channelTypeFromString(readWideText(stream, L"a sample type"));
    const bool hasReference = readBool(stream, L"a reference flag");
    // The concentration is read even when the flag is off, to keep the stream aligned. It is only
    // kept when the flag is set.
    const double concentration = readDouble(stream, L"a reference stock concentration");
    if (hasReference)
        reference.referenceStockConcentration = concentration;
    reference.dilutionFactor = readDouble(stream, L"a dilution factor");
    return reference;
}

std::map<std::size_t, ChannelReferenceRecord> readChannelReferences(QDataStream& stream, unsigned long long formatVersion)
{
    // Id, sample-type letter, flag and two doubles. A repeated id would silently drop a channel's
    // set-up and leave the chamber with one image too many.
    unsigned seen = 0;
    // 29 bytes is the least one entry takes; readMap bounds the entry count with it.
    auto references = readMap<std::size_t, ChannelReferenceRecord>(stream, 8 + 4 + 1 + 8 + 8, L"the chamber channels", [&seen](QDataStream& in) {
        const std::size_t channel = readUInt64Bits(in, L"a chamber channel");
        requireNewReaderChannel(channel, seen, L"the chamber channel list");
        return std::pair{channel, readChannelReference(in)};
    });
    return upgradeLegacyChannelMap(std::move(references), formatVersion);
}

void writeArtefactPositions(QDataStream& stream, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& artefacts)
{
    writeUInt64Bits(stream, artefacts.size());
    // Each artefact is x then y, as unsigned 64-bit values.
    for (const auto& [x, y] : artefacts) {
        writeUInt64Bits(stream, x);
        writeUInt64Bits(stream, y);
    }
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> readArtefactPositions(QDataStream& stream)
{
    const std::size_t count = readRecordCount(stream, 16, L"the artefact count");
    std::vector<std::pair<std::uint64_t, std::uint64_t>> artefacts;
    artefacts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // x is read into its own variable first. This guarantees x is taken from the stream before
        // y.
        const std::uint64_t x = readArtefactCoordinate(stream);
        artefacts.emplace_back(x, readArtefactCoordinate(stream));
    }
    return artefacts;
}

void writeChamberImages(QDataStream& stream, const std::vector<QImage>& images)
{
    writeUInt64Bits(stream, images.size());
    for (const QImage& image : images)
        writePngImage(stream, image);
}

std::vector<QImage> readChamberImages(QDataStream& stream, std::size_t channelCount)
{
    // The count is read as signed so that a negative value can be reported as damage rather than
    // wrapping around.
    const qint64 count = readInt64(stream, L"the image count");
    if (count < 0)
        throwDamagedFile(L"a chamber holds " + std::to_wstring(count) + L" images for " + std::to_wstring(channelCount) + L" channels.");
    requireOneImagePerChannel(static_cast<std::uint64_t>(count), channelCount);
    std::vector<QImage> images;
    images.reserve(channelCount);
    // Reads exactly one PNG per channel, once the stored count has been checked to equal
    // channelCount.
    for (std::size_t i = 0; i < channelCount; ++i)
        images.push_back(readPngImage(stream));
    return images;
}

void writeChamberDetails(QDataStream& stream, const LibLumet::LumetInfos& details)
{
    // The order must match readChamberDetails for the current format, which reads every field
    // written here.
    writeWideText(stream, details.experimentId);
    writeWideText(stream, details.softwareVersion.toWString());
    writeWideText(stream, details.softwareName);
    writeWideText(stream, details.serialNumber);
    writeWideText(stream, details.scannerResolution);
    writeWideText(stream, details.userName);
    writeWideText(stream, details.timestamp);
    writeUInt64Bits(stream, details.holderPosition);
    writeUInt64Bits(stream, details.chipPosition);
    writeWideText(stream, LibLumet::chipTypeName(details.chipType));
    writeWideText(stream, details.scannerType);
    writeWideText(stream, details.mixName);
    writeWideText(stream, details.templateName);
    writeBool(stream, details.isOfficialTemplate);
    writeWideText(stream, details.kitName);
    writeWideText(stream, details.chipHolderId);
}

LibLumet::LumetInfos readChamberDetails(QDataStream& stream, unsigned long long formatVersion)
{
    // softwareName is only present from firstFormatVersionWithValidity on. The fields from chip
    // type to holder ID are only present from firstFormatVersionWithCurrentDetails on.
    Expects(formatVersion >= 10);
    LibLumet::LumetInfos details;
    details.experimentId = readWideText(stream, L"the experiment ID");
    details.softwareVersion = parsedSoftwareVersion(readUtf8Text(stream, L"the software version"), details.softwareVersion);
    if (formatVersion >= firstFormatVersionWithValidity)
        details.softwareName = readWideText(stream, L"the software name");
    details.serialNumber = readWideText(stream, L"the serial number");
    details.scannerResolution = readWideText(stream, L"the scanner resolution");
    details.userName = readWideText(stream, L"the user name");
    details.timestamp = readWideText(stream, L"the time stamp");
    details.holderPosition = readUInt64Bits(stream, L"the holder position");
    details.chipPosition = readUInt64Bits(stream, L"the chip position");
    if (formatVersion >= firstFormatVersionWithCurrentDetails) {
        details.chipType = LibLumet::chipTypeFromName(readWideText(stream, L"the chip type"));
        details.scannerType = readWideText(stream, L"the scanner type");
        details.mixName = readWideText(stream, L"the mix name");
        details.templateName = readWideText(stream, L"the template name");
        details.isOfficialTemplate = readBool(stream, L"the official-template flag");
        details.kitName = readWideText(stream, L"the kit name");
        details.chipHolderId = readWideText(stream, L"the chip holder ID");
    } else {
        details.chipType.reset();
        details.isOfficialTemplate = false;
        // Older formats get no chip type, a false official flag and "N/A" for the missing texts.
        details.scannerType = details.mixName = details.templateName = details.kitName = details.chipHolderId = missingDetail;
    }
    // Only an empty stored scanner type gets the default. In older formats it stays "N/A".
    if (details.scannerType.empty())
        details.scannerType = defaultScannerType;
    return details;
}

void writeQualityRecord(QDataStream& stream, const std::wstring& flag, const QualityIndicators& indicators)
{
    writeWideText(stream, flag);
    // Indicators go out highest name first. Each one is its name, its flag colour and its score,
    // as three texts.
    writeMapDescending(stream, indicators, [](QDataStream& out, const std::wstring& name, const std::pair<std::wstring, std::wstring>& value) {
        writeWideText(out, name);
        writeWideText(out, value.first);
        writeWideText(out, value.second);
    });
}

std::pair<std::wstring, QualityIndicators> readQualityRecord(QDataStream& stream)
{
    std::wstring flag = readWideText(stream, L"the quality flag");
    // Each entry is three texts, at least 4 bytes each, hence the 12 bytes per entry given to
    // readMap.
    auto indicators = readMap<std::wstring, std::pair<std::wstring, std::wstring>>(stream, 12, L"the quality indicators", [](QDataStream& in) {
        std::wstring name = readWideText(in, L"a quality indicator");
        std::wstring colour = readWideText(in, L"a quality indicator flag");
        return std::pair{std::move(name), std::pair{std::move(colour), readWideText(in, L"a quality score")}};
    });
    return {std::move(flag), std::move(indicators)};
}

namespace {

// The droplets come apart from the other fields, so that a chamber's droplets are written where
// they lie.
template <typename Droplets>
void writeChamberFields(QDataStream& stream, const ChamberRecord& chamber, const Droplets& droplets)
{
    // One image per channel reference, in the references' channel order. The reader expects
    // exactly this count.
    Expects(chamber.images.size() == chamber.channelReferences.size());
    writeWideText(stream, chamber.chipId);
    writeWideText(stream, chamber.chamberId);
    writeWideText(stream, chamber.sampleName);
    writeWideText(stream, chamber.context);
    writeChannelReferences(stream, chamber.channelReferences);
    writeDroplets(stream, droplets);
    writeArtefactPositions(stream, chamber.artefacts);
    writeUInt64Bits(stream, chamber.chipPosition);
    writeUInt64Bits(stream, chamber.chamberPosition);
    writeWideText(stream, chamber.origin);
    writeChamberImages(stream, chamber.images);
    writeChamberDetails(stream, chamber.details);
    writeQualityRecord(stream, chamber.qualityFlag, chamber.qualityIndicators);
    // Optional fields are a flag followed by the value only when present. Readers of older formats
    // read neither the flag nor the value.
    writeBool(stream, chamber.protocolKey.has_value());
    if (chamber.protocolKey)
        writeUInt64(stream, *chamber.protocolKey);
    writeBool(stream, chamber.dropletVolume.has_value());
    if (chamber.dropletVolume)
        writeDouble(stream, *chamber.dropletVolume);
    // Validity is stored as its name. chamberValidityNames.at throws for a value without a name.
    writeText(stream, chamberValidityNames.at(chamber.validity));
}

// Every field of the chamber but its droplets.
ChamberRecord recordWithoutDroplets(const Data::Chamber& chamber)
{
    // The droplets are left empty; writeChamber passes the chamber's own droplets alongside to
    // avoid copying them.
    ChamberRecord record;
    record.chipId = chamber.chipId;
    record.chamberId = chamber.chamberId;
    record.sampleName = chamber.sampleName;
    record.context = chamber.context();
    for (const auto& [channel, data] : chamber.channelData)
        record.channelReferences.emplace(channel, ChannelReferenceRecord{data.sampleType, data.referenceConcentration, data.dilutionFactor});
    // Images are only written per configured channel, so an image without settings would be
    // dropped. It is refused instead.
    for (const auto& [channel, image] : chamber.images()) {
        if (!chamber.channelData.contains(channel))
            throw LibUtils::RuntimeError(L"Unable to save chamber " + chamber.label() + L": it has an image of channel "
                                         + std::to_wstring(channel) + L" but no settings for that channel.");
    }
    record.images.reserve(chamber.channelData.size());
    // One image per channel setting, in channel order, with an empty QImage where the chamber has
    // none. This keeps images and references the same length.
    for (const auto& entry : chamber.channelData)
        record.images.push_back(chamber.hasImage(entry.first) ? chamber.image(entry.first) : QImage());
    record.artefacts = chamber.artifacts();
    record.origin = chamber.sourceFile();
    record.qualityFlag = chamber.quality().flag;
    record.qualityIndicators = chamber.quality().indicators;
    record.details = chamber.infos;
    if (chamber.protocolKey)
        record.protocolKey = chamber.protocolKey->id;
    record.dropletVolume = chamber.dropletVolume();
    record.chipPosition = chamber.displayPosition;
    record.chamberPosition = chamber.displaySubPosition;
    record.validity = chamber.validity;
    return record;
}

} // namespace

void writeChamber(QDataStream& stream, const ChamberRecord& chamber)
{
    writeChamberFields(stream, chamber, chamber.droplets);
}

void writeChamber(QDataStream& stream, const Data::Chamber& chamber)
{
    writeChamberFields(stream, recordWithoutDroplets(chamber), chamber.droplets());
}

namespace {

// The record; its droplets go into `columns` when given, else into the record.
ChamberRecord readChamberRecord(QDataStream& stream, unsigned long long formatVersion, LibLumet::DropletColumns* columns)
{
    ChamberRecord chamber;
    chamber.chipId = readWideText(stream, L"a chip ID");
    chamber.chamberId = readWideText(stream, L"a chamber ID");
    chamber.sampleName = readWideText(stream, L"a sample name");
    chamber.context = readWideText(stream, L"a chamber context");
    chamber.channelReferences = readChannelReferences(stream, formatVersion);
    // Given columns, the droplets go straight into them. Otherwise they are read into the record's
    // list.
    if (columns != nullptr)
        *columns = readDropletColumns(stream, formatVersion);
    else
        chamber.droplets = readDroplets(stream, formatVersion);
    chamber.artefacts = readArtefactPositions(stream);
    if (formatVersion >= firstFormatVersionWithChamberPosition) {
        chamber.chipPosition = readUInt64(stream, L"a chip position");
        chamber.chamberPosition = readUInt64(stream, L"a chamber position");
    } else {
        // Older formats store only one position. It is kept only when it does not exceed
        // oldChipPositionLimit, and the chamber position keeps its default.
        const quint64 position = readUInt64(stream, L"a chip position");
        chamber.chipPosition = position <= oldChipPositionLimit ? position : 0;
    }
    chamber.origin = readWideText(stream, L"a chamber origin");
    chamber.images = readChamberImages(stream, chamber.channelReferences.size());
    chamber.details = readChamberDetails(stream, formatVersion);
    std::tie(chamber.qualityFlag, chamber.qualityIndicators) = readQualityRecord(stream);
    // The flag is read only for formats that store it. Older ones leave the key, the volume and
    // the validity at their defaults.
    if (formatVersion >= firstFormatVersionWithChamberProtocol && readBool(stream, L"a protocol flag"))
        chamber.protocolKey = readUInt64(stream, L"a protocol key");
    if (formatVersion >= firstFormatVersionWithDropletVolume && readBool(stream, L"a droplet volume flag"))
        chamber.dropletVolume = readDouble(stream, L"a droplet volume");
    if (formatVersion >= firstFormatVersionWithValidity)
        chamber.validity = validityFromText(readText(stream, L"a validity status"));
    return chamber;
}

Data::Chamber toChamber(ChamberRecord record, LibLumet::DropletColumns droplets, const std::vector<std::uint64_t>& experimentChannels)
{
    // Checked again because a record passed to the public toChamber may come from anywhere.
    requireOneImagePerChannel(record.images.size(), record.channelReferences.size());
    const std::vector<std::size_t> ids = keysOf(record.channelReferences);
    std::vector<std::uint64_t> chamberChannels(ids.begin(), ids.end());
    std::vector<std::uint64_t> expected = experimentChannels;
    std::sort(expected.begin(), expected.end());
    // Both lists are ascending, so only the set of channels matters. For example, a chamber on {0,
    // 1, 2} and an experiment on {2, 0, 1} pass. An experiment on {0, 1, 3} fails with "is on
    // channels 0, 1, 2 where the experiment has 0, 1, 3."
    if (chamberChannels != expected)
        throwDamagedFile(L"chamber " + record.chipId + L"-" + record.chamberId + L" is on channels " + idList(chamberChannels)
                         + L" where the experiment has " + idList(expected) + L".");

    Data::Chamber::ChannelData channels;
    for (const auto& [channel, reference] : record.channelReferences)
        channels.emplace(channel, Data::ChamberChannelData{reference.sampleType, reference.referenceStockConcentration, reference.dilutionFactor});
    std::optional<Data::ProtocolKey> protocolKey;
    if (record.protocolKey)
        protocolKey = Data::ProtocolKey(*record.protocolKey);
    Data::Chamber chamber(std::move(record.chipId), std::move(record.chamberId), std::move(record.sampleName), std::move(record.context),
                          std::move(droplets), std::move(channels), std::move(record.artefacts), std::move(record.images),
                          std::move(record.origin), Data::ChamberQuality{std::move(record.qualityFlag), std::move(record.qualityIndicators)},
                          std::move(record.details), protocolKey, record.dropletVolume);
    // These three fields are not constructor arguments, so they are set after construction.
    chamber.displayPosition = record.chipPosition;
    chamber.displaySubPosition = record.chamberPosition;
    chamber.validity = record.validity;
    return chamber;
}

} // namespace

ChamberRecord readChamber(QDataStream& stream, unsigned long long formatVersion)
{
    return readChamberRecord(stream, formatVersion, nullptr);
}

Data::Chamber toChamber(ChamberRecord record, const std::vector<std::uint64_t>& experimentChannels)
{
    // Converts the record's droplet list to columns, then empties the list, since the record is
    // moved on without it.
    LibLumet::DropletColumns droplets(record.droplets);
    record.droplets = {};
    return toChamber(std::move(record), std::move(droplets), experimentChannels);
}

Data::Chamber readChamber(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& experimentChannels)
{
    // Reads the droplets straight into columns, so a chamber's droplets are never held both as a
    // list and as columns.
    LibLumet::DropletColumns droplets;
    auto record = readChamberRecord(stream, formatVersion, &droplets);
    return toChamber(std::move(record), std::move(droplets), experimentChannels);
}

} // namespace Korvan::LibLumetQt::IO

#pragma once

#include "liblumetqt/model/datamodelconstants.h"

#include <QColor>
#include <QDataStream>
#include <QPolygon>
#include <QPolygonF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The primitive encodings of the experiment file (.lmr / .zavresult): one QDataStream of stream
// version 16, big-endian, 64-bit doubles.
//
// Every reader here checks the stream after each read and validates every count against the bytes
// that remain, so a file that is cut short or carries an impossible count ends the load with a
// Korvan::LibUtils::RuntimeError (the entry point adds the file's path) instead of reading zeros
// from there on, allocating for a count no file could hold, or looping over it.
namespace Korvan::LibLumetQt::IO {

inline constexpr int lmrStreamVersion = QDataStream::Qt_5_4; // 16

// Stream version 16, big-endian, double precision.
void setLmrStreamFormat(QDataStream& stream);

// "The file is damaged: " followed by the reason.
[[noreturn]] void throwDamagedFile(const std::wstring& reason);
// Throws a damaged-file error naming what was being read when the stream failed.
void requireIntact(const QDataStream& stream, const wchar_t* what);
// Bytes left between the read position and the end of a random-access device; none for a
// sequential one.
std::optional<std::uint64_t> remainingBytes(const QDataStream& stream);
// Refuses `count` elements of at least `minBytesEach` bytes when fewer bytes remain. Counts up to
// 64 are let through unchecked; reading them past the end fails at the first missing field. On a sequential
// device, where the remaining size is unknown, a count above 2^28 is refused instead. `bytesAhead`
// are bytes a reader has already taken from the device but not yet decoded: they count as left.
std::size_t requireCountFits(const QDataStream& stream, std::uint64_t count, std::uint64_t minBytesEach, const wchar_t* what,
                             std::uint64_t bytesAhead = 0);
// Refuses an index at or beyond `limit`.
void requireIndexBelow(std::uint64_t index, std::uint64_t limit, const wchar_t* what);
// The damage error of a channel id that is not a reader's channel or that `seen` already holds.
[[noreturn]] void throwBadChannel(std::uint64_t channel, unsigned seen, const wchar_t* where);
// Refuses a channel id the reader cannot have (0 to 6) and one already in `seen` (one bit per
// channel), naming the channel and where it was read; adds it to `seen`. Inline: droplets call it
// for every value.
inline void requireNewReaderChannel(std::uint64_t channel, unsigned& seen, const wchar_t* where)
{
    if (!isValidChannelId(channel) || (seen >> channel & 1u) != 0)
        throwBadChannel(channel, seen, where);
    seen |= 1u << channel;
}
// requireNewReaderChannel over a whole list read from the file.
void requireReaderChannels(const std::vector<std::uint64_t>& channels, const wchar_t* where);

qint64 readInt64(QDataStream& stream, const wchar_t* what);
// A qint64 field holding an unsigned model value bit for bit.
std::uint64_t readUInt64Bits(QDataStream& stream, const wchar_t* what);
quint64 readUInt64(QDataStream& stream, const wchar_t* what);
quint32 readUInt32(QDataStream& stream, const wchar_t* what);
// Any non-zero byte is true.
bool readBool(QDataStream& stream, const wchar_t* what);
double readDouble(QDataStream& stream, const wchar_t* what);
// A null text (byte count 0xFFFFFFFF) reads as empty; an odd byte count is damage.
QString readText(QDataStream& stream, const wchar_t* what);
std::wstring readWideText(QDataStream& stream, const wchar_t* what);
std::string readUtf8Text(QDataStream& stream, const wchar_t* what);
QColor readColor(QDataStream& stream, const wchar_t* what);
QPolygonF readRealPolygon(QDataStream& stream, const wchar_t* what);
QPolygon readPolygon(QDataStream& stream, const wchar_t* what);
// The quint32 count of a list or map, checked against the remaining bytes.
std::size_t readContainerCount(QDataStream& stream, std::uint64_t minBytesEach, const wchar_t* what);
// A qint64 count of records, checked the same way; a negative count is damage.
std::size_t readRecordCount(QDataStream& stream, std::uint64_t minBytesEach, const wchar_t* what);

// A list of qint64 values taken bit for bit as unsigned.
std::vector<std::uint64_t> readUInt64List(QDataStream& stream, const wchar_t* what);

// A map read entry by entry; `readEntry(stream)` returns the (key, value) pair. A later entry for
// the same key replaces the earlier one; entries may come in any order.
template <typename Key, typename Value, typename Compare = std::less<Key>, typename ReadEntry>
std::map<Key, Value, Compare> readMap(QDataStream& stream, std::uint64_t minBytesPerEntry, const wchar_t* what, ReadEntry readEntry)
{
    const std::size_t count = readContainerCount(stream, minBytesPerEntry, what);
    std::map<Key, Value, Compare> result;
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = readEntry(stream);
        result.insert_or_assign(std::move(entry.first), std::move(entry.second));
    }
    return result;
}

void writeInt64(QDataStream& stream, qint64 value);
void writeUInt64Bits(QDataStream& stream, std::uint64_t value);
void writeUInt64(QDataStream& stream, quint64 value);
void writeUInt32(QDataStream& stream, quint32 value);
void writeBool(QDataStream& stream, bool value);
void writeDouble(QDataStream& stream, double value);
// An empty text is written with byte count 0, never as a null text.
void writeText(QDataStream& stream, const QString& text);
void writeWideText(QDataStream& stream, const std::wstring& text);
void writeUtf8Text(QDataStream& stream, const std::string& text);
void writeColor(QDataStream& stream, const QColor& color);
void writeRealPolygon(QDataStream& stream, const QPolygonF& polygon);
void writePolygon(QDataStream& stream, const QPolygon& polygon);
// A list or map count; a size beyond 32 bits is a narrowing error.
void writeContainerCount(QDataStream& stream, std::size_t count);
void writeUInt64List(QDataStream& stream, const std::vector<std::uint64_t>& values);

// A map written as its count and its entries from the largest key down.
template <typename Map, typename WriteEntry>
void writeMapDescending(QDataStream& stream, const Map& map, WriteEntry writeEntry)
{
    writeContainerCount(stream, map.size());
    for (auto it = map.rbegin(); it != map.rend(); ++it)
        writeEntry(stream, it->first, it->second);
}

} // namespace Korvan::LibLumetQt::IO

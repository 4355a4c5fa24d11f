/*
 * Encodes and decodes the experiment file's primitive fields on a QDataStream prepared by
 * setLmrStreamFormat. Every reader checks the stream after its read. A stream failure or a short
 * raw read becomes a damaged-file RuntimeError that names `what`. Every count goes through
 * requireCountFits before anything is reserved or looped over. The writers emit the same layouts
 * without checks and leave the stream's status for the caller to test. Channel checks keep a
 * bitmask of the ids already seen, one bit per id.
 */
#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/runtimeerror.h"

#include <QIODevice>
#include <QtEndian>

#include <gsl/narrow>

#include <limits>

namespace Korvan::LibLumetQt::IO {

namespace {

// On a device whose size is unknown, counts above 2^28 entries (268,435,456) are refused.
constexpr std::uint64_t sequentialCountCeiling = std::uint64_t{1} << 28;
// Counts at or below this skip the device size query in requireCountFits.
constexpr std::uint64_t smallCount = 64;
// The byte count QDataStream writes for a null QString; readText treats it as an empty text.
constexpr quint32 nullTextMarker = 0xFFFFFFFFu;

// Reads one value in the stream's format, then turns any failed status into a damaged-file error
// naming `what`.
template <typename T>
T readValue(QDataStream& stream, const wchar_t* what)
{
    T value{};
    stream >> value;
    requireIntact(stream, what);
    return value;
}

std::wstring decimal(std::uint64_t value)
{
    return std::to_wstring(value);
}

} // namespace

// Readers and writers must both call this before the first field: byte order and double precision
// decide how every number is laid out. readColor's private stream uses it too.
void setLmrStreamFormat(QDataStream& stream)
{
    stream.setVersion(lmrStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void throwDamagedFile(const std::wstring& reason)
{
    throw LibUtils::RuntimeError(L"The file is damaged: " + reason);
}

// After requireNewReaderChannel refuses an id, this picks the message. A valid id whose bit is
// already set in `seen` is a repeat, for example channel 2 with seen = 0b100. Any other id is out
// of range.
void throwBadChannel(std::uint64_t channel, unsigned seen, const wchar_t* where)
{
    if (isValidChannelId(channel) && (seen >> channel & 1u) != 0)
        throwDamagedFile(std::wstring(where) + L" names the channel " + std::to_wstring(channel) + L" twice.");
    throwDamagedFile(std::wstring(where) + L" names the channel " + std::to_wstring(channel) + L", beyond the " +
                     std::to_wstring(channelIdCount) + L" channels of the reader.");
}

// `seen` starts empty for each list, so repeats are caught within one list; the first bad id
// throws.
void requireReaderChannels(const std::vector<std::uint64_t>& channels, const wchar_t* where)
{
    unsigned seen = 0;
    for (const std::uint64_t channel : channels)
        requireNewReaderChannel(channel, seen, where);
}

// ReadPastEnd means the data stopped inside a field; any other non-Ok status is reported as
// unreadable. Both branches end in a [[noreturn]] call, so nothing falls through.
void requireIntact(const QDataStream& stream, const wchar_t* what)
{
    switch (stream.status()) {
    case QDataStream::Ok:
        return;
    case QDataStream::ReadPastEnd:
        throwDamagedFile(std::wstring(L"it ends inside ") + what + L".");
    default:
        throwDamagedFile(std::wstring(L"unreadable ") + what + L".");
    }
}

// A sequential or absent device has no known end, so callers fall back on the fixed ceiling. A
// position past the size gives 0, not a negative number.
std::optional<std::uint64_t> remainingBytes(const QDataStream& stream)
{
    const QIODevice* device = stream.device();
    if (device == nullptr || device->isSequential())
        return std::nullopt;
    const qint64 left = device->size() - device->pos();
    return left > 0 ? static_cast<std::uint64_t>(left) : 0;
}

std::size_t requireCountFits(const QDataStream& stream, std::uint64_t count, std::uint64_t minBytesEach, const wchar_t* what,
                             std::uint64_t bytesAhead)
{
    // Small containers are not worth asking the device for its size (a system call per droplet):
    // reading them past the end fails within a few reads and allocates next to nothing.
    if (count <= smallCount)
        return static_cast<std::size_t>(count);
    std::optional<std::uint64_t> left = remainingBytes(stream);
    // Bytes the caller has already taken from the device but not yet decoded still belong to the
    // data ahead.
    if (left)
        *left += bytesAhead;
    // Divides rather than multiplies, so count * minBytesEach cannot overflow. With 800 bytes left
    // at 16 bytes each, 50 entries fit and a count of 100 throws. A minBytesEach of 0 lets any
    // count through on a random-access device.
    const bool fits = left ? (minBytesEach == 0 || count <= *left / minBytesEach) : count <= sequentialCountCeiling;
    if (!fits)
        throwDamagedFile(std::wstring(what) + L" claims " + decimal(count) + L" entries, more than the "
                         + (left ? decimal(*left) + L" bytes left can hold." : std::wstring(L"file can hold.")));
    return static_cast<std::size_t>(count);
}

// Half-open range: with limit 3, the indices 0, 1 and 2 pass and 3 throws.
void requireIndexBelow(std::uint64_t index, std::uint64_t limit, const wchar_t* what)
{
    if (index >= limit)
        throwDamagedFile(std::wstring(what) + L" " + decimal(index) + L" is out of range (" + decimal(limit) + L" available).");
}

qint64 readInt64(QDataStream& stream, const wchar_t* what)
{
    return readValue<qint64>(stream, what);
}

// The field is signed in the file. The cast keeps the bits, so -1 reads as 2^64 - 1, and
// writeUInt64Bits writes the same bytes back.
std::uint64_t readUInt64Bits(QDataStream& stream, const wchar_t* what)
{
    return static_cast<std::uint64_t>(readValue<qint64>(stream, what));
}

quint64 readUInt64(QDataStream& stream, const wchar_t* what)
{
    return readValue<quint64>(stream, what);
}

quint32 readUInt32(QDataStream& stream, const wchar_t* what)
{
    return readValue<quint32>(stream, what);
}

// One byte is read. Values such as 2 or 255 also count as true, while writeBool emits only 0 or 1.
bool readBool(QDataStream& stream, const wchar_t* what)
{
    return readValue<qint8>(stream, what) != 0;
}

double readDouble(QDataStream& stream, const wchar_t* what)
{
    return readValue<double>(stream, what);
}

// Layout: a quint32 byte count, then UTF-16 code units in big-endian order. A count of 6 gives 3
// units, checked at 2 bytes per unit before the string is allocated.
QString readText(QDataStream& stream, const wchar_t* what)
{
    const quint32 bytes = readUInt32(stream, what);
    if (bytes == nullTextMarker || bytes == 0)
        return QString();
    if (bytes % 2 != 0)
        throwDamagedFile(std::wstring(what) + L" has an odd byte count " + decimal(bytes) + L".");
    const std::size_t units = requireCountFits(stream, bytes / 2, 2, what);
    QString text(gsl::narrow<int>(units), Qt::Uninitialized);
    auto* data = reinterpret_cast<char*>(text.data());
    // The raw read bypasses the stream's own status tracking, so its return value is the only sign
    // of a file cut short here.
    if (stream.readRawData(data, gsl::narrow<int>(bytes)) != static_cast<int>(bytes))
        throwDamagedFile(std::wstring(L"it ends inside ") + what + L".");
    // The units were copied in file order; this puts each one in host order, which changes nothing
    // on a big-endian host.
    for (QChar& unit : text)
        unit = QChar(qFromBigEndian(unit.unicode()));
    return text;
}

std::wstring readWideText(QDataStream& stream, const wchar_t* what)
{
    return readText(stream, what).toStdWString();
}

std::string readUtf8Text(QDataStream& stream, const wchar_t* what)
{
    return readText(stream, what).toUtf8().toStdString();
}

QColor readColor(QDataStream& stream, const wchar_t* what)
{
    // A spec byte, then alpha, red, green, blue and a padding word. Qt decodes the words of the
    // known specifications; any other spec byte would give a colour Qt cannot convert.
    char bytes[11] = {};
    // Taking all 11 bytes raw first catches a cut-short file here, before Qt's decoder sees the
    // bytes.
    if (stream.readRawData(bytes, sizeof bytes) != sizeof bytes)
        throwDamagedFile(std::wstring(L"it ends inside ") + what + L".");
    const auto spec = static_cast<qint8>(bytes[0]);
    if (spec < QColor::Invalid || spec > QColor::ExtendedRgb)
        throwDamagedFile(std::wstring(what) + L" has an unknown colour kind " + std::to_wstring(spec) + L".");
    // A second stream over the local buffer, in the same format, lets Qt decode the colour.
    // fromRawData does not copy, and the buffer lives until this function returns.
    QDataStream in(QByteArray::fromRawData(bytes, sizeof bytes));
    setLmrStreamFormat(in);
    QColor color;
    in >> color;
    return color;
}

QPolygonF readRealPolygon(QDataStream& stream, const wchar_t* what)
{
    // 16 bytes per point in the count check: two doubles.
    const std::size_t count = readContainerCount(stream, 16, what);
    QPolygonF polygon;
    polygon.reserve(gsl::narrow<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const double x = readDouble(stream, what);
        const double y = readDouble(stream, what);
        polygon.append(QPointF(x, y));
    }
    return polygon;
}

QPolygon readPolygon(QDataStream& stream, const wchar_t* what)
{
    // 8 bytes per point in the count check: two qint32 values.
    const std::size_t count = readContainerCount(stream, 8, what);
    QPolygon polygon;
    polygon.reserve(gsl::narrow<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto x = readValue<qint32>(stream, what);
        const auto y = readValue<qint32>(stream, what);
        polygon.append(QPoint(x, y));
    }
    return polygon;
}

// Lists and maps carry a 32-bit unsigned count, so no value here is negative.
std::size_t readContainerCount(QDataStream& stream, std::uint64_t minBytesEach, const wchar_t* what)
{
    return requireCountFits(stream, readUInt32(stream, what), minBytesEach, what);
}

// Record lists carry a signed 64-bit count, so a negative value is refused before the check
// against the remaining bytes.
std::size_t readRecordCount(QDataStream& stream, std::uint64_t minBytesEach, const wchar_t* what)
{
    const qint64 count = readInt64(stream, what);
    if (count < 0)
        throwDamagedFile(std::wstring(what) + L" has a negative count " + std::to_wstring(count) + L".");
    return requireCountFits(stream, static_cast<std::uint64_t>(count), minBytesEach, what);
}

// 8 bytes per element in the check, matching the qint64 each value is stored as.
std::vector<std::uint64_t> readUInt64List(QDataStream& stream, const wchar_t* what)
{
    const std::size_t count = readContainerCount(stream, 8, what);
    std::vector<std::uint64_t> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(readUInt64Bits(stream, what));
    return values;
}

void writeInt64(QDataStream& stream, qint64 value)
{
    stream << value;
}

void writeUInt64Bits(QDataStream& stream, std::uint64_t value)
{
    stream << static_cast<qint64>(value);
}

void writeUInt64(QDataStream& stream, quint64 value)
{
    stream << value;
}

void writeUInt32(QDataStream& stream, quint32 value)
{
    stream << value;
}

void writeBool(QDataStream& stream, bool value)
{
    stream << static_cast<qint8>(value ? 1 : 0);
}

void writeDouble(QDataStream& stream, double value)
{
    stream << value;
}

// The byte count is twice the number of UTF-16 units; gsl::narrow throws when it exceeds 32 bits.
// Units are swapped to big-endian by hand, so the raw write matches what readText swaps back.
void writeText(QDataStream& stream, const QString& text)
{
    const auto units = static_cast<std::size_t>(text.size());
    writeUInt32(stream, gsl::narrow<quint32>(units * 2));
    if (units == 0)
        return;
    std::vector<char16_t> bigEndian(units);
    for (std::size_t i = 0; i < units; ++i)
        bigEndian[i] = static_cast<char16_t>(qToBigEndian(static_cast<quint16>(text.at(static_cast<int>(i)).unicode())));
    stream.writeRawData(reinterpret_cast<const char*>(bigEndian.data()), gsl::narrow<int>(units * 2));
}

void writeWideText(QDataStream& stream, const std::wstring& text)
{
    writeText(stream, QString::fromStdWString(text));
}

void writeUtf8Text(QDataStream& stream, const std::string& text)
{
    writeText(stream, QString::fromUtf8(text.data(), gsl::narrow<int>(text.size())));
}

// Qt's own QColor operator, in the stream's format, writes the spec byte, four channel words and
// padding, which is the 11 bytes readColor takes apart.
void writeColor(QDataStream& stream, const QColor& color)
{
    stream << color;
}

// Count, then x and y of each point as doubles: the 16 bytes per point that readRealPolygon
// expects.
void writeRealPolygon(QDataStream& stream, const QPolygonF& polygon)
{
    writeContainerCount(stream, static_cast<std::size_t>(polygon.size()));
    for (const QPointF& point : polygon)
        stream << point.x() << point.y();
}

// Coordinates are narrowed to qint32, 8 bytes per point, matching readPolygon.
void writePolygon(QDataStream& stream, const QPolygon& polygon)
{
    writeContainerCount(stream, static_cast<std::size_t>(polygon.size()));
    for (const QPoint& point : polygon)
        stream << static_cast<qint32>(point.x()) << static_cast<qint32>(point.y());
}

void writeContainerCount(QDataStream& stream, std::size_t count)
{
    writeUInt32(stream, gsl::narrow<quint32>(count));
}

// Each value is stored as a qint64 with the same bits, the form readUInt64List reads back.
void writeUInt64List(QDataStream& stream, const std::vector<std::uint64_t>& values)
{
    writeContainerCount(stream, values.size());
    for (const std::uint64_t value : values)
        writeUInt64Bits(stream, value);
}

} // namespace Korvan::LibLumetQt::IO

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <string>
#include <string_view>

// Byte-level helpers for experiment-file tests: expected bytes are written by hand as hex, and the
// test-only legacy writers put fields with plain QDataStream operators, never through the
// application's own record writers.
namespace Korvan::TestSupport {

// Hex digits with any spacing between byte pairs.
QByteArray hexBytes(std::string_view hex);
// Spaced upper-case hex, for readable failure messages.
std::string hexText(const QByteArray& bytes);
// The hex of a stream text: its byte count, then its UTF-16 code units, big-endian.
std::string textHex(std::u16string_view text);

// A stream of version 16 (big-endian, double precision) over a fresh byte array.
template <typename Write>
QByteArray streamBytes(Write write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    write(stream);
    return bytes;
}

// Test-only legacy writer primitives: a text of UTF-16 code units and a list of qint64 values.
void putText(QDataStream& stream, const QString& text);
void putInt64List(QDataStream& stream, std::initializer_list<qint64> values);

} // namespace Korvan::TestSupport

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include "libutils/runtimeerror.h"

#include <gtest/gtest.h>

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

// Reads with `read(stream)` from a stream of version 16 over the bytes, and expects every byte to
// have been consumed when the read returns.
template <typename Read>
auto readAllOf(const QByteArray& bytes, Read read)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_4);
    auto result = read(stream);
    EXPECT_TRUE(stream.atEnd()) << "the record is consumed exactly";
    return result;
}

// The text of the Korvan::LibUtils::RuntimeError that `run()` throws, or "(no error)".
template <typename Run>
std::string runtimeErrorOf(Run run)
{
    try {
        run();
    } catch (const LibUtils::RuntimeError& error) {
        return error.what();
    }
    return "(no error)";
}

// Test-only legacy writer primitives: a text of UTF-16 code units and a list of qint64 values.
void putText(QDataStream& stream, const QString& text);
void putInt64List(QDataStream& stream, std::initializer_list<qint64> values);

} // namespace Korvan::TestSupport

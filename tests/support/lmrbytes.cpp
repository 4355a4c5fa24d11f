/*
 * Converts between raw bytes and hand-written hex for stream tests, and writes the two legacy
 * primitives; hexBytes and textHex build the expected forms, hexText renders actual bytes for
 * failure messages.
 */
#include "support/lmrbytes.h"

#include <cctype>
#include <cstdio>

namespace Korvan::TestSupport {

QByteArray hexBytes(std::string_view hex)
{
    // Any character that is not a hex digit is dropped, so "0A 1b-FF" gives the three bytes 0A 1B
    // FF.
    std::string digits;
    for (const char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
    return QByteArray::fromHex(QByteArray::fromStdString(digits));
}

std::string hexText(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

std::string textHex(std::u16string_view text)
{
    char buffer[16];
    // The prefix is the byte count as eight hex digits, two bytes per unit: u"ab" gives "00000004
    // 0061 0062".
    std::snprintf(buffer, sizeof buffer, "%08zX", text.size() * 2);
    std::string hex = buffer;
    for (const char16_t unit : text) {
        std::snprintf(buffer, sizeof buffer, " %04X", static_cast<unsigned>(unit));
        hex += buffer;
    }
    return hex;
}

void putText(QDataStream& stream, const QString& text)
{
    stream << text;
}

void putInt64List(QDataStream& stream, std::initializer_list<qint64> values)
{
    // A quint32 element count comes before the values.
    stream << static_cast<quint32>(values.size());
    for (const qint64 value : values)
        stream << value;
}

} // namespace Korvan::TestSupport

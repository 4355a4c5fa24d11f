/*
 * Converts between UTF-32 wide text and UTF-8 by hand, with one encoder and one decoder. Each
 * takes a policy that either throws std::range_error or substitutes a replacement, and the four
 * public functions only choose that policy. isScalarValue sets the rule both directions share:
 * surrogates and values above U+10FFFF are not text.
 */
#include "libutils/textconversion.h"

#include <stdexcept>

namespace Korvan::LibUtils {

namespace {

[[noreturn]] void badConversion()
{
    throw std::range_error("bad conversion");
}

bool isScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

enum class Invalid { reject, replace };

std::string encode(const std::wstring& text, Invalid invalid)
{
    static_assert(sizeof(wchar_t) == 4, "wide text is expected to be UTF-32");
    std::string out;
    // Each character takes at least one byte, so this reserve is a lower bound.
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const auto c = static_cast<char32_t>(wc);
        if (!isScalarValue(c)) {
            if (invalid == Invalid::reject)
                badConversion();
            out.push_back('?');
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // For example, U+00E9 gives 0xC0 | 0x03 = 0xC3 and then 0x80 | 0x29 = 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Decodes one sequence at p; false when it is not valid (p then points past its lead byte).
bool decodeOne(const unsigned char*& p, const unsigned char* end, char32_t& out)
{
    const unsigned char lead = *p++;
    if (lead < 0x80) {
        out = lead;
        return true;
    }
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Stray continuation bytes (0x80 to 0xBF) and leads from 0xF8 up land here. Leads 0xF5 to
        // 0xF7 pass the mask but decode above U+10FFFF and fail below.
        return false;
    }
    // A sequence cut short at the end of the text fails without reading past end.
    if (end - p < extra)
        return false;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (c < minimum || !isScalarValue(c))
        return false;
    p += extra;
    out = c;
    return true;
}

std::wstring decode(const std::string& text, Invalid invalid)
{
    std::wstring out;
    // UTF-8 never yields more characters than bytes, so this reserve is enough.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        char32_t c = 0;
        if (decodeOne(p, end, c)) {
            out.push_back(static_cast<wchar_t>(c));
        } else if (invalid == Invalid::reject) {
            badConversion();
        } else {
            // A failed decodeOne advances by one byte only, so each invalid byte yields one U+FFFD
            // and decoding resumes at the next byte. For example, C3 followed by 'A' gives U+FFFD
            // and then 'A'.
            out.push_back(static_cast<wchar_t>(0xFFFD));
        }
    }
    return out;
}

} // namespace

std::string toUtf8(const std::wstring& text)
{
    return encode(text, Invalid::reject);
}

std::string toUtf8Lossy(const std::wstring& text)
{
    return encode(text, Invalid::replace);
}

std::wstring fromUtf8(const std::string& text)
{
    return decode(text, Invalid::reject);
}

std::wstring fromUtf8Lossy(const std::string& text)
{
    return decode(text, Invalid::replace);
}

} // namespace Korvan::LibUtils

/*
 * Formats doubles as text and reads them back with std::to_chars and std::from_chars, which never
 * consult the locale. It also offers a scoped switch of the calling thread's numeric locale to "C"
 * for code that goes through the C library. The wide forms go through the narrow ones:
 * fixedWideText widens the ASCII output byte by byte, and the wide parseReal narrows ASCII input
 * before parsing.
 */
#include "libutils/numbertext.h"

#include <array>
#include <charconv>
#include <new>
#include <system_error>

namespace Korvan::LibUtils {

namespace {

// Room for "%.<n>f" of the largest double (309 digits) with the decimals asked for here.
constexpr std::size_t fixedRoom = 400;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string fixedText(double value, int decimals)
{
    std::array<char, fixedRoom + 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    // If the fixed form does not fit the buffer, the value falls back to the 17-digit general form
    // instead of returning nothing.
    if (result.ec != std::errc())
        return generalText(value, 17);
    return std::string(buffer.data(), result.ptr);
}

std::wstring fixedWideText(double value, int decimals)
{
    const std::string narrow = fixedText(value, decimals);
    return std::wstring(narrow.begin(), narrow.end());
}

std::string generalText(double value, int significantDigits)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general,
                                      significantDigits);
    return std::string(buffer.data(), result.ptr);
}

std::string shortestText(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::optional<double> parseReal(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes no '+', which the standard conversions and every writer of numbers allow.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    // Only one '+' is stripped, and only when a sign does not follow it, so "+-1" and "++1" keep
    // their signs and fail below. A lone "+" is kept and fails too.
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Requiring stop to reach the end rejects trailing text: "1,5" parses 1 and stops at the
    // comma, giving nullopt. A value out of range sets result_out_of_range and also gives nullopt.
    if (error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseReal(std::wstring_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text) {
        // Any character outside ASCII ends the parse, since every number accepted here is ASCII.
        if (c < 0 || c > 0x7F)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    return parseReal(std::string_view(narrow));
}

ClassicNumericScope::ClassicNumericScope()
{
    // uselocale(nullptr) only queries the thread's current locale. Duplicating it gives newlocale
    // a base it may take over.
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
    if (base == nullptr)
        throw std::bad_alloc();
    // On success newlocale takes over base, so base is freed here only when newlocale fails.
    m_numeric = newlocale(LC_NUMERIC_MASK, "C", base);
    if (m_numeric == nullptr) {
        freelocale(base);
        throw std::bad_alloc();
    }
    m_previous = uselocale(m_numeric);
}

ClassicNumericScope::~ClassicNumericScope()
{
    // The previous locale is restored before m_numeric is freed, because a locale still in use by
    // the thread must not be freed.
    uselocale(m_previous);
    freelocale(m_numeric);
}

} // namespace Korvan::LibUtils

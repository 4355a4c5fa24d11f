#pragma once

#include "libutils/numbertext.h"

#include <boost/optional.hpp>

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>

// Number conversions for the program XML files: the whole text must be the number (blanks
// around it allowed), whatever the process locale says about digits and decimal points.
namespace Korvan::LibZavCore::Xml {

template <typename T, typename Char>
boost::optional<T> parseNumber(const std::basic_string<Char>& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const Char c : text) {
        const auto code = static_cast<std::make_unsigned_t<Char>>(c);
        if (code > 0x7F)
            return boost::none;
        narrow.push_back(static_cast<char>(code));
    }
    if constexpr (std::is_same_v<T, double>) {
        // parseReal takes the blanks and the one '+' itself: taking a '+' here as well would let
        // "++1.5" through.
        const auto value = LibUtils::parseReal(narrow);
        return value ? boost::optional<double>(*value) : boost::none;
    }
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t begin = 0;
    std::size_t end = narrow.size();
    while (begin < end && isBlank(narrow[begin]))
        ++begin;
    while (end > begin && isBlank(narrow[end - 1]))
        --end;
    // from_chars takes no '+': one is dropped here, and a second sign after it stays to be refused.
    if (begin < end && narrow[begin] == '+' && (end - begin) > 1 && narrow[begin + 1] != '-')
        ++begin;
    if (begin == end)
        return boost::none;
    T value{};
    const char* first = narrow.data() + begin;
    const char* last = narrow.data() + end;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(first, last, value, std::chars_format::general);
    else
        result = std::from_chars(first, last, value, 10);
    if (result.ec != std::errc() || result.ptr != last)
        return boost::none;
    return value;
}

// A property-tree translator built on parseNumber.
template <typename T, typename Char>
struct StrictNumberTranslator
{
    using internal_type = std::basic_string<Char>;
    using external_type = T;

    boost::optional<T> get_value(const internal_type& text) const { return parseNumber<T>(text); }
};

// Integers in decimal; floats in the general format with 17 significant digits.
template <typename T>
std::string numberText(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        return LibUtils::generalText(static_cast<double>(value), 17);
    } else {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
}

} // namespace Korvan::LibZavCore::Xml

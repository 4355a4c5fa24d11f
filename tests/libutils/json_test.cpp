/*
 * Tests the typed getters on nlohmann::json values and parseJson. Each getter returns the value
 * when the JSON kind fits, or else a fixed prefix plus the value's compact dump as a wide error
 * text. parseJson returns the document, or an error starting with its own prefix. The tests walk
 * one sample of every kind through every getter, then pin exact texts and edge cases.
 */
#include "libutils/json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

using namespace Korvan::LibUtils;
using nlohmann::json;

namespace {

// One sample of each JSON kind, with signed and unsigned integers and both an integral and a
// fractional double.
const json samples[] = {json(nullptr), json(true), json(3), json(std::uint64_t{7}), json(-4), json(2.0), json(2.5),
                        json("3"),     json::array({1, 2}), json::object({{"a", 1}})};

const std::wstring notNumber = L"json value is not a number: ";
const std::wstring notString = L"json value is not a string: ";
const std::wstring notBoolean = L"json value is not a boolean: ";

} // namespace

TEST(JsonGetters, EachGetterTakesItsKindsAndNamesTheOthers)
{
    for (const auto& value : samples) {
        const auto dumped = value.dump();
        const auto text = std::wstring(dumped.begin(), dumped.end());
        SCOPED_TRACE(value.dump());

        const auto d = getDouble(value);
        // getDouble takes any number, integers included, while getInteger below refuses a double
        // even when it is integral, like 2.0.
        if (value.is_number())
            EXPECT_EQ(*d, value.get<double>());
        else
            EXPECT_EQ(d.error(), notNumber + text);

        const auto i = getInteger(value);
        if (value.is_number_integer())
            EXPECT_EQ(*i, value.get<std::int64_t>());
        else
            EXPECT_EQ(i.error(), notNumber + text);

        const auto s = getString(value);
        const auto w = getWString(value);
        if (value.is_string()) {
            EXPECT_EQ(*s, value.get<std::string>());
            // The wide form is compared by widening each byte, which matches only because the
            // sample string is ASCII.
            EXPECT_EQ(*w, std::wstring(s->begin(), s->end()));
        } else {
            EXPECT_EQ(s.error(), notString + text);
            EXPECT_EQ(w.error(), notString + text);
        }

        const auto b = getBool(value);
        if (value.is_boolean())
            EXPECT_EQ(*b, value.get<bool>());
        else
            EXPECT_EQ(b.error(), notBoolean + text);
    }
}

TEST(JsonGetters, EdgeCasesKeepTheirExactTexts)
{
    EXPECT_EQ(*getDouble(json(3)), 3.0);
    EXPECT_EQ(getDouble(json("3")).error(), L"json value is not a number: \"3\"");
    EXPECT_EQ(getInteger(json(2.0)).error(), L"json value is not a number: 2.0");
    EXPECT_EQ(getBool(json(nullptr)).error(), L"json value is not a boolean: null");
    EXPECT_EQ(getInteger(json::parse("[1,{\"k\":\"v\"}]")).error(), L"json value is not a number: [1,{\"k\":\"v\"}]");

    // Text outside ASCII: the wide getter decodes it, the error texts show it unescaped.
    const json chinese("\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(*getWString(chinese), L"\u4e2d\u6587");
    EXPECT_EQ(*getString(chinese), "\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(getBool(chinese).error(), L"json value is not a boolean: \"\u4e2d\u6587\"");

    // An unsigned integer above the signed range comes back with the same 64 bits.
    EXPECT_EQ(*getInteger(json(std::numeric_limits<std::uint64_t>::max())), -1);
    // As with all ones reading as -1 above, the unsigned bits are kept, so 2 to the 63rd reads as
    // the int64 minimum.
    EXPECT_EQ(*getInteger(json(std::uint64_t{1} << 63)), std::numeric_limits<std::int64_t>::min());
}

TEST(JsonGetters, InvalidUtf8InAStringThrows)
{
    const json bad(std::string("ab\xff"));
    // Invalid UTF-8 makes the wide getter throw std::range_error, while the narrow getter returns
    // the bytes untouched.
    EXPECT_THROW((void)getWString(bad), std::range_error);
    EXPECT_EQ(*getString(bad), "ab\xff");
    // getBool builds its error text from dump, which by nlohmann's default throws json::type_error
    // on invalid UTF-8.
    EXPECT_THROW((void)getBool(bad), json::type_error);
}

TEST(ParseJson, ParsesDocumentsAndTurnsEveryFailureIntoAResult)
{
    const auto parsed = parseJson(L"{\"name\": \"\u4e2d\", \"n\": [1, 2.5, true, null]}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["name"].get<std::string>(), "\xe4\xb8\xad");
    EXPECT_EQ((*parsed)["n"].size(), 4U);
    EXPECT_EQ(*getDouble((*parsed)["n"][1]), 2.5);

    const std::wstring prefix = L"Exception caught while parsing JSON: ";
    // Each entry breaks the parser in a different way: empty input, an unclosed object, a trailing
    // comma, two top-level values, a comment, a misspelled literal, an unterminated string and a
    // lone surrogate.
    const std::wstring bad[] = {
        L"",
        L"{",
        L"{\"a\": 1,}",
        L"[1] [2]",
        L"// comment\n{}",
        L"{\"a\": tru}",
        L"\"\u4e2d",
        std::wstring{L'"', static_cast<wchar_t>(0xD800), L'"'},
    };
    for (const auto& text : bad) {
        const auto failed = parseJson(text);
        ASSERT_FALSE(failed.has_value()) << failed->dump();
        EXPECT_EQ(failed.error().substr(0, prefix.size()), prefix);
        EXPECT_GT(failed.error().size(), prefix.size()) << "the parser's reason follows";
    }
}

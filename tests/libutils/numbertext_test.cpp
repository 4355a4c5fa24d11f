/*
 * Tests the locale-independent number helpers. Fixed and general formatting are checked against
 * printf in the C locale, and shortest text must read back to the same double. The reader accepts
 * only a whole trimmed number. A scope puts the point back for the current thread. The last two
 * tests install a decimal comma locale and return early when the machine cannot provide it.
 */
#include "libutils/numbertext.h"
#include "support/decimalcommalocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace Utils = Korvan::LibUtils;
using Korvan::TestSupport::DecimalCommaLocale;

namespace {

// Formats with snprintf under whatever locale is current, which is how the tests see whether a
// locale is in force; 512 bytes hold even the fixed text of the largest double.
std::string printed(const char* format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(NumberText, FixedAndGeneralTextsAreThoseOfPrintfInTheCLocale)
{
    // Rounding ties, both signs of zero, the extremes and the non-finite values.
    const double values[] = {0.0, -0.0, 1.0, 0.1, -2.5, 1234.5, 0.0000005, 0.0000015, 0.0000025, 2.675, 1e-7, 123456789.123456789,
                             1e21, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), inf,
                             -inf, notANumber, -notANumber};
    for (const double value : values) {
        SCOPED_TRACE(printed("%.17g", value));
        EXPECT_EQ(Utils::fixedText(value), printed("%f", value));
        EXPECT_EQ(Utils::fixedText(value, 2), printed("%.2f", value));
        EXPECT_EQ(Utils::fixedText(value, 0), printed("%.0f", value));
        // Seventeen significant digits are enough to read any double back unchanged, and three
        // force rounding.
        EXPECT_EQ(Utils::generalText(value, 17), printed("%.17g", value));
        EXPECT_EQ(Utils::generalText(value, 3), printed("%.3g", value));
        // Non-finite values are left out of the round trip, and NaN would never compare equal to
        // itself.
        if (std::isfinite(value)) {
            EXPECT_EQ(Utils::parseReal(Utils::shortestText(value)), value);
        }
    }
    EXPECT_EQ(Utils::fixedWideText(0.5), L"0.500000");
    EXPECT_EQ(Utils::shortestText(0.1), "0.1");
}

TEST(NumberText, OnlyAWholeNumberIsRead)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // Surrounding whitespace, one sign, exponents and bare points are accepted; commas, trailing
    // text, empty input, hex and overflowing values such as 1e999 are refused.
    const Case cases[] = {
        {"0.1", 0.1},       {"1234.5", 1234.5}, {"-2", -2.0},         {"+2.5", 2.5},    {" 7 ", 7.0},
        {"\t1e-3\n", 1e-3}, {"1E3", 1000.0},    {".5", 0.5},          {"5.", 5.0},      {"inf", inf},
        {"-inf", -inf},     {"0,1", {}},        {"1,234.5", {}},      {"0.1x", {}},     {"12 34", {}},
        {"1.2.3", {}},      {"", {}},           {"  ", {}},           {"+", {}},        {"+-1", {}},
        {"++1", {}},        {"0x10", {}},       {"1e999", {}},        {"abc", {}},      {"1e", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utils::parseReal(std::string_view(c.text)), c.value);
    }
    // NaN is read, but it is checked with isnan because it never equals itself.
    EXPECT_TRUE(std::isnan(*Utils::parseReal(std::string_view("nan"))));
    EXPECT_EQ(Utils::parseReal(std::wstring_view(L"0.25")), 0.25);
    // A trailing non-ASCII sign, or digits from another script, are refused for wide input too.
    EXPECT_EQ(Utils::parseReal(std::wstring_view(L"0.25\u00b5")), std::nullopt);
    EXPECT_EQ(Utils::parseReal(std::wstring_view(L"\u0660")), std::nullopt) << "digits of another script";
}

TEST(NumberText, ADecimalCommaLocaleChangesNothing)
{
    DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    // Once printf shows a comma, the checks below prove the helpers ignore the current locale.
    ASSERT_EQ(printed("%.1f", 0.5), "0,5") << "the locale is in force";
    EXPECT_EQ(Utils::fixedText(1234.5), "1234.500000");
    EXPECT_EQ(Utils::generalText(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(Utils::parseReal(std::string_view("0.1")), 0.1);
    EXPECT_EQ(Utils::parseReal(std::string_view("0,1")), std::nullopt);
}

TEST(NumberText, AClassicNumericScopeGivesThisThreadThePointUntilItEnds)
{
    DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    {
        // While the scope lives, printf and strtod on this thread both use the point; after it
        // ends, the comma returns.
        const Utils::ClassicNumericScope classic;
        EXPECT_EQ(printed("%.1f", 0.5), "0.5");
        EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);
    }
    EXPECT_EQ(printed("%.1f", 0.5), "0,5");
}

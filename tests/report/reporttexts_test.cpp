/*
 * Tests the report text helpers: local-time timestamps with their UTC offset, zero-trimmed decimal
 * and percent strings, and quality flag lines that map colour names to levels.
 */
#include "report/reporttexts.h"

#include "support/scopedtimezone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace Korvan::Tarnwell;

namespace {

using TimeZone = Korvan::TestSupport::ScopedTimeZone;

// formatTimestamp takes 100 ns ticks, so each case multiplies its seconds by 10,000,000.
constexpr std::int64_t ticksPerSecond = 10'000'000;

TEST(FormatTimestamp, LocalTimeWithItsOffset)
{
    // Kathmandu (+05:45) and St Johns (-03:30) check that offsets with minutes are printed in
    // full.
    const struct
    {
        const char* zone;
        std::int64_t seconds;
        std::wstring expected;
    } cases[] = {
        {"Europe/Paris", 1719835200, L"2024-07-01T14:00:00+02:00"},       // summer
        {"Europe/Paris", 1709647629, L"2024-03-05T15:07:09+01:00"},       // winter
        {"America/New_York", 1705320000, L"2024-01-15T07:00:00-05:00"},  // January
        {"UTC", 0, L"1970-01-01T00:00:00+00:00"},
        {"Asia/Kathmandu", 1705320000, L"2024-01-15T17:45:00+05:45"},
        {"America/St_Johns", 1705320000, L"2024-01-15T08:30:00-03:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Built inside the loop so each case is formatted under its own zone.
        const TimeZone zone(c.zone);
        EXPECT_EQ(formatTimestamp(c.seconds * ticksPerSecond), c.expected);
        // Fractions of a second are dropped.
        EXPECT_EQ(formatTimestamp(c.seconds * ticksPerSecond + ticksPerSecond - 1), c.expected);
    }
}

TEST(TrimTrailingZeros, OnlyAfterAPoint)
{
    // Zeros go only after a point: "100" stays, "3." and "0.000" also lose the point, and empty
    // input stays empty.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"0.500", L"0.5"}, {L"100", L"100"}, {L"12.50", L"12.5"}, {L"3.0", L"3"},
        {L"3.", L"3"},      {L"", L""},       {L"1000", L"1000"},  {L"0.000", L"0"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(trimTrailingZeros(text), expected) << std::string(text.begin(), text.end());
}

TEST(NumberText, OneDecimalTrimmed)
{
    // Expectations match rounding to one decimal then trimming, e.g. 12.54 gives "12.5" and -0.26
    // gives "-0.3".
    EXPECT_EQ(numberText(12.0), L"12");
    EXPECT_EQ(numberText(12.54), L"12.5");
    EXPECT_EQ(numberText(-0.26), L"-0.3");
    EXPECT_EQ(numberText(100.0), L"100");
}

TEST(PercentText, RoundedForDisplayWithFiveDigits)
{
    // The fraction is scaled by 100, so 0.123456 shows as "12.3 %" and 0.25 as "25 %".
    EXPECT_EQ(percentText(0.25), L"25 %");
    EXPECT_EQ(percentText(0.5), L"50 %");
    EXPECT_EQ(percentText(1.0), L"100 %");
    EXPECT_EQ(percentText(0.123456), L"12.3 %");
    EXPECT_EQ(percentText(0.0), L"0 %");
}

TEST(QualityFlagLines, NameOrderWithoutImageSharpness)
{
    // Image Sharpness is dropped; the rest come back in name order, with Green as High, Yellow as
    // Medium, Red as Low and Gray as error.
    const std::map<std::wstring, std::wstring> flags{
        {L"Separability", L"Green"}, {L"Image Sharpness", L"Red"}, {L"Droplet Count", L"Yellow"}, {L"Focus", L"Red"},
        {L"Saturation", L"Gray"}};
    const std::vector<std::pair<std::wstring, std::wstring>> expected{
        {L"Quality flag: Droplet Count", L"Medium"},
        {L"Quality flag: Focus", L"Low"},
        {L"Quality flag: Saturation", L"error"},
        {L"Quality flag: Separability", L"High"},
    };
    EXPECT_EQ(qualityFlagLines(flags), expected);
    // Lowercase "green" gives error, so colour matching is case-sensitive.
    EXPECT_EQ(pdfQualityLevelText(L"green"), L"error");
}

} // namespace

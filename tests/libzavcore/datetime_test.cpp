/*
 * Tests parseDateTime, which turns archive timestamps into milliseconds since the epoch, and the
 * local-time formatting back into text for display and for files. The fixture pins TZ to UTC and
 * restores TZ and LC_ALL after each test, since the tests change both.
 */
#include "libzavcore/datetime.h"

#include "support/requiredlocales.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace Korvan::LibZavCore;

namespace {
// 2023-05-01T00:00:00Z
constexpr std::int64_t may1st2023 = 1682899200000;
// Durations in milliseconds, the unit parseDateTime returns.
constexpr std::int64_t hour = 3600000;
constexpr std::int64_t minute = 60000;

class DateTime : public ::testing::Test
{
protected:
    // Saves the variables before changing them so that TearDown can restore them exactly,
    // unsetting any that were unset.
    void SetUp() override
    {
        m_savedTz = saved("TZ");
        m_savedLcAll = saved("LC_ALL");
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // tzset runs after the restore so that later code sees the restored zone.
    void TearDown() override
    {
        restore("TZ", m_savedTz);
        restore("LC_ALL", m_savedLcAll);
        ::tzset();
    }

private:
    static std::optional<std::string> saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> m_savedTz;
    std::optional<std::string> m_savedLcAll;
};
} // namespace

TEST_F(DateTime, ParsesArchiveTexts)
{
    // 12:34:56.789 at +0200 is 10:34:56.789 UTC. At -0130 the UTC time is 1 h 30 min later than
    // the local time, 14:04:56.789, which is base + 14 h - 30 min.
    const auto base = may1st2023 + 34 * minute + 56789;
    EXPECT_EQ(parseDateTime("2023-05-01T12:34:56.789+0200"), base + 10 * hour);
    EXPECT_EQ(parseDateTime("2023-05-01T12:34:56.789-0130"), base + 14 * hour - 30 * minute);
    EXPECT_EQ(parseDateTime("1970-01-01T00:00:00.000+0000"), 0);
    EXPECT_EQ(parseDateTime("2024-02-29T23:59:59.999+0000"), 1709251199999);
}

TEST_F(DateTime, RejectsMalformedTexts)
{
    // Rejected: an empty string, a fraction of other than three digits, "Z" in place of an offset,
    // missing milliseconds, 29 February 2023, hour 24, minute 60, a leading character, a space for
    // "T", a two-digit offset, and month 13.
    for (const std::string text : {"", "2023-05-01T12:34:56.78+0200", "2023-05-01T12:34:56.7891+0200",
                                   "2023-05-01T12:34:56.789Z", "2023-05-01T12:34:56+0200", "2023-02-29T12:34:56.789+0200",
                                   "2023-05-01T24:00:00.000+0200", "2023-05-01T12:60:00.000+0200", "x2023-05-01T12:34:56.789+0200",
                                   "2023-05-01 12:34:56.789+0200", "2023-05-01T12:34:56.789+02", "2023-13-01T12:34:56.789+0200"}) {
        const auto parsed = parseDateTime(text);
        ASSERT_FALSE(parsed.has_value()) << text;
        EXPECT_EQ(parsed.error(), L"Error date time deserialization " + std::wstring(text.begin(), text.end())) << text;
    }
}

TEST_F(DateTime, ReadsJsonStrings)
{
    EXPECT_EQ(readDateTime(nlohmann::json("2023-05-01T12:34:56.789+0200")), may1st2023 + 10 * hour + 34 * minute + 56789);
    EXPECT_EQ(readDateTime(nlohmann::json(5)).error(), L"json value is not a string: 5");
}

TEST_F(DateTime, FormatsWholeLocalSeconds)
{
    // Formatting drops the milliseconds: 1999 and 1000 show the same second, 2000 does not.
    EXPECT_EQ(formatLocalDateTime(1999), formatLocalDateTime(1000));
    EXPECT_NE(formatLocalDateTime(2000), formatLocalDateTime(1000));
    ::setenv("LC_ALL", "C", 1);
    // In the C locale the display form is MM/DD/YY HH:MM:SS, and the 999 ms are dropped.
    EXPECT_EQ(formatLocalDateTime(may1st2023 + 10 * hour + 999), "05/01/23 10:00:00");
    ::setenv("TZ", "UTC-2", 1); // two hours east of UTC in POSIX notation
    ::tzset();
    EXPECT_EQ(formatLocalDateTime(may1st2023 + 10 * hour), "05/01/23 12:00:00");
}

// Files and exports hold one form whatever the user's locale, as a Qt application has set it
// from the environment; only the display follows the locale.
TEST_F(DateTime, FilesHoldOneFormWhateverTheLocale)
{
    // Saves the process locale so that it can be put back after the loop.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"C", "de_DE.UTF-8", "fa_IR.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(name);
        ::setenv("LC_ALL", name, 1);
        // Else the process would run on in the locale before, and the case test nothing.
        if (std::setlocale(LC_ALL, "") == nullptr) {
            // A locale that is not installed is reported and its case is skipped.
            Korvan::TestSupport::reportMissingLocale(name);
            continue;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The file form is YYYY-MM-DD HH:MM:SS in local time, truncated to whole seconds: 7 min
        // plus 9999 ms shows as 10:07:09.
        EXPECT_EQ(formatLocalDateTimeForFiles(may1st2023 + 10 * hour + 7 * minute + 9999), "2023-05-01 10:07:09");
        ::setenv("TZ", "UTC-2", 1);
        ::tzset();
        // 23:00 UTC is 01:00 the next day two hours east.
        EXPECT_EQ(formatLocalDateTimeForFiles(may1st2023 + 23 * hour), "2023-05-02 01:00:00");
    }
    std::setlocale(LC_ALL, previous.c_str());
}

/*
 * Parses the archive's fixed timestamp form into UTC milliseconds and formats instants as local
 * time. There are two output forms: one follows the user's locale for display, and one is a fixed
 * ASCII form for files. parseDateTime first does a quick shape check on the last dot and the sign,
 * then hands the text to the strict field-by-field parse. Both formatters go through localTime,
 * which drops the milliseconds and gives no value when the platform conversion fails.
 */
#include "libzavcore/datetime.h"

#include "libzavcore/jsongetters.h"
#include "libzavcore/textutils.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <locale.h>
#include <optional>

namespace Korvan::LibZavCore {

namespace {

// Reads count ASCII digits starting at at. There is no value when the text is too short or any
// character is not a digit. Counts here are at most four, so the int cannot overflow.
std::optional<int> digits(const std::string& text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Exactly YYYY-MM-DDTHH:MM:SS.mmm followed by a sign and HHMM; nothing before or after.
std::optional<std::int64_t> parseStrict(const std::string& text)
{
    // That is 23 characters of date, time and milliseconds plus 5 of signed offset.
    constexpr std::size_t length = 28;
    if (text.size() != length)
        return std::nullopt;
    const auto at = [&](std::size_t i, char c) { return text[i] == c; };
    if (!at(4, '-') || !at(7, '-') || !at(10, 'T') || !at(13, ':') || !at(16, ':') || !at(19, '.'))
        return std::nullopt;
    if (!at(23, '+') && !at(23, '-'))
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    const auto millisecond = digits(text, 20, 3);
    const auto offsetHours = digits(text, 24, 2);
    const auto offsetMinutes = digits(text, 26, 2);
    if (!year || !month || !day || !hour || !minute || !second || !millisecond || !offsetHours || !offsetMinutes)
        return std::nullopt;
    // Month and day ranges are left to year_month_day::ok(), which also rejects day 30 of February
    // and day 29 in a non-leap year.
    if (*hour > 23 || *minute > 59 || *second > 59 || *offsetHours > 23 || *offsetMinutes > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok())
        return std::nullopt;
    // Days counted from the sys_days epoch, 1970-01-01. The count is negative for earlier dates.
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    std::int64_t offset = *offsetHours * 60 + *offsetMinutes;
    if (at(23, '-'))
        offset = -offset;
    // Local wall time in milliseconds. Subtracting the offset converts it to UTC: 01:30 with
    // "+0130" maps to 00:00 UTC on the same day, and "-" offsets move the other way.
    const std::int64_t milliseconds = ((days * 24 + *hour) * 60 + *minute) * 60000 + *second * 1000 + *millisecond;
    return milliseconds - offset * 60000;
}

std::optional<std::tm> localTime(std::int64_t instant)
{
    // Integer division truncates toward zero, so a negative instant with a fraction rounds toward
    // the epoch: -1500 ms becomes -1 s.
    const std::time_t seconds = static_cast<std::time_t>(instant / 1000);
    std::tm local{};
    // localtime_r fills the caller's tm instead of the C library's shared static one.
    if (::localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return local;
}

} // namespace

std::expected<std::int64_t, std::wstring> parseDateTime(const std::string& text)
{
    const auto failure = [&] {
        return std::unexpected(L"Error date time deserialization " + Text::decodeLenient(text));
    };
    if (text.empty())
        return failure();
    // Cheap precheck before the strict parse. The last '+', or failing that the last '-', must sit
    // exactly four characters after the last '.', as in ".123+0100".
    const auto dot = text.rfind('.');
    if (dot == std::string::npos)
        return failure();
    auto sign = text.rfind('+');
    if (sign == std::string::npos)
        sign = text.rfind('-');
    if (sign == std::string::npos || sign <= dot || sign - dot != 4)
        return failure();
    // Only parseStrict checks the exact length, the separators, the digits and the ranges.
    const auto instant = parseStrict(text);
    if (!instant)
        return failure();
    return *instant;
}

std::expected<std::int64_t, std::wstring> readDateTime(const nlohmann::json& value)
{
    auto text = JsonGetters::getString(value);
    if (!text)
        return std::unexpected(std::move(text.error()));
    return parseDateTime(*text);
}

std::string formatLocalDateTime(std::int64_t instant)
{
    const auto converted = localTime(instant);
    if (!converted)
        return {};
    const std::tm local = *converted;
    // The user's locale from the environment; a locale that the system does not know falls back
    // to the C locale rather than failing a display text.
    locale_t userLocale = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    const bool ownLocale = userLocale != static_cast<locale_t>(0);
    if (!ownLocale)
        userLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char buffer[256];
    // strftime_l returns 0 when the text does not fit the buffer, which gives an empty result.
    const auto written = ::strftime_l(buffer, sizeof buffer, "%x %X", &local, userLocale);
    if (userLocale != static_cast<locale_t>(0))
        ::freelocale(userLocale);
    return std::string(buffer, written);
}

std::string formatLocalDateTimeForFiles(std::int64_t instant)
{
    const auto local = localTime(instant);
    if (!local)
        return {};
    // printf's %d never takes the locale's digits, unlike strftime's %x and Qt's system locale.
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    const int written = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
                                      local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    // An encoding error or a truncated text gives an empty result rather than a partial timestamp.
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<std::size_t>(written));
}

} // namespace Korvan::LibZavCore

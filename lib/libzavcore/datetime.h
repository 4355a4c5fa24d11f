#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <string>

namespace Korvan::LibZavCore {

// "YYYY-MM-DDTHH:MM:SS.mmm+HHMM" (or -HHMM) to milliseconds since 1970-01-01T00:00:00 UTC.
// The error is "Error date time deserialization " followed by the text.
std::expected<std::int64_t, std::wstring> parseDateTime(const std::string& text);

// A JSON string holding such a text.
std::expected<std::int64_t, std::wstring> readDateTime(const nlohmann::json& value);

// The instant's whole seconds as the user's locale writes a local date and time ("%x %X"), for
// display only: its digits and order follow the locale.
// An instant that the platform cannot convert gives an empty text.
std::string formatLocalDateTime(std::int64_t instant);

// The instant's whole seconds as a local "YYYY-MM-DD HH:MM:SS" in ASCII digits whatever the
// locale: the one form that experiment files and exports hold.
// An instant that the platform cannot convert gives an empty text.
std::string formatLocalDateTimeForFiles(std::int64_t instant);

} // namespace Korvan::LibZavCore

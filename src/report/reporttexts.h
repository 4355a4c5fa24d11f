#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Texts the report's frame and sections share. User texts are translated in the context
// "PdfReport".
namespace Korvan::Tarnwell {

// Local date and time of a count of 100-ns ticks since 1970-01-01 00:00:00 UTC, cut to whole
// seconds, with the local offset from UTC: "2024-03-05T14:07:09+01:00".
std::wstring formatTimestamp(std::int64_t ticks);

// The current system time in those ticks.
std::int64_t currentTicks();

// Without a point the text is unchanged; else zeros at the end go, then a point left last.
std::wstring trimTrailingZeros(std::wstring text);

// One decimal, trimmed: 12.0 gives "12".
std::wstring numberText(double x);

// x x 100 rounded for display, 5 significant digits, trimmed, and " %": 0.25 gives "25 %".
std::wstring percentText(double fraction);

// "Green" "High", "Yellow" "Medium", "Red" "Low", anything else "error".
std::wstring pdfQualityLevelText(const std::wstring& colour);

// ("Quality flag: <name>", level text) for each flag in name order, "Image Sharpness" left out.
std::vector<std::pair<std::wstring, std::wstring>> qualityFlagLines(const std::map<std::wstring, std::wstring>& flags);

} // namespace Korvan::Tarnwell

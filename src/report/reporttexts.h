#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Texts the report's frame and sections share. User texts are translated in the context
// "PdfReport".
namespace Korvan::Tarnwell {

// The text translated in the context "PdfReport".
std::wstring reportText(const char* text);

// Local date and time of a count of 100-ns ticks since 1970-01-01 00:00:00 UTC, cut to whole
// seconds, with the local offset from UTC: "2024-03-05T14:07:09+01:00".
std::wstring formatTimestamp(std::int64_t ticks);

// The current system time in those ticks.
std::int64_t currentTicks();

// Without a point the text is unchanged; else zeros at the end go, then a point left last.
std::wstring trimTrailingZeros(std::wstring text);

// Fixed notation with that many decimals, "." whatever the locale, then trimmed: (2.5, 5) "2.5",
// (12, 5) "12", (1e-6, 5) "0" (never "-0").
std::wstring formatFixed(double value, int decimals);

// Empty for no value, else formatFixed(value, 5) and " cp/μL".
std::wstring formatOptionalConcentration(std::optional<double> concentration);

// The value rounded for display, fixed and trimmed, and " cp/μL": 12345.67 "12345 cp/μL".
std::wstring formatConcentration(double value);

// 100 x fraction rounded for display, fixed and trimmed, and " %": 0.5 "50 %".
std::wstring formatPercent(double fraction);

// Like formatPercent, rounded for small quantities.
std::wstring formatSmallPercent(double fraction);

// "+05:45", "-00:30", "+00:00".
std::wstring formatUtcOffset(std::chrono::microseconds offset);

// The family for a text of the report: "Arial" when Arial (or the font the system serves for it)
// draws the whole text, else a family that does. Needs a QGuiApplication.
std::wstring fontFamilyForText(const std::wstring& text);

// One decimal, trimmed: 12.0 gives "12".
std::wstring numberText(double x);

// The same as formatPercent: 0.25 gives "25 %".
std::wstring percentText(double fraction);

// "Green" "High", "Yellow" "Medium", "Red" "Low", anything else "error".
std::wstring pdfQualityLevelText(const std::wstring& colour);

// ("Quality flag: <name>", level text) for each flag in name order, "Image Sharpness" left out.
std::vector<std::pair<std::wstring, std::wstring>> qualityFlagLines(const std::map<std::wstring, std::wstring>& flags);

} // namespace Korvan::Tarnwell

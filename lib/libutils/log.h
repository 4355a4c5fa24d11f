#pragma once

#include <string>

namespace Korvan::LibUtils {

// Severities of the one process-wide logger; a value outside 0..5 is written as its number.
enum class Severity : int { trace = 0, debug = 1, info = 2, warning = 3, error = 4, fatal = 5 };

// Writes one record; usable from any thread, also before the sinks exist.
void log(const std::wstring& message, Severity severity);

// Adds the file sink (info and above, under <baseFolder>/logs) and then the console sink.
// Called once at start-up. A log folder that cannot be written never ends the process.
void setUpLogSinks(const std::wstring& baseFolder, const std::wstring& applicationName);
void initFileLogging(const std::wstring& baseFolder, const std::wstring& applicationName);
void initConsoleLogging();

} // namespace Korvan::LibUtils

#pragma once

#include <string>

namespace Korvan::LibUtils {

// Severities of the one process-wide logger; a value outside 0..5 is written as its number.
enum class Severity : int { trace = 0, debug = 1, info = 2, warning = 3, error = 4, fatal = 5 };

// Writes one record; usable from any thread, also before the sinks exist. Never throws because of
// a sink: a log file that cannot be written is reported on the standard error stream, once for
// each set-up of the file sink.
void log(const std::wstring& message, Severity severity);

// Adds the file sink (info and above, under <baseFolder>/logs) and then the console sink.
// Called once at start-up. A log folder that cannot be written never ends the process: the
// application runs on without log files and says so on the console.
void setUpLogSinks(const std::wstring& baseFolder, const std::wstring& applicationName);
// Each replaces the sink of its kind that an earlier call added.
void initFileLogging(const std::wstring& baseFolder, const std::wstring& applicationName);
// Writes to the standard output as UTF-8 (a wide console stream cannot show non-ASCII text under
// the default C locale of a Linux process).
void initConsoleLogging();

// Closes the current log file and starts the next one, as every midnight does.
void rotateLogFile();
// Removes the sinks added above, closing the log file; records then go nowhere until sinks are
// added again.
void removeLogSinks();

} // namespace Korvan::LibUtils

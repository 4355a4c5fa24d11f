#include "libutils/log.h"

#include "libutils/textconversion.h"

#include <iostream>
#include <mutex>

// Interim console-only logger; the rotating file sink replaces it.
namespace Korvan::LibUtils {

void log(const std::wstring& message, Severity severity)
{
    static std::mutex mutex;
    std::string text;
    try {
        text = toUtf8(message);
    } catch (const std::range_error&) {
        text = "<invalid text>";
    }
    std::lock_guard lock(mutex);
    std::clog << "[" << static_cast<int>(severity) << "] - " << text << '\n';
}

void setUpLogSinks(const std::wstring&, const std::wstring&) {}
void initFileLogging(const std::wstring&, const std::wstring&) {}
void initConsoleLogging() {}

} // namespace Korvan::LibUtils

#pragma once

#include <string>

namespace Korvan::LibUtils {

// Wide text is UTF-32 on this platform. Both conversions reject what is not valid text (a
// malformed or overlong UTF-8 sequence, a surrogate code point, a value above U+10FFFF) by
// throwing std::range_error("bad conversion").
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// For text that must get through whatever it holds (log lines, file names from the disk in
// messages): what is not valid is written as '?' (toUtf8Lossy) or U+FFFD (fromUtf8Lossy).
std::string toUtf8Lossy(const std::wstring& text);
std::wstring fromUtf8Lossy(const std::string& text);

} // namespace Korvan::LibUtils

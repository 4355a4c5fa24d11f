#pragma once

#include <string>

namespace Korvan::LibUtils {

// Wide text is UTF-32 on this platform. Both conversions reject what is not valid text (a
// malformed or overlong UTF-8 sequence, a surrogate code point, a value above U+10FFFF) by
// throwing std::range_error("bad conversion").
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

} // namespace Korvan::LibUtils

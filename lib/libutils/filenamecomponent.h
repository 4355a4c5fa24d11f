#pragma once

#include <string>

namespace Korvan::LibUtils {

// A name taken from file content or from the user, made fit to be one component of a file path
// or of an archive entry name: folder separators, the characters Windows refuses in file names
// (: * ? " < > |) and control characters become "_", blanks and dots at either end go, and the
// result is cut to 255 characters. Empty when nothing usable remains ("", ".", "..", blanks):
// the caller refuses such a name.
std::wstring fileNameComponent(const std::wstring& name);

} // namespace Korvan::LibUtils

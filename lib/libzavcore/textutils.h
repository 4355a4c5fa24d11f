#pragma once

#include <optional>
#include <string>

// Text helpers shared inside this library. Nothing read from an archive may throw on its way to
// the caller, so every conversion here reports bad text as a value.
namespace Korvan::LibZavCore::Text {

// UTF-8 to wide text, or nothing when the bytes are not valid UTF-8.
std::optional<std::wstring> decodeUtf8(const std::string& utf8);

// Wide text to UTF-8, or nothing when the text holds no valid characters (a surrogate, for one).
std::optional<std::string> encodeUtf8(const std::wstring& wide);

// For messages of third-party libraries: decodes UTF-8, replacing what is not valid by U+FFFD.
std::wstring decodeLenient(const std::string& utf8);

// The last component of an entry name (the text after its last "/" or "\"). Every name that
// this library takes from an archive and hands on as a file name goes through here, so that it
// never carries a folder part.
std::wstring entryBaseName(const std::wstring& entryName);

// Decimal text of an integer, independent of the locale.
template <typename Integer>
std::wstring decimal(Integer value)
{
    const auto narrow = std::to_string(value);
    return std::wstring(narrow.begin(), narrow.end());
}

} // namespace Korvan::LibZavCore::Text

/*
 * Wraps the LibUtils conversions so that a range_error becomes an empty optional, and cuts the
 * folder part off entry names.
 */
#include "libzavcore/textutils.h"

#include "libutils/textconversion.h"

#include <stdexcept>

namespace Korvan::LibZavCore::Text {

std::optional<std::wstring> decodeUtf8(const std::string& utf8)
{
    try {
        return Korvan::LibUtils::fromUtf8(utf8);
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> encodeUtf8(const std::wstring& wide)
{
    try {
        return Korvan::LibUtils::toUtf8(wide);
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

std::wstring decodeLenient(const std::string& utf8)
{
    return Korvan::LibUtils::fromUtf8Lossy(utf8);
}

std::wstring entryBaseName(const std::wstring& entryName)
{
    const auto cut = entryName.find_last_of(L"/\\");
    // Both separators count: "a/b\c.xml" gives "c.xml", a name without a separator comes back
    // whole, and a trailing separator gives an empty name.
    return cut == std::wstring::npos ? entryName : entryName.substr(cut + 1);
}

} // namespace Korvan::LibZavCore::Text

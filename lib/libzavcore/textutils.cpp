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
    if (auto decoded = decodeUtf8(utf8))
        return std::move(*decoded);
    // Decode byte run by byte run: keep ASCII, replace every other byte that does not start a
    // valid sequence.
    std::wstring out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length != 0 && i + length <= utf8.size()) {
            if (auto piece = decodeUtf8(utf8.substr(i, length))) {
                out += *piece;
                i += length;
                continue;
            }
        }
        out += L'\uFFFD';
        ++i;
    }
    return out;
}

std::wstring entryBaseName(const std::wstring& entryName)
{
    const auto cut = entryName.find_last_of(L"/\\");
    return cut == std::wstring::npos ? entryName : entryName.substr(cut + 1);
}

} // namespace Korvan::LibZavCore::Text

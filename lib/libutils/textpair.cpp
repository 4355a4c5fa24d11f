/*
 * Holds a named text and writes it unformatted through the stream buffer, flagging a short write
 * as a failure.
 */
#include "libutils/textpair.h"

#include <utility>

namespace Korvan::LibUtils {

TextPair::TextPair(std::wstring fileName, std::wstring content)
    : name(std::move(fileName))
    , text(std::move(content))
{
}

void TextPair::writeText(std::wostream& stream) const
{
    auto* buffer = stream.rdbuf();
    const auto size = static_cast<std::streamsize>(text.size());
    if (buffer == nullptr || buffer->sputn(text.data(), size) != size)
        stream.setstate(std::ios::badbit);
}

} // namespace Korvan::LibUtils

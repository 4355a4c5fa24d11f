#pragma once

#include <ostream>
#include <string>

namespace Korvan::LibUtils {

// A file name and that file's whole content.
struct TextPair
{
    TextPair(std::wstring fileName, std::wstring content);

    // Writes the content, without the name, straight into the stream's buffer: the stream's width
    // and fill do not apply. A buffer that takes less sets the stream's bad bit.
    void writeText(std::wostream& stream) const;

    bool operator==(const TextPair&) const = default;

    std::wstring name;
    std::wstring text;
};

} // namespace Korvan::LibUtils

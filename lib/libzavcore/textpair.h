#pragma once

#include <string>
#include <utility>

namespace Korvan::LibZavCore {

// STAND-IN for Korvan::LibUtils::TextPair (a file name and that file's whole text), which had not
// landed when this library was written; once it has, this becomes
// `using TextPair = Korvan::LibUtils::TextPair;`.
struct TextPair
{
    TextPair(std::wstring fileName, std::wstring content)
        : name(std::move(fileName))
        , text(std::move(content))
    {
    }

    bool operator==(const TextPair&) const = default;

    std::wstring name;
    std::wstring text;
};

} // namespace Korvan::LibZavCore

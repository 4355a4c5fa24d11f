/*
 * Works on a copy in a fixed order: it replaces characters, cuts the text to 255 characters, then
 * trims. Because trimming comes last, the result can be shorter than 255 characters.
 */
#include "libutils/filenamecomponent.h"

#include <cstddef>
#include <string_view>

namespace Korvan::LibUtils {

namespace {

constexpr std::size_t maximumLength = 255;
constexpr std::wstring_view refused = L"/\\:*?\"<>|";

bool isControl(wchar_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

} // namespace

std::wstring fileNameComponent(const std::wstring& name)
{
    std::wstring component;
    component.reserve(name.size());
    for (const wchar_t c : name)
        component.push_back(isControl(c) || refused.find(c) != std::wstring_view::npos ? L'_' : c);
    if (component.size() > maximumLength)
        component.resize(maximumLength);

    const auto trimmed = [](wchar_t c) { return c == L' ' || c == L'.'; };
    std::size_t first = 0;
    while (first < component.size() && trimmed(component[first]))
        ++first;
    std::size_t last = component.size();
    // Stopping at first keeps the range from going negative: for "..", first reaches 2, last stays
    // 2, and substr(2, 0) is empty.
    while (last > first && trimmed(component[last - 1]))
        --last;
    return component.substr(first, last - first);
}

} // namespace Korvan::LibUtils

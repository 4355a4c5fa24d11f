#pragma once

#include <cstdint>
#include <string_view>

namespace Korvan::LibHttpCore {

// The request methods. The numbers are the indices of their name texts.
enum class Method : std::uint8_t {
    Get = 0,
    Post = 1,
    Put = 2,
    Del = 3, // sent as DELETE
    Head = 4,
    Options = 5,
    Patch = 6,
};

// The enumerator's spelling ("Get", "Post", ..., "Del", ...); empty for a value beyond the table.
std::string_view methodName(Method method);

} // namespace Korvan::LibHttpCore

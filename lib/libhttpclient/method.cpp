/*
 * Maps a Method to its enumerator's spelling by using the enum's value as an index into a fixed
 * table.
 */
#include "libhttpclient/method.h"

#include <array>

namespace Korvan::LibHttpCore {

std::string_view methodName(Method method)
{
    static constexpr std::array<std::string_view, 7> names{"Get", "Post", "Put", "Del", "Head", "Options", "Patch"};
    const auto index = static_cast<std::size_t>(method);
    // A value past the last entry yields an empty view.
    return index < names.size() ? names[index] : std::string_view{};
}

} // namespace Korvan::LibHttpCore

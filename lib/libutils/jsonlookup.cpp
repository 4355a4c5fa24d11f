/*
 * Looks up an object member as an optional copy, and turns an absent result into an Expected
 * carrying the caller's error text.
 */
#include "libutils/jsonlookup.h"

namespace Korvan::LibUtils {

std::optional<nlohmann::json> findJsonValue(const nlohmann::json& value, const std::string& key)
{
    if (!value.is_object())
        return std::nullopt;
    const auto found = value.find(key);
    if (found == value.end())
        return std::nullopt;
    // The member is copied, so the result stays valid after the source document changes.
    return *found;
}

Expected<nlohmann::json, std::wstring> toExpected(std::optional<nlohmann::json>&& value, std::wstring&& error)
{
    if (value.has_value())
        return std::move(*value);
    return unexpected(std::move(error));
}

} // namespace Korvan::LibUtils

#pragma once

#include "libutils/expected.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Korvan::LibUtils {

// A copy of the member `key` when `value` is an object that has it; nothing otherwise (also for
// values that are not objects).
std::optional<nlohmann::json> findJsonValue(const nlohmann::json& value, const std::string& key);

// The looked-up value, or the given error text when there is none.
Expected<nlohmann::json, std::wstring> toExpected(std::optional<nlohmann::json>&& value, std::wstring&& error);

} // namespace Korvan::LibUtils

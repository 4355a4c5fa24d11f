#pragma once

#include "libutils/expected.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Korvan::LibUtils {

// Typed reads of one JSON value. A value of another kind gives "json value is not a <kind>: "
// followed by the value's compact JSON text (a string with its quotes, null as null).
Expected<double, std::wstring> getDouble(const nlohmann::json& value);       // any number
Expected<std::int64_t, std::wstring> getInteger(const nlohmann::json& value); // integers only; above INT64_MAX wraps
Expected<std::string, std::wstring> getString(const nlohmann::json& value);   // the UTF-8 bytes
Expected<std::wstring, std::wstring> getWString(const nlohmann::json& value); // throws std::range_error on invalid UTF-8
Expected<bool, std::wstring> getBool(const nlohmann::json& value);

// Parses one whole JSON document (no comments). Never throws for malformed input: the failure is
// "Exception caught while parsing JSON: " followed by the parser's message, or by "the document
// nests deeper than 64 levels" (nestingdepth.h).
Expected<nlohmann::json, std::wstring> parseJson(const std::wstring& text);

} // namespace Korvan::LibUtils

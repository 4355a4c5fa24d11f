#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <string>

// Typed getters of one JSON value, each giving the value or a wide failure text.
//
// STAND-IN: getString, getWString, getDouble, getInteger and getBool have the names, results and
// texts of the libutils JSON getters, which had not landed when this library was written.
// Once they have, these five become using-declarations of the libutils ones.
namespace Korvan::LibZavCore::JsonGetters {

using Message = std::wstring;
template <typename T>
using Got = std::expected<T, Message>;

// The value as compact JSON text (UTF-8 kept, a string with its quotes), decoded to wide text.
std::wstring jsonText(const nlohmann::json& value);

Got<std::string> getString(const nlohmann::json& value);
Got<std::wstring> getWString(const nlohmann::json& value);
Got<double> getDouble(const nlohmann::json& value);
Got<std::int64_t> getInteger(const nlohmann::json& value);
Got<bool> getBool(const nlohmann::json& value);

// Only a non-negative integer literal: "json value is not an unsigned number: " otherwise.
Got<std::uint64_t> getUnsigned(const nlohmann::json& value);

} // namespace Korvan::LibZavCore::JsonGetters

#pragma once

#include "libutils/json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <string>

// Typed getters of one JSON value, each giving the value or a wide failure text. The generic ones
// are the utility library's; what archives need beyond them lives here.
namespace Korvan::LibZavCore::JsonGetters {

using Message = std::wstring;
template <typename T>
using Got = std::expected<T, Message>;

using LibUtils::getBool;
using LibUtils::getDouble;
using LibUtils::getInteger;
using LibUtils::getString;
using LibUtils::parseJson;

// The value as compact JSON text (UTF-8 kept, a string with its quotes), decoded to wide text.
std::wstring jsonText(const nlohmann::json& value);

// Like the utility getter, but text that is not valid UTF-8 is decoded leniently: an archive's
// content must give a result, never an exception.
Got<std::wstring> getWString(const nlohmann::json& value);

// Only a non-negative integer literal: "json value is not an unsigned number: " otherwise.
Got<std::uint64_t> getUnsigned(const nlohmann::json& value);

} // namespace Korvan::LibZavCore::JsonGetters

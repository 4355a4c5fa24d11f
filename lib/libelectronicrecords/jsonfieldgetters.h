#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace Korvan::LibElectronicRecords {

// Typed reads of one member of a JSON object answered by the data service. A failure reads
// "Error when getting field <key>: " followed by "Unable to find <key>" (no such member, or no
// object at all) or "json value is not a <kind>: <compact JSON>".

std::expected<std::string, std::wstring> getStringField(const nlohmann::json& object, const std::string& key);

// A JSON integer, unsigned integer or floating value, a fraction truncated toward zero. A value
// below 0 or above maximum is refused ("value out of range: <compact JSON>").
std::expected<std::uint64_t, std::wstring> getUnsignedField(const nlohmann::json& object, const std::string& key, std::uint64_t maximum);

// An array of strings, or one string taken as a list of one. Every element that is no string gives
// its own message; they are joined with " && ", each once, in element order.
std::expected<std::vector<std::string>, std::wstring> getStringListField(const nlohmann::json& object, const std::string& key);

} // namespace Korvan::LibElectronicRecords

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <string>

namespace Korvan::LibZavCore::IO {

enum class ChamberStatus : std::int32_t { WaitingForScan = 0, Error = 1, Scanned = 2, Analyzed = 3 };

enum class Flag : std::int32_t { Green = 0, Yellow = 1, Red = 2 };

// One entry of a chamber's quality flag list.
struct FlagItem
{
    std::wstring name;
    std::wstring value;
    Flag color = Flag::Green;
    bool operator==(const FlagItem&) const = default;
};

std::expected<Flag, std::wstring> readFlag(const nlohmann::json& value);
std::expected<ChamberStatus, std::wstring> readChamberStatus(const nlohmann::json& value);
// An object with "name", "value" and "color".
std::expected<FlagItem, std::wstring> readQualityFlag(const nlohmann::json& value);

} // namespace Korvan::LibZavCore::IO

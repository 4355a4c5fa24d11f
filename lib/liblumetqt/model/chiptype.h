#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Korvan::LibLumet {

// The chip model of an experiment; always held as an optional value, absent when unknown.
enum class ChipType : std::int32_t
{
    Lumbra = 0,
    Tirso = 1,
    Vasko = 2,
};

// "lumbra", "tirso", "vasko", or "N/A" when absent. An unknown value prints as "lumbra".
std::wstring chipTypeName(std::optional<ChipType> chipType);

// Exact and case-sensitive: "N/A" is absent, "tirso" Tirso, "Pelno", "pelno" and "vasko"
// Vasko, any other text Lumbra.
std::optional<ChipType> chipTypeFromName(const std::wstring& name);

} // namespace Korvan::LibLumet

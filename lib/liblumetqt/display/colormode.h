#pragma once

namespace Korvan::LibLumetQt {

// How a dot plot colours its droplets, as the plot pages' colour-mode buttons choose it.
using ColorMode = int;

namespace ColorModes {
// Eight colours, one per zone.
inline constexpr ColorMode Full = 0;
// Four colours by the positivity of the plotted channels.
inline constexpr ColorMode Duplex = 1;
// Two colours.
inline constexpr ColorMode Simplex = 2;
// The selected population against everything else.
inline constexpr ColorMode PopulationSelection = 4;
} // namespace ColorModes

} // namespace Korvan::LibLumetQt

#pragma once

#include "liblumetqt/zoning/population.h"

#include <cstddef>
#include <vector>

namespace Korvan::TestSupport {

// A population named "p" in red with these zones and, when specific, its own negative zones.
LibLumetQt::Population::Population withZones(std::vector<std::size_t> zones, std::vector<std::size_t> negatives = {},
                                             bool specific = false);

} // namespace Korvan::TestSupport

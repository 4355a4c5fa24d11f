#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt {

// The (x, y) channels of the three 2D plots of a page, from the channel ids c0, c1, ... in the
// given order: 3 ids give (c0,c1), (c2,c1), (c0,c2); 4 give (c0,c1), (c2,c1), (c3,c1); 5 give
// (c0,c1), (c2,c4), (c3,c1); 6 or more (c0,c5), (c2,c4), (c3,c1). Contract: at least 3 ids.
std::vector<std::pair<std::uint64_t, std::uint64_t>> channelPairsFor2dPlots(const std::vector<std::uint64_t>& channels);

// The value rounded to the nearest whole number; throws gsl::narrowing_error when that does not
// fit an unsigned 64-bit integer (negative values, NaN, infinities, too large).
std::uint64_t roundNarrowToSize(double value);

} // namespace Korvan::LibLumetQt

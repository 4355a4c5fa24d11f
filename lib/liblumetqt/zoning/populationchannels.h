#pragma once

#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/zoning.h"

#include <cstddef>
#include <set>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// The channels that define a population: under thresholds the channels its zones fix when they
// are exactly the zones of that pattern, under polygons the channels of its zones' slots;
// every channel of the zoning otherwise. A zone index at or beyond the zoning's zone count throws
// std::out_of_range.
std::set<std::size_t> populationChannels(const Zoning& zoning, const Population::Population& population);

// Every zone index below 2^channelCount whose bit channelPosition is set, ascending.
std::vector<std::size_t> zonesPositiveInChannel(std::size_t channelCount, std::size_t channelPosition);

} // namespace Korvan::LibLumetQt::Zoning

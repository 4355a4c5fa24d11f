/*
 * Finds the channels that define a population, so that callers can tell which channels its zones
 * depend on. Polygon zonings collect the x and y channels of each listed zone. Threshold zonings
 * keep the channels whose range is the same in every listed zone, and only when the zones are
 * exactly the full set for that fixed pattern. Every other case falls back to all channels of the
 * zoning.
 */
#include "liblumetqt/zoning/populationchannels.h"

#include "liblumetqt/zoning/poweroftwo.h"

#include <gsl/narrow>

#include <cmath>

namespace Korvan::LibLumetQt::Zoning {

namespace {

std::set<std::size_t> allChannels(const Zoning& zoning)
{
    const auto ids = channels(zoning);
    return {ids.begin(), ids.end()};
}

std::set<std::size_t> polygonPopulationChannels(const Polygons& polygons, const Population::Population& population)
{
    // Negative zones count only when the population names them specifically. With nothing listed,
    // every polygon channel is returned.
    std::vector<std::size_t> listed = population.zones;
    if (population.specificNegativeZones)
        listed.insert(listed.end(), population.negativeZones.begin(), population.negativeZones.end());
    if (listed.empty())
        return {polygons.channels().begin(), polygons.channels().end()};

    Population::requireZonesBelow(listed, polygons.zoneCount());
    std::set<std::size_t> result;
    for (const std::size_t zone : listed) {
        // Each zone adds at most two channels, and the set drops repeats, so zones sharing axes
        // add nothing new.
        const auto [x, y] = polygons.zoneChannels(zone); // an emptied slot still names its channels
        result.insert(x);
        result.insert(y);
    }
    return result;
}

std::set<std::size_t> thresholdPopulationChannels(const Zoning& zoning, const PosNegThreshold& thresholds,
                                                  const Population::Population& population)
{
    // With no chamber there is no box to compare, so these cases give every channel.
    if (thresholds.chamberCount() == 0 || population.zones.empty() || population.specificNegativeZones)
        return allChannels(zoning);
    Population::requireZonesBelow(population.zones, thresholds.zoneCount());

    const LibLumet::Index firstChamber(0);
    // Only chamber 0 is used. Every zone's box there is built from the same thresholds, so
    // matching ranges mean matching positive/negative states.
    const auto firstBox = shapeRanges(*thresholds.zoneBox(population.zones.front(), firstChamber));
    std::set<std::size_t> candidates;
    for (const auto& entry : firstBox)
        candidates.insert(entry.first);
    for (std::size_t i = 1; i < population.zones.size(); ++i) {
        const auto box = shapeRanges(*thresholds.zoneBox(population.zones[i], firstChamber));
        for (auto it = candidates.begin(); it != candidates.end();) {
            // A channel survives only while each further zone's range equals the first zone's.
            // Erasing returns the next iterator, so the loop skips increments after an erase.
            it = box.at(*it) == firstBox.at(*it) ? std::next(it) : candidates.erase(it);
        }
    }
    if (candidates.empty())
        return allChannels(zoning);

    // Fixing k of n channels leaves exactly 2^n / 2^k zones; any other count is not that pattern.
    const double zonesOfPattern = std::pow(2.0, static_cast<double>(thresholds.channels().size()))
        / std::pow(2.0, static_cast<double>(candidates.size()));
    // Example with 3 channels and zones {1, 3}: bit 0 is set and bit 2 is clear in both, so 2
    // channels are candidates. 8 / 4 = 2 matches the zone count, and those 2 channels are
    // returned.
    if (gsl::narrow<std::size_t>(zonesOfPattern) != population.zones.size())
        return allChannels(zoning);
    return candidates;
}

} // namespace

std::set<std::size_t> populationChannels(const Zoning& zoning, const Population::Population& population)
{
    if (const auto* polygons = polygonZoning(zoning))
        return polygonPopulationChannels(*polygons, population);
    return thresholdPopulationChannels(zoning, std::get<PosNegThreshold>(zoning), population);
}

std::vector<std::size_t> zonesPositiveInChannel(std::size_t channelCount, std::size_t channelPosition)
{
    // Example: channelCount 2 and channelPosition 1 give count 4 and bit 2, so zones 2 and 3 are
    // returned.
    const std::size_t count = exactPowerOfTwo(channelCount);
    const std::size_t bit = exactPowerOfTwo(channelPosition);
    std::vector<std::size_t> zones;
    for (std::size_t zone = 0; zone < count; ++zone) {
        if ((zone & bit) != 0)
            zones.push_back(zone);
    }
    return zones;
}

} // namespace Korvan::LibLumetQt::Zoning

#include "liblumetqt/zoning/zonelistcounts.h"

#include <algorithm>

namespace Korvan::LibLumetQt::Zoning {

namespace {

bool holdsAny(const LibLumet::ZoneContainer_t& list, const std::vector<std::size_t>& zones)
{
    return std::any_of(zones.begin(), zones.end(),
                       [&](std::size_t zone) { return std::find(list.begin(), list.end(), zone) != list.end(); });
}

} // namespace

void ZoneListCounts::add(const LibLumet::ZoneContainer_t& zones)
{
    addList(zones);
}


std::size_t ZoneListCounts::countInZone(std::size_t zone) const
{
    return countInAny({zone});
}

std::size_t ZoneListCounts::countInAny(const std::vector<std::size_t>& zones) const
{
    return countInAnyButNone(zones, {});
}

std::size_t ZoneListCounts::countInAnyButNone(const std::vector<std::size_t>& anyOf, const std::vector<std::size_t>& noneOf) const
{
    std::size_t count = 0;
    for (const auto& [list, droplets] : m_byZoneList) {
        if (holdsAny(list, anyOf) && !holdsAny(list, noneOf))
            count += droplets;
    }
    return count;
}

PopulationCounts countPopulation(const ZoneListCounts& counts, const Population::Population& population, std::size_t zoneCount)
{
    Population::requireZonesBelow(population.zones, zoneCount);
    PopulationCounts result;
    result.positives = counts.countInAny(population.zones);
    if (population.specificNegativeZones) {
        Population::requireZonesBelow(population.negativeZones, zoneCount);
        result.negatives = counts.countInAnyButNone(population.negativeZones, population.zones);
    } else {
        result.negatives = counts.dropletCount() - result.positives;
    }
    return result;
}

} // namespace Korvan::LibLumetQt::Zoning

#include "liblumetqt/zoning/zonelistcounts.h"

#include <algorithm>
#include <array>

namespace Korvan::LibLumetQt::Zoning {

namespace {

// Membership of zone indices, looked up once per zone of a list instead of a search of the list
// per zone: a population under thresholds names half of a hundred or more zones.
std::vector<bool> membersOf(const std::vector<std::size_t>& zones)
{
    std::vector<bool> members;
    for (const auto zone : zones) {
        if (zone >= members.size())
            members.resize(zone + 1, false);
        members[zone] = true;
    }
    return members;
}

bool holdsAny(const LibLumet::ZoneContainer_t& list, const std::vector<bool>& members)
{
    return std::any_of(list.begin(), list.end(), [&](std::size_t zone) { return zone < members.size() && members[zone]; });
}

} // namespace

ZoneListCounts ZoneListCounts::of(const LibLumet::ZonedDropletColumns& zonedDroplets)
{
    // Under thresholds every list is one zone of at most 2^7, and without a zoning every list is
    // empty: such lists are tallied in an array and enter the map once each, instead of one
    // search of the map per droplet (which took as long as classifying the droplet).
    constexpr std::size_t tallied = 1024;
    std::array<std::size_t, tallied> single{};
    std::size_t empty = 0;
    ZoneListCounts counts;
    const auto& lists = zonedDroplets.zones();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The lists are read once, far from the cache: asked for ahead, they arrive meanwhile.
        if (i % 4 == 0 && i + 64 < lists.size())
            __builtin_prefetch(lists.data() + i + 64);
        const auto& zones = lists[i];
        if (zones.empty())
            ++empty;
        else if (zones.size() == 1 && zones.front() < tallied)
            ++single[zones.front()];
        else
            counts.add(zones);
    }
    if (empty != 0) {
        counts.m_byZoneList[{}] += empty;
        counts.m_dropletCount += empty;
    }
    for (std::size_t zone = 0; zone < tallied; ++zone) {
        if (single[zone] != 0) {
            counts.m_byZoneList[LibLumet::ZoneContainer_t{zone}] += single[zone];
            counts.m_dropletCount += single[zone];
        }
    }
    return counts;
}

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
    const auto any = membersOf(anyOf);
    const auto none = membersOf(noneOf);
    std::size_t count = 0;
    for (const auto& [list, droplets] : m_byZoneList) {
        if (holdsAny(list, any) && !holdsAny(list, none))
            count += droplets;
    }
    return count;
}

std::vector<std::size_t> ZoneListCounts::countsInZones(std::size_t zoneCount) const
{
    std::vector<std::size_t> counts(zoneCount, 0);
    for (const auto& [list, droplets] : m_byZoneList) {
        for (auto zone = list.begin(); zone != list.end(); ++zone) {
            // A zone listed twice holds the droplets once.
            if (*zone < zoneCount && std::find(list.begin(), zone, *zone) == zone)
                counts[*zone] += droplets;
        }
    }
    return counts;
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

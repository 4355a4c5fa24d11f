#pragma once

#include "liblumetqt/model/zoneddropletcolumns.h"
#include "liblumetqt/zoning/population.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <map>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// Droplets of one chamber counted by their whole zone list. Polygon zones may overlap, so a
// population's droplets are the union of its zones and cannot be a sum of per-zone counts: a
// droplet in two of its zones would count twice, and "all droplets minus positives" could then
// wrap below zero. Counting per distinct zone list keeps one walk over the droplets and gives
// exact unions afterwards.
class ZoneListCounts
{
public:
    ZoneListCounts() = default;
    template <typename Range>
    static ZoneListCounts of(const Range& zonedDroplets)
    {
        ZoneListCounts counts;
        for (const LibLumet::DropletWithZones& droplet : zonedDroplets)
            counts.add(droplet.zones);
        return counts;
    }
    // A chamber's buffer: its zone lists alone are read.
    static ZoneListCounts of(const LibLumet::ZonedDropletColumns& zonedDroplets);

    // One droplet with this zone list.
    void add(const LibLumet::ZoneContainer_t& zones);
    // A buffered droplet's inline list (a template, so that a braced list means a vector).
    template <typename List>
        requires std::same_as<List, LibLumet::DropletZoneList>
    void add(const List& zones)
    {
        addList(zones);
    }

    std::size_t dropletCount() const { return m_dropletCount; }
    // Droplets whose list holds the zone.
    std::size_t countInZone(std::size_t zone) const;
    // countInZone of every zone below zoneCount, from one pass over the lists.
    std::vector<std::size_t> countsInZones(std::size_t zoneCount) const;
    // Droplets whose list holds at least one of the zones (each droplet once).
    std::size_t countInAny(const std::vector<std::size_t>& zones) const;
    // Droplets whose list holds one of anyOf and none of noneOf.
    std::size_t countInAnyButNone(const std::vector<std::size_t>& anyOf, const std::vector<std::size_t>& noneOf) const;

private:
    // Orders zone lists of either representation alike, so that a droplet's inline list finds its
    // entry without being copied into a vector.
    struct ListLess
    {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
        }
    };
    template <typename List>
    void addList(const List& zones)
    {
        const auto found = m_byZoneList.lower_bound(zones);
        if (found == m_byZoneList.end() || ListLess{}(zones, found->first))
            m_byZoneList.emplace_hint(found, LibLumet::ZoneContainer_t(zones.begin(), zones.end()), 1);
        else
            ++found->second;
        ++m_dropletCount;
    }

    std::map<LibLumet::ZoneContainer_t, std::size_t, ListLess> m_byZoneList;
    std::size_t m_dropletCount = 0;
};

struct PopulationCounts
{
    std::size_t positives = 0;
    std::size_t negatives = 0;
    friend bool operator==(const PopulationCounts&, const PopulationCounts&) = default;
};

// Positives: droplets in any of the population's zones. Negatives: with specific negative zones,
// droplets in one of those and in none of its zones (a droplet is never both); otherwise every
// other droplet. A zone index at or beyond zoneCount throws std::out_of_range.
PopulationCounts countPopulation(const ZoneListCounts& counts, const Population::Population& population, std::size_t zoneCount);

} // namespace Korvan::LibLumetQt::Zoning

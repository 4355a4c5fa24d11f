#pragma once

#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/dropletzonelist.h"

#include <cstddef>
#include <vector>

namespace Korvan::LibLumet {

// Zone indices, as droplets, populations and the zone lists carry them.
using ZoneContainer_t = std::vector<std::size_t>;

// A droplet after compensation with every zone of the current zoning that contains it, in the
// order in which the zoning lists its zones. An empty list: in no zone, or no zoning set yet.
// The zone list is held inline (DropletZoneList), so a buffered droplet costs 88 bytes and no
// allocation of its own.
struct DropletWithZones : Droplet
{
    DropletZoneList zones;

    DropletWithZones() = default;
    DropletWithZones(const Droplet& droplet, DropletZoneList zoneList);

    friend bool operator==(const DropletWithZones&, const DropletWithZones&) = default;
};

} // namespace Korvan::LibLumet

/*
 * Copies a droplet and moves the given zone list into it.
 */
#include "liblumetqt/dropletwithzones.h"

#include <utility>

namespace Korvan::LibLumet {

DropletWithZones::DropletWithZones(const Droplet& droplet, ZoneContainer_t zoneList)
    : Droplet(droplet)
    , zones(std::move(zoneList))
{
}

} // namespace Korvan::LibLumet

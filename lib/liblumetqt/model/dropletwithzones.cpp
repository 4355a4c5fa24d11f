/*
 * Builds a buffered droplet by copying a droplet's fields and moving a zone list in.
 */
#include "liblumetqt/model/dropletwithzones.h"

#include <utility>

static_assert(sizeof(Korvan::LibLumet::DropletWithZones) == 88);

namespace Korvan::LibLumet {

DropletWithZones::DropletWithZones(const Droplet& droplet, DropletZoneList zoneList)
    : Droplet(droplet)
    , zones(std::move(zoneList))
{
}

} // namespace Korvan::LibLumet

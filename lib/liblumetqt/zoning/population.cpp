/*
 * Builds a population from its zone list, name and colour, and checks that every zone index a
 * population refers to lies below a zoning's zone count.
 */
#include "liblumetqt/zoning/population.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Korvan::LibLumetQt::Population {

Population::Population(std::vector<std::size_t> zoneList, const QString& populationName, const QColor& populationColor)
    : name(populationName)
    , color(populationColor)
    , zones(std::move(zoneList))
{
}

void requireZonesBelow(const std::vector<std::size_t>& zones, std::size_t zoneCount)
{
    // Stops at the first index not below zoneCount: zones {0, 4} with zoneCount 3 throws naming 4,
    // and an empty list always passes.
    for (const std::size_t zone : zones) {
        if (zone >= zoneCount)
            throw std::out_of_range("population refers to zone " + std::to_string(zone) + " of a zoning with "
                                    + std::to_string(zoneCount) + " zones");
    }
}

} // namespace Korvan::LibLumetQt::Population

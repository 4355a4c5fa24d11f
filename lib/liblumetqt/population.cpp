/*
 * Builds a population from its zones, name and colour; specificNegativeZones stays false and
 * negativeZones stays empty.
 */
#include "liblumetqt/population.h"

#include <utility>

namespace Korvan::LibLumetQt::Population {

Population::Population(std::vector<std::size_t> zoneList, const QString& populationName, const QColor& populationColor)
    : name(populationName)
    , color(populationColor)
    , zones(std::move(zoneList))
{
}

} // namespace Korvan::LibLumetQt::Population

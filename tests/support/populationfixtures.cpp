/*
 * Builds a test Population from zones, negative zones and the specific flag, with its name and
 * colour fixed.
 */
#include "support/populationfixtures.h"

#include <utility>

namespace Korvan::TestSupport {

LibLumetQt::Population::Population withZones(std::vector<std::size_t> zones, std::vector<std::size_t> negatives, bool specific)
{
    LibLumetQt::Population::Population population(std::move(zones), "p", Qt::red);
    population.specificNegativeZones = specific;
    population.negativeZones = std::move(negatives);
    return population;
}

} // namespace Korvan::TestSupport

#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt::Population {

// A named and coloured set of zones of the applied zoning. When specificNegativeZones is set the
// population counts its negatives in negativeZones instead of "every droplet not positive".
struct Population
{
    QString name;
    QColor color;
    std::vector<std::size_t> zones;
    bool specificNegativeZones = false;
    std::vector<std::size_t> negativeZones;

    Population() = default;
    Population(std::vector<std::size_t> zoneList, const QString& populationName, const QColor& populationColor);

    friend bool operator==(const Population&, const Population&) = default;
};

// Throws std::out_of_range naming the first zone index at or beyond zoneCount, so that a stale or
// corrupt population never indexes past a zoning's zone tables.
void requireZonesBelow(const std::vector<std::size_t>& zones, std::size_t zoneCount);

} // namespace Korvan::LibLumetQt::Population

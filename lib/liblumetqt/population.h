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

} // namespace Korvan::LibLumetQt::Population

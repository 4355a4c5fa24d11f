#pragma once

#include <QPolygonF>

#include <cstddef>
#include <optional>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// One zone slot of a polygon zoning: a channel pair and, while the slot is defined, one polygon
// per chamber (x coordinate = x channel's fluorescence). A removed zone keeps its slot and its
// channels but no polygons, so that later zone indices held by populations do not move.
struct PolygonZone
{
    std::size_t xChannel = 0;
    std::size_t yChannel = 0;
    std::optional<std::vector<QPolygonF>> polygons;
};

} // namespace Korvan::LibLumetQt::Zoning

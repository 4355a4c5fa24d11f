#pragma once

#include <QPolygonF>

#include <optional>

namespace Korvan::LibLumetQt::Zoning {

// The polygon with the two coordinates of every point exchanged: the same zone seen on a plot
// whose axes are swapped.
QPolygonF swapCoordinates(const QPolygonF& polygon);

// Smallest and largest coordinates over all points.
struct PolygonExtent
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};
// None for a polygon without points.
std::optional<PolygonExtent> extentOf(const QPolygonF& polygon);

} // namespace Korvan::LibLumetQt::Zoning

/*
 * Swaps the x and y of every point in a polygon, and finds a polygon's bounding extent in one pass
 * over its points.
 */
#include "liblumetqt/zoning/polygongeometry.h"

#include <algorithm>

namespace Korvan::LibLumetQt::Zoning {

QPolygonF swapCoordinates(const QPolygonF& polygon)
{
    QPolygonF result;
    result.reserve(polygon.size());
    for (const QPointF& point : polygon)
        result << QPointF(point.y(), point.x());
    return result;
}

std::optional<PolygonExtent> extentOf(const QPolygonF& polygon)
{
    if (polygon.isEmpty())
        return std::nullopt;
    // The extent starts at the first point, not at zero, so coordinates that are all positive or
    // all negative still give their true extremes: points (2, 5) and (4, 1) give x 2..4 and y
    // 1..5.
    PolygonExtent extent{polygon.front().x(), polygon.front().x(), polygon.front().y(), polygon.front().y()};
    for (const QPointF& point : polygon) {
        extent.minX = std::min(extent.minX, point.x());
        extent.maxX = std::max(extent.maxX, point.x());
        extent.minY = std::min(extent.minY, point.y());
        extent.maxY = std::max(extent.maxY, point.y());
    }
    return extent;
}

} // namespace Korvan::LibLumetQt::Zoning

/*
 * Turns a zone's shape in one chamber into what the views draw: a 2D polygon for a dot plot of any
 * two channels, and a prism for a 3D view of three channels. A shape is either a per-channel range
 * box or a polygon in one channel pair. Boxes are read directly by channel, so a missing channel
 * throws from map::at. Polygons are projected instead, and fluorescenceRangeTop bounds the bands
 * and prisms that the projection makes.
 */
#include "liblumetqt/zoning/zoneshape.h"

#include "liblumetqt/zoning/polygongeometry.h"
#include "liblumetqt/zoning/poweroftwo.h"

#include <QRectF>


namespace Korvan::LibLumetQt::Zoning {

namespace {

// The closed polygon of the rectangle's four corners, the first repeated at the end.
QPolygonF rectangle(double x1, double y1, double x2, double y2)
{
    return QPolygonF(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

// Projects a polygon zone onto a dot plot of (x, y). Its own plane shows the polygon as it is, and
// the swapped plane shows it mirrored. A plot that shares one of its channels shows a full-height
// band over the polygon's extent in that channel.
QPolygonF projectPolygon(const PolygonShape& shape, std::size_t x, std::size_t y)
{
    const double top = static_cast<double>(fluorescenceRangeTop());
    if (x == shape.xChannel && y == shape.yChannel)
        return shape.polygon;
    if (x == shape.yChannel && y == shape.xChannel)
        return swapCoordinates(shape.polygon);

    // A zero-area rectangle at (0, top), returned when the plot shares neither of the polygon's
    // channels.
    const QPolygonF nowhere = rectangle(0, top, 0, top);
    // A polygon without points has no extent to project; it shows as the zero-area "nowhere" mark.
    const auto extent = extentOf(shape.polygon);
    if (!extent)
        return nowhere;
    // Example: a polygon in channels (1, 2) spanning x 100..300, shown on a plot of (1, 4),
    // becomes the band 100..300 along x and 0..top along y.
    if (x == shape.xChannel)
        return rectangle(extent->minX, 0, extent->maxX, top);
    if (x == shape.yChannel)
        return rectangle(extent->minY, 0, extent->maxY, top);
    if (y == shape.xChannel)
        return rectangle(0, extent->minX, top, extent->maxX);
    if (y == shape.yChannel)
        return rectangle(0, extent->minY, top, extent->maxY);
    return nowhere;
}

} // namespace

// Upper bound of the bands in projectPolygon and of a polygon prism's extrusion in shapeVolume.
std::size_t fluorescenceRangeTop()
{
    return exactPowerOfTwo(16) - 1;
}

std::map<std::size_t, std::pair<std::size_t, std::size_t>> shapeRanges(const ZoneShape& shape)
{
    if (const auto* box = std::get_if<RangeBox>(&shape))
        return box->ranges;
    return {};
}

QPolygonF shapePolygon(const ZoneShape& shape, std::size_t xChannel, std::size_t yChannel)
{
    if (const auto* box = std::get_if<RangeBox>(&shape)) {
        // at() makes a box that lacks either plotted channel throw std::out_of_range.
        const auto& rangeX = box->ranges.at(xChannel);
        const auto& rangeY = box->ranges.at(yChannel);
        return rectangle(static_cast<double>(rangeX.first), static_cast<double>(rangeY.first),
                         static_cast<double>(rangeX.second), static_cast<double>(rangeY.second));
    }
    return projectPolygon(std::get<PolygonShape>(shape), xChannel, yChannel);
}

std::optional<ZoneVolume> shapeVolume(const ZoneShape& shape, std::size_t xChannel, std::size_t yChannel, std::size_t zChannel)
{
    if (const auto* box = std::get_if<RangeBox>(&shape)) {
        const auto& rangeZ = box->ranges.at(zChannel);
        // The box's rectangle in (x, y), extruded between its lower and upper bound in the third
        // channel; a box without the third channel throws from at().
        return ZoneVolume{xChannel, yChannel, shapePolygon(shape, xChannel, yChannel), rangeZ.first, rangeZ.second};
    }
    const auto& polygon = std::get<PolygonShape>(shape);
    const auto shown = [&](std::size_t channel) { return channel == xChannel || channel == yChannel || channel == zChannel; };
    // A polygon's prism keeps its own channel pair in its own order, and spans 0 to
    // fluorescenceRangeTop along the remaining axis.
    if (!shown(polygon.xChannel) || !shown(polygon.yChannel))
        return std::nullopt;
    return ZoneVolume{polygon.xChannel, polygon.yChannel, polygon.polygon, 0, fluorescenceRangeTop()};
}

ZoneShapePtr cloneZoneShape(const ZoneShapePtr& shape)
{
    return shape ? std::make_unique<ZoneShape>(*shape) : nullptr;
}

} // namespace Korvan::LibLumetQt::Zoning

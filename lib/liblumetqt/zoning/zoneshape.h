#pragma once

#include <QPolygonF>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace Korvan::LibLumetQt::Zoning {

// Per-channel (lower, upper) fluorescence range of a threshold zone in one chamber.
struct RangeBox
{
    std::map<std::size_t, std::pair<std::size_t, std::size_t>> ranges;
    friend bool operator==(const RangeBox&, const RangeBox&) = default;
};

// A polygon zone in one chamber: the polygon lies in the plane of (xChannel, yChannel).
struct PolygonShape
{
    std::size_t xChannel = 0;
    std::size_t yChannel = 0;
    QPolygonF polygon;
    friend bool operator==(const PolygonShape&, const PolygonShape&) = default;
};

// The form of one zone in one chamber; alternative 0 for thresholds, 1 for polygons.
using ZoneShape = std::variant<RangeBox, PolygonShape>;
using ZoneShapePtr = std::unique_ptr<ZoneShape>;

// The prism of a zone in the 3D view: a base polygon in the (x, y) plane extruded along the third channel.
struct ZoneVolume
{
    std::size_t xChannel = 0;
    std::size_t yChannel = 0;
    QPolygonF base;
    std::size_t lower = 0;
    std::size_t upper = 0;
    friend bool operator==(const ZoneVolume&, const ZoneVolume&) = default;
};

// Top of the fluorescence range that shapes span.
std::size_t fluorescenceRangeTop();

// The box itself; empty for a polygon shape.
std::map<std::size_t, std::pair<std::size_t, std::size_t>> shapeRanges(const ZoneShape& shape);
// The zone as seen on a dot plot of (xChannel, yChannel). A box lacking either channel throws
// std::out_of_range.
QPolygonF shapePolygon(const ZoneShape& shape, std::size_t xChannel, std::size_t yChannel);
// The zone in the 3D view of three channels, or none when a polygon's channels are not all shown.
std::optional<ZoneVolume> shapeVolume(const ZoneShape& shape, std::size_t xChannel, std::size_t yChannel, std::size_t zChannel);
// A deep copy; an empty pointer clones to an empty pointer.
ZoneShapePtr cloneZoneShape(const ZoneShapePtr& shape);

} // namespace Korvan::LibLumetQt::Zoning

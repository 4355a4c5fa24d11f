/*
 * Stores a user-drawn polygon as a Boost.Geometry ring behind a private Impl, and caches its
 * bounding box at construction for fast rejection in contains. Every constructor except the move
 * constructor creates an Impl, so m_impl is null only after a move. Copies duplicate the Impl
 * deeply.
 */
#include "libutils/polygon.h"

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>

namespace bg = boost::geometry;

namespace Korvan::LibUtils {

class Polygon::Impl
{
public:
    using BgPoint = bg::model::d2::point_xy<std::int32_t>;
    using BgPolygon = bg::model::polygon<BgPoint>;

    explicit Impl(const std::vector<Point>& points)
    {
        auto& ring = polygon.outer();
        // The extra slot leaves room for the closing point that bg::correct may append.
        ring.reserve(points.size() + 1);
        for (const auto& point : points)
            ring.emplace_back(point.x, point.y);
        bg::correct(polygon);
        // An empty ring keeps the extent at left 0 and right -1, an empty range.
        if (ring.empty())
            return;
        // The extent is taken after correct, over the stored points including the closing point.
        const auto [minX, maxX] = std::minmax_element(ring.begin(), ring.end(), [](const BgPoint& a, const BgPoint& b) { return a.x() < b.x(); });
        const auto [minY, maxY] = std::minmax_element(ring.begin(), ring.end(), [](const BgPoint& a, const BgPoint& b) { return a.y() < b.y(); });
        left = minX->x();
        right = maxX->x();
        bottom = minY->y();
        top = maxY->y();
    }

    BgPolygon polygon;
    // The extent, so that most droplets of a chamber are rejected without walking the edges.
    std::int32_t left = 0, right = -1, bottom = 0, top = -1;
};

Polygon::Polygon()
    : Polygon(std::vector<Point>{})
{
}

Polygon::Polygon(const std::vector<Point>& points)
    : m_impl(std::make_unique<Impl>(points))
{
}

Polygon::Polygon(const Polygon& other)
    : m_impl(std::make_unique<Impl>(*other.m_impl))
{
}

Polygon::Polygon(Polygon&& other) noexcept = default;

Polygon& Polygon::operator=(const Polygon& other)
{
    // Copy assignment builds a fresh Impl, so a moved-from target gains one again.
    if (this != &other)
        m_impl = std::make_unique<Impl>(*other.m_impl);
    return *this;
}

Polygon& Polygon::operator=(Polygon&& other) noexcept = default;

Polygon::~Polygon() = default;

std::vector<Polygon::Point> Polygon::points() const
{
    std::vector<Point> result;
    if (!m_impl)
        return result;
    result.reserve(m_impl->polygon.outer().size());
    for (const auto& point : m_impl->polygon.outer())
        result.push_back({point.x(), point.y()});
    return result;
}

bool Polygon::contains(std::int32_t x, std::int32_t y) const
{
    // A moved-from polygon holds nothing.
    if (!m_impl || m_impl->polygon.outer().size() < 4)
        return false;
    // Strictly inside lies strictly within the extent.
    if (x <= m_impl->left || x >= m_impl->right || y <= m_impl->bottom || y >= m_impl->top)
        return false;
    // Only points inside the box get here. For a square spanning 0..10, (5,5) reaches within,
    // while (0,5) and (11,5) were already refused.
    return bg::within(Impl::BgPoint(x, y), m_impl->polygon);
}

bool operator==(const Polygon& a, const Polygon& b)
{
    // Compares the stored rings point by point, so the same shape stored from a different starting
    // vertex compares unequal.
    return a.points() == b.points();
}

} // namespace Korvan::LibUtils

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::LibUtils {

// A closed ring of integer points in image pixel coordinates, as the user draws exclusion areas
// on a chamber image. Construction closes the ring (the first point is appended when there are
// at least three points and the last differs from the first) and orients it (the order is
// reversed when the ring's signed area is negative), so that every polygon reads back the same
// way however it was drawn.
class Polygon
{
public:
    struct Point
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    Polygon();
    explicit Polygon(const std::vector<Point>& points);
    Polygon(const Polygon& other);
    Polygon(Polygon&& other) noexcept;
    Polygon& operator=(const Polygon& other);
    Polygon& operator=(Polygon&& other) noexcept;
    ~Polygon();

    // In ring order, the closing point included.
    std::vector<Point> points() const;

    // Strictly inside: a point on an edge or a vertex is outside, and a ring of fewer than four
    // stored points (nothing enclosed) contains nothing. Safe to call from several threads.
    bool contains(std::int32_t x, std::int32_t y) const;

    friend bool operator==(const Polygon& a, const Polygon& b);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

using PolygonContainer_t = std::vector<Polygon>;

} // namespace Korvan::LibUtils

/*
 * Tests the Polygon ring. Construction closes the point list and gives it one orientation however
 * it was drawn. Contains counts only strictly interior points, and rings of fewer than four stored
 * points enclose nothing. Copies keep separate state, and a moved-from polygon is left empty.
 */
#include "libutils/polygon.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Korvan::LibUtils::Polygon;
using Point = Polygon::Point;

TEST(Polygon, ClosesTheRingAndOrientsItTheSameWayHoweverDrawn)
{
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Polygon drawn(square);
    const auto ring = drawn.points();
    // Four corners plus the repeated first point give five stored points.
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());

    const std::vector<Point> reversed{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The same square drawn the other way must store the identical ring, so orientation is
    // normalized.
    EXPECT_EQ(Polygon(reversed).points(), ring);
    // An already closed ring gets no second closing point.
    auto closed = square;
    closed.push_back(square.front());
    EXPECT_EQ(Polygon(closed).points().size(), 5u);
    // Two points are not closed.
    EXPECT_EQ(Polygon(std::vector<Point>{{0, 0}, {5, 5}}).points().size(), 2u);
}

TEST(Polygon, ContainsOnlyStrictlyInsidePoints)
{
    const Polygon triangle(std::vector<Point>{{0, 0}, {20, 0}, {0, 20}});
    EXPECT_TRUE(triangle.contains(5, 5));
    EXPECT_FALSE(triangle.contains(10, 0));  // on an edge
    EXPECT_FALSE(triangle.contains(10, 10)); // on the slanted edge
    EXPECT_FALSE(triangle.contains(0, 0));   // a vertex
    EXPECT_FALSE(triangle.contains(15, 15));
    EXPECT_FALSE(triangle.contains(-1, 5));

    // A concave ring: the notch is outside.
    const Polygon notched(std::vector<Point>{{0, 0}, {30, 0}, {30, 30}, {15, 10}, {0, 30}});
    EXPECT_TRUE(notched.contains(5, 5));
    // Point (15, 20) lies above the notch vertex (15, 10), between the two upper arms, so it is
    // outside.
    EXPECT_FALSE(notched.contains(15, 20));
    EXPECT_TRUE(notched.contains(25, 20));
}

TEST(Polygon, FewerThanFourStoredPointsEncloseNothing)
{
    // The last list is already closed, so it stays at three points, below the four that a triangle
    // needs.
    for (const auto& points : {std::vector<Point>{}, std::vector<Point>{{1, 1}}, std::vector<Point>{{0, 0}, {40, 40}},
                               std::vector<Point>{{0, 0}, {40, 0}, {0, 0}}}) {
        const Polygon degenerate(points);
        EXPECT_LT(degenerate.points().size(), 4u);
        EXPECT_FALSE(degenerate.contains(1, 0));
        EXPECT_FALSE(degenerate.contains(20, 0));
    }
    // A default Polygon holds no points and encloses nothing.
    EXPECT_FALSE(Polygon().contains(0, 0));
}

TEST(Polygon, CopiesAreIndependentAndMovedFromHoldsNothing)
{
    Polygon original(std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Polygon copy = original;
    EXPECT_EQ(copy, original);
    Polygon moved = std::move(original);
    EXPECT_TRUE(moved.contains(5, 5));
    EXPECT_TRUE(copy.contains(5, 5));
    EXPECT_TRUE(original.points().empty()); // NOLINT: moved-from state is defined
    EXPECT_FALSE(original.contains(5, 5));  // NOLINT
    // Reassigning the copy leaves the moved-to polygon untouched, which shows the two share no
    // points.
    copy = Polygon(std::vector<Point>{{100, 100}, {110, 100}, {110, 110}});
    EXPECT_FALSE(copy == moved);
    EXPECT_TRUE(moved.contains(5, 5));
}

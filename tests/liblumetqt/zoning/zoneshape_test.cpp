/*
 * Tests zone shapes, the geometry of one zone taken from a zoning, together with population
 * selections. A threshold zone becomes a box of per-channel ranges, each running from 0 to the
 * threshold or from the threshold to 65535. A polygon zone keeps its polygon on its two channels.
 * The tests check projections onto channel pairs, three-channel volumes, deep cloning, and the
 * zone-list and polygon alternatives of PopulationSelection against hand-worked coordinates.
 */
#include "liblumetqt/zoning/populationselection.h"
#include "liblumetqt/zoning/zoning.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Korvan::LibLumet::Index;
namespace Z = Korvan::LibLumetQt::Zoning;
using Korvan::LibLumetQt::PopulationSelection;

namespace {

// The first corner is repeated at the end, giving the closed rectangles that the shape functions
// return.
QPolygonF rect(double x1, double y1, double x2, double y2)
{
    return QPolygonF(QVector<QPointF>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

const QPolygonF zonePolygon(QVector<QPointF>{{100, 200}, {300, 250}, {150, 400}});

// Zone 5 is binary 101 over channels 0, 2 and 4. Channels 0 and 4 are above their thresholds (900
// and 2000), and channel 2 is below its threshold (0 to 1500), as the ranges below show.
Z::ZoneShapePtr thresholdZone5()
{
    Z::PosNegThreshold thresholds({0, 2, 4}, 1, false);
    thresholds.setThreshold(0, Index(0), 900);
    thresholds.setThreshold(2, Index(0), 1500);
    thresholds.setThreshold(4, Index(0), 2000);
    return Z::zoneShape(Z::Zoning(thresholds), 5, Index(0));
}

// The polygon zone uses channel 0 on x and channel 2 on y, among five channels.
Z::ZoneShapePtr polygonZoneOn02()
{
    Z::Polygons polygons({0, 1, 2, 3, 4}, 1, false);
    polygons.addZone(0, 2, zonePolygon);
    return Z::zoneShape(Z::Zoning(polygons), 0, Index(0));
}

} // namespace

TEST(ZoneShape, RangeBoxOfAThresholdZone)
{
    const auto box = thresholdZone5();
    using Range = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(Z::shapeRanges(*box), (std::map<std::size_t, Range>{{0, {900, 65535}}, {2, {0, 1500}}, {4, {2000, 65535}}}));
    // Channel 4 on x runs from 2000 to 65535 and channel 0 on y from 900 to 65535. Channel 1 is
    // not in the zoning, so asking for it throws.
    EXPECT_EQ(Z::shapePolygon(*box, 4, 0), rect(2000, 900, 65535, 65535));
    EXPECT_EQ(Z::shapePolygon(*box, 0, 2), rect(900, 0, 65535, 1500));
    EXPECT_THROW((void)Z::shapePolygon(*box, 0, 1), std::out_of_range);

    // The volume is the rectangle on channels 0 and 2 plus the depth range of channel 4; naming
    // channel 3 throws.
    const auto volume = Z::shapeVolume(*box, 0, 2, 4);
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(*volume, (Z::ZoneVolume{0, 2, rect(900, 0, 65535, 1500), 2000, 65535}));
    EXPECT_THROW((void)Z::shapeVolume(*box, 0, 2, 3), std::out_of_range);
}

TEST(ZoneShape, ProjectionsOfAPolygonZone)
{
    const auto shape = polygonZoneOn02();
    EXPECT_TRUE(Z::shapeRanges(*shape).empty());
    const QPolygonF exchanged(QVector<QPointF>{{200, 100}, {250, 300}, {400, 150}});
    struct Case
    {
        std::size_t x, y;
        QPolygonF expected;
    };
    // If only one requested channel belongs to the polygon, the result is a band over that
    // channel's extent and 0 to 65535 on the other. For example, x = 0 spans 100 to 300 from the
    // polygon's x values. Swapped channels exchange the coordinates.
    const Case cases[] = {
        {0, 2, zonePolygon},
        {2, 0, exchanged},
        {0, 4, rect(100, 0, 300, 65535)},   // band over the polygon's x extent
        {2, 3, rect(200, 0, 400, 65535)},
        {1, 0, rect(0, 100, 65535, 300)},
        {3, 2, rect(0, 200, 65535, 400)},
        {1, 3, rect(0, 65535, 0, 65535)},   // zero area at (0, 65535)
    };
    for (const Case& c : cases)
        EXPECT_EQ(Z::shapePolygon(*shape, c.x, c.y), c.expected) << c.x << "," << c.y;

    // A volume exists when the three channels include both polygon channels in any order, with the
    // full depth range. Channels 0, 1 and 3 lack channel 2, so there is no volume.
    EXPECT_EQ(Z::shapeVolume(*shape, 0, 1, 2), (Z::ZoneVolume{0, 2, zonePolygon, 0, 65535}));
    EXPECT_EQ(Z::shapeVolume(*shape, 2, 4, 0), (Z::ZoneVolume{0, 2, zonePolygon, 0, 65535}));
    EXPECT_FALSE(Z::shapeVolume(*shape, 0, 1, 3).has_value());

    // A polygon without points has nothing to project onto a band.
    const Z::ZoneShape empty = Z::PolygonShape{0, 2, QPolygonF()};
    // An empty polygon projects to the same zero-area rectangle as a pair with neither polygon
    // channel.
    EXPECT_EQ(Z::shapePolygon(empty, 0, 4), rect(0, 65535, 0, 65535));
}

TEST(ZoneShape, ClonesAreDeep)
{
    auto shape = polygonZoneOn02();
    // The clone keeps its polygon after the original is cleared, and cloning a null pointer gives
    // a null pointer.
    const auto clone = Z::cloneZoneShape(shape);
    std::get<Z::PolygonShape>(*shape).polygon.clear();
    EXPECT_EQ(std::get<Z::PolygonShape>(*clone).polygon, zonePolygon);
    EXPECT_EQ(Z::cloneZoneShape(nullptr), nullptr);
}

TEST(PopulationSelection, ZoneListsAndPolygons)
{
    // A zone list with a colour leaves the channels at 0. The zone list built with channels below
    // has no colour.
    const PopulationSelection population({1, 3}, QColor(Qt::red));
    EXPECT_TRUE(population.isZoneList());
    EXPECT_EQ(population.zones(), (Korvan::LibLumet::ZoneContainer_t{1, 3}));
    EXPECT_EQ(population.xChannel(), 0u);
    EXPECT_EQ(population.color(), QColor(Qt::red));

    const PopulationSelection picked(Korvan::LibLumet::ZoneContainer_t{2}, 1, 4);
    EXPECT_FALSE(picked.color().has_value());
    EXPECT_EQ(picked.yChannel(), 4u);

    const PopulationSelection drawn(zonePolygon, 0, 2);
    EXPECT_FALSE(drawn.isZoneList());
    EXPECT_EQ(drawn.polygon(), zonePolygon);
    // Asking a selection for the alternative it does not hold is expected to end the process.
    EXPECT_DEATH((void)drawn.zones(), "");
    EXPECT_DEATH((void)population.polygon(), "");
}

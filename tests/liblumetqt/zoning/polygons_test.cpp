#include "liblumetqt/zoning/polygons.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "support/dropletfixtures.h"
#include "support/polygonfixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Zoning::Polygons;
using Korvan::TestSupport::dropletWith;
using Korvan::TestSupport::square;

namespace {

const QPolygonF triangle(QVector<QPointF>{{0, 0}, {100, 0}, {0, 50}});

// A zoning on channels 0, 2, 4 with three zones and two chambers.
Polygons threeZones()
{
    Polygons zoning({0, 2, 4}, 2, false);
    zoning.addZone(0, 2, square(0, 0, 10));
    zoning.addZone(2, 4, square(5, 5, 10));
    zoning.addZone(0, 4, triangle);
    return zoning;
}

} // namespace

TEST(Polygons, AddRemoveAndEraseZonesWithTheirNames)
{
    Polygons zoning = threeZones();
    EXPECT_EQ(zoning.addZone(4, 4, square(1, 1, 1)), 3u);
    EXPECT_EQ(zoning.zoneName(3), "4");

    zoning.removeZone(1);
    EXPECT_EQ(zoning.zoneCount(), 4u);
    EXPECT_FALSE(zoning.isZoneDefined(1));
    EXPECT_EQ(zoning.zoneChannels(1), (Polygons::ChannelPair{2, 4})); // an empty slot keeps its channels
    EXPECT_EQ(zoning.zoneName(2), "3");
    EXPECT_EQ(zoning.zoneIds(), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(zoning.undefinedZoneIds(), (std::vector<std::size_t>{1}));

    zoning.eraseZone(0);
    EXPECT_EQ(zoning.zoneCount(), 3u);
    EXPECT_FALSE(zoning.isZoneDefined(0)); // the former slot 1
    EXPECT_EQ(zoning.zoneName(0), "1");
    EXPECT_EQ(zoning.zoneChannels(1), (Polygons::ChannelPair{0, 4}));
}

TEST(Polygons, ChannelPairsInEitherOrder)
{
    Polygons zoning = threeZones();
    const QPolygonF exchanged(QVector<QPointF>{{0, 0}, {0, 100}, {50, 0}});
    EXPECT_EQ(zoning.polygon(2, Index(1), {0, 4}), triangle);
    EXPECT_EQ(zoning.polygon(2, Index(1), {4, 0}), exchanged);

    // Written on a plot with exchanged axes, stored in the zone's own pair.
    zoning.setPolygon(2, Index(0), exchanged, {4, 0});
    EXPECT_EQ(zoning.polygon(2, Index(0), {0, 4}), triangle);
    zoning.setPolygon(2, Index(0), square(0, 0, 1), {0, 4});
    EXPECT_EQ(zoning.polygon(2, Index(0), {0, 4}), square(0, 0, 1));
    EXPECT_EQ(zoning.polygon(2, Index(1), {0, 4}), triangle); // not locked: chamber 1 unchanged

    EXPECT_DEATH((void)zoning.polygon(0, Index(0), {0, 4}), "");
    EXPECT_DEATH(zoning.setPolygon(0, Index(0), triangle, {2, 4}), "");
}

TEST(Polygons, LockedValuesAndChambers)
{
    Polygons zoning({0, 1}, 6, true);
    zoning.addZone(0, 1, triangle);
    zoning.addZone(1, 0, square(0, 0, 5));
    zoning.setPolygon(0, Index(5), square(9, 9, 9), {0, 1});
    for (std::size_t chamber = 0; chamber < 6; ++chamber) {
        EXPECT_EQ(zoning.polygon(0, Index(chamber), {0, 1}), square(9, 9, 9));
        EXPECT_EQ(zoning.polygon(1, Index(chamber), {1, 0}), square(0, 0, 5));
    }

    zoning.setValuesLockedTogether(false);
    zoning.setPolygon(0, Index(5), triangle, {0, 1});
    zoning.removeZone(1);
    zoning.addChambers(2);
    EXPECT_EQ(zoning.chamberCount(), 8u);
    EXPECT_EQ(zoning.polygon(0, Index(6), {0, 1}), triangle);
    EXPECT_EQ(zoning.polygon(0, Index(7), {0, 1}), triangle);
    EXPECT_FALSE(zoning.isZoneDefined(1));

    // Locking again copies each zone's first-chamber polygon everywhere.
    zoning.setValuesLockedTogether(true);
    EXPECT_EQ(zoning.polygon(0, Index(7), {0, 1}), square(9, 9, 9));

    zoning.setValuesLockedTogether(false);
    zoning.setPolygon(0, Index(1), triangle, {0, 1});
    zoning.removeChamber(Index(0));
    EXPECT_EQ(zoning.chamberCount(), 7u);
    EXPECT_EQ(zoning.polygon(0, Index(0), {0, 1}), triangle);
    // The moved chambers are still classified with their own polygon.
    EXPECT_TRUE(zoning.contains(0, Index(0), dropletWith({{0, 30}, {1, 30}})));
    EXPECT_FALSE(zoning.contains(0, Index(1), dropletWith({{0, 30}, {1, 30}})));
}

TEST(Polygons, ChambersAddedToAnEmptyDefinedZoneGetTheDefaultTriangle)
{
    Polygons zoning({0, 1}, 0, false);
    zoning.addZone(0, 1, triangle); // no chamber yet: the slot holds no polygon
    zoning.addChambers(1);
    EXPECT_EQ(zoning.polygon(0, Index(0), {0, 1}), Korvan::LibLumetQt::Zoning::defaultPolygon);
}

TEST(Polygons, ContainmentFollowsTheOddEvenRule)
{
    Polygons zoning({0, 1}, 1, false);
    // A bow tie: the two triangles are inside, the crossing point region outside nothing.
    zoning.addZone(0, 1, QPolygonF(QVector<QPointF>{{0, 0}, {100, 100}, {100, 0}, {0, 100}}));
    // A pentagram: its centre is covered twice and is therefore outside under odd-even.
    zoning.addZone(0, 1, QPolygonF(QVector<QPointF>{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}));
    zoning.addZone(0, 1, QPolygonF());                                    // no point
    zoning.addZone(0, 1, QPolygonF(QVector<QPointF>{{0, 0}, {100, 100}})); // a segment

    const auto at = [](std::size_t x, std::size_t y) { return dropletWith({{0, x}, {1, y}}); };
    EXPECT_TRUE(zoning.contains(0, Index(0), at(90, 50)));
    EXPECT_TRUE(zoning.contains(0, Index(0), at(10, 50)));
    EXPECT_FALSE(zoning.contains(0, Index(0), at(50, 10)));
    EXPECT_FALSE(zoning.contains(1, Index(0), at(50, 50)));
    EXPECT_TRUE(zoning.contains(1, Index(0), at(50, 10)));
    for (const auto& point : {at(0, 0), at(50, 50), at(100, 100)}) {
        EXPECT_FALSE(zoning.contains(2, Index(0), point));
        EXPECT_FALSE(zoning.contains(3, Index(0), point));
    }

    // The extent reject must never change an answer of the polygon test itself, edges included.
    std::mt19937 engine(3);
    std::uniform_int_distribution<std::size_t> coordinate(0, 110);
    for (int i = 0; i < 20000; ++i) {
        const std::size_t x = coordinate(engine);
        const std::size_t y = coordinate(engine);
        for (std::size_t zone = 0; zone < 2; ++zone) {
            const bool expected = zoning.polygon(zone, Index(0), {0, 1}).containsPoint(QPointF(x, y), Qt::OddEvenFill);
            ASSERT_EQ(zoning.contains(zone, Index(0), at(x, y)), expected) << x << "," << y;
        }
    }
}

TEST(Polygons, MissingChannelThrowsAndBrokenPreconditionsEndTheProcess)
{
    Polygons zoning = threeZones();
    EXPECT_THROW((void)zoning.contains(1, Index(0), dropletWith({{0, 1}, {2, 1}})), std::out_of_range);
    zoning.removeZone(1);
    EXPECT_DEATH((void)zoning.contains(1, Index(0), dropletWith({{2, 1}, {4, 1}})), "");
    EXPECT_DEATH((void)zoning.contains(0, Index(2), dropletWith({{0, 1}, {2, 1}})), "");
    EXPECT_DEATH((void)zoning.isZoneDefined(3), "");
    EXPECT_DEATH(zoning.addZone(0, 3, triangle), "");
    EXPECT_FALSE(zoning.hasChannel(3));
}

TEST(Polygons, EqualityNeedsEverySlotDefined)
{
    const Polygons a = threeZones();
    Polygons b = threeZones();
    EXPECT_TRUE(a == b);
    b.removeZone(1);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == b);
    Polygons c = threeZones();
    c.setPolygon(0, Index(1), triangle, {0, 2});
    EXPECT_FALSE(a == c);
    Polygons d = threeZones();
    d.setValuesLockedTogether(true);
    d.setValuesLockedTogether(false);
    EXPECT_TRUE(a == d); // the flag takes no part
    EXPECT_FALSE(Polygons({0, 2}, 1, false) == Polygons({2, 0}, 1, false));
}

TEST(Polygons, SignalsOfCopiesAssignmentsAndMoves)
{
    Polygons zoning = threeZones();
    int emitted = 0;
    zoning.connectChanged([&] { ++emitted; });
    zoning.removeZone(1);
    zoning.removeZone(1); // already empty: still a change notice
    EXPECT_EQ(emitted, 2);

    Polygons copy(zoning);
    copy.addZone(0, 0, triangle);
    EXPECT_EQ(emitted, 2);

    zoning = threeZones(); // move: the source's (unconnected) signal replaces ours
    zoning.addZone(0, 0, triangle);
    EXPECT_EQ(emitted, 2);

    int second = 0;
    zoning.connectChanged([&] { ++second; });
    const Polygons same = zoning;
    zoning = same; // copy assignment always emits, even when nothing differed
    EXPECT_EQ(second, 1);
}

// A chamber held by channel gets, droplet by droplet, the zones contains finds, ascending: with
// overlapping zones (lists longer than the inline ones), an emptied slot, per-chamber polygons and
// droplets on edges and corners. A channel the chamber lacks is the same error, raised before any
// list is written; a chamber of no droplets needs no channel.
TEST(Polygons, ZonesOfAChamberHeldByChannelAreTheZonesEachDropletLiesIn)
{
    using Korvan::LibLumet::DropletColumns;
    using Korvan::LibLumet::DropletZoneList;
    Polygons zoning({0, 2, 4}, 2, false);
    zoning.addZone(0, 2, square(0, 0, 40));
    zoning.addZone(2, 4, square(10, 10, 40));
    zoning.addZone(0, 4, triangle);
    zoning.addZone(0, 2, square(5, 5, 20));
    zoning.addZone(0, 2, square(0, 0, 60));
    zoning.addZone(4, 0, square(20, 0, 30));
    zoning.removeZone(3);
    zoning.setPolygon(1, Index(1), square(0, 0, 15), {2, 4});
    std::vector<Korvan::LibLumet::Droplet> list = Korvan::TestSupport::randomDroplets(400, {0, 2, 3, 4}, 9, 70);
    list.push_back(dropletWith({{0, 0}, {2, 0}, {3, 0}, {4, 0}}));
    list.push_back(dropletWith({{0, 40}, {2, 40}, {3, 0}, {4, 40}}));
    list.push_back(dropletWith({{0, 10}, {2, 10}, {3, 0}, {4, 10}}));
    const DropletColumns droplets(list);
    bool someListIsLong = false;
    for (std::size_t chamber = 0; chamber < 2; ++chamber) {
        std::vector<DropletZoneList> zones(droplets.size(), DropletZoneList{9, 9, 9, 9, 9});
        zoning.zonesOf(Index(chamber), droplets, zones);
        for (std::size_t i = 0; i < droplets.size(); ++i) {
            std::vector<std::size_t> expected;
            for (std::size_t zone = 0; zone < zoning.zoneCount(); ++zone) {
                if (zoning.isZoneDefined(zone) && zoning.contains(zone, Index(chamber), droplets[i]))
                    expected.push_back(zone);
            }
            someListIsLong = someListIsLong || expected.size() > DropletZoneList::inlineCapacity;
            ASSERT_EQ(zones[i], expected) << "chamber " << chamber << ", droplet " << i;
        }
    }
    EXPECT_TRUE(someListIsLong);

    const DropletColumns lacksFour(Korvan::TestSupport::randomDroplets(3, {0, 2}, 10));
    std::vector<DropletZoneList> untouched(3, DropletZoneList{1});
    const auto expected = Korvan::TestSupport::outOfRangeText([&] { (void)zoning.contains(1, Index(0), lacksFour[0]); });
    EXPECT_NE(expected, "(no error)");
    EXPECT_EQ(Korvan::TestSupport::outOfRangeText([&] { zoning.zonesOf(Index(0), lacksFour, untouched); }), expected);
    EXPECT_EQ(untouched, std::vector<DropletZoneList>(3, DropletZoneList{1}));
    std::vector<DropletZoneList> noZones;
    EXPECT_NO_THROW(zoning.zonesOf(Index(0), DropletColumns(std::vector<std::uint8_t>{0}, 0), noZones));
}

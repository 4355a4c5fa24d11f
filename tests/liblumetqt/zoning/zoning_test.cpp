/*
 * Tests the Zoning variant, which holds either threshold zoning or polygon zoning, and the free
 * functions that act on whichever one is held. The tests check counts, names, stored channel order
 * and defined zones. They check that operations for one kind leave the other untouched. They also
 * check that change connections survive moves but not copies, that an empty polygon zoning is
 * built from a threshold one, and how droplets are matched to zones under each kind.
 */
#include "liblumetqt/zoning/zoning.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "support/dropletfixtures.h"
#include "support/polygonfixtures.h"

#include <gtest/gtest.h>

using Korvan::LibLumet::Index;
using Korvan::LibLumet::ZoneContainer_t;
namespace Z = Korvan::LibLumetQt::Zoning;
using Korvan::TestSupport::dropletWith;
using Korvan::TestSupport::square;
using Korvan::TestSupport::randomDroplets;

TEST(Zoning, OperationsFollowTheAlternativeInForce)
{
    // Three channels give 8 threshold zones, and zone 5's name gives a 1 or 0 per channel colour.
    Z::Zoning thresholds = Z::PosNegThreshold({0, 2, 4}, 2, false);
    Z::Polygons polygonZoning({4, 0}, 2, true);
    polygonZoning.addZone(0, 4, square(0, 0, 10));
    polygonZoning.addZone(4, 0, square(5, 5, 10));
    // Removing polygon zone 0 leaves its id undefined but still counted, so the count stays 2
    // until eraseZone drops the slot.
    polygonZoning.removeZone(0);
    Z::Zoning polygons = polygonZoning;

    EXPECT_TRUE(Z::isThresholdZoning(thresholds));
    EXPECT_TRUE(Z::isPolygonZoning(polygons));
    EXPECT_EQ(Z::polygonZoning(thresholds), nullptr);
    ASSERT_NE(Z::polygonZoning(polygons), nullptr);
    EXPECT_EQ(Z::zoneCount(thresholds), 8u);
    EXPECT_EQ(Z::zoneCount(polygons), 2u);
    EXPECT_EQ(Z::zoneName(thresholds, 5), "B1-G0-R1");
    // Polygon zone names are one-based: zone 1 is named "2".
    EXPECT_EQ(Z::zoneName(polygons, 1), "2");
    EXPECT_EQ(Z::channels(polygons), (std::vector<std::size_t>{4, 0})); // stored order
    EXPECT_TRUE(Z::isZoneDefined(thresholds, 7));
    EXPECT_FALSE(Z::isZoneDefined(polygons, 0));
    EXPECT_EQ(Z::undefinedZoneIds(polygons), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(Z::undefinedZoneIds(thresholds).empty());
    EXPECT_TRUE(Z::areValuesLockedTogether(polygons));

    // This sets channel 2's threshold for chamber 1 only.
    Z::setZoningThreshold(thresholds, 2, Index(1), 500);
    EXPECT_EQ(std::get<Z::PosNegThreshold>(thresholds).thresholds(Index(1)).at(2), 500u);
    Z::setZoningThreshold(polygons, 2, Index(1), 500); // nothing under polygons
    Z::eraseZone(thresholds, 0);                        // nothing under thresholds
    EXPECT_EQ(Z::zoneCount(thresholds), 8u);
    Z::eraseZone(polygons, 0);
    EXPECT_EQ(Z::zoneCount(polygons), 1u);

    // Threshold chambers go from 2 to 3; polygon chambers go from 2 to 3 and then back to 2 after
    // removing chamber 0.
    Z::addChambers(thresholds, 1);
    Z::addChambers(polygons, 1);
    EXPECT_EQ(Z::chamberCount(thresholds), 3u);
    Z::removeChamber(polygons, Index(0));
    EXPECT_EQ(Z::chamberCount(polygons), 2u);

    EXPECT_FALSE(thresholds == polygons);
    EXPECT_TRUE(thresholds == Z::Zoning(thresholds));
}

TEST(Zoning, SwitchingKindsDropsConnectionsAndEmitsNothing)
{
    Z::Zoning zoning = Z::PosNegThreshold({0, 1}, 1, false);
    int emitted = 0;
    Z::connectChanged(zoning, [&] { ++emitted; });

    const Z::Polygons polygons({0, 1}, 1, false);
    // Assigning the other alternative replaces the value without announcing a change, and the old
    // connection does not carry over.
    zoning = polygons;
    EXPECT_EQ(emitted, 0);
    ASSERT_TRUE(Z::isPolygonZoning(zoning));
    Z::polygonZoning(zoning)->addZone(0, 1, square(0, 0, 1));
    EXPECT_EQ(emitted, 0); // the copy started unconnected

    Z::connectChanged(zoning, [&] { ++emitted; });
    Z::Zoning moved = Z::PosNegThreshold({0}, 1, false);
    // The later removal reaches the counter once, so the connection made on the moved-from zoning
    // still works.
    moved = std::move(zoning); // moves carry the connections along
    Z::polygonZoning(moved)->removeZone(0);
    EXPECT_EQ(emitted, 1);
}

TEST(Zoning, EmptyPolygonZoningTakesChannelsChambersAndFlag)
{
    const Z::Zoning thresholds = Z::PosNegThreshold({0, 1, 3}, 12, true);
    const Z::Polygons polygons = Z::emptyPolygonZoningLike(thresholds);
    EXPECT_EQ(polygons.channels(), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(polygons.chamberCount(), 12u);
    EXPECT_TRUE(polygons.areValuesLockedTogether());
    EXPECT_EQ(polygons.zoneCount(), 0u);
}

TEST(Zoning, MembershipUnderThresholdsIsOneZoneFoundOnce)
{
    Z::PosNegThreshold thresholds({0, 2, 4}, 1, true);
    thresholds.setThresholdForAllChambers(0, 30000);
    thresholds.setThresholdForAllChambers(2, 20000);
    thresholds.setThresholdForAllChambers(4, 40000);
    const Z::Zoning zoning = thresholds;
    // Under thresholds each droplet lies in exactly one of the eight zones. zonedDroplet must
    // agree with a scan of every zone id and keep the droplet's fluorescence.
    for (const auto& droplet : randomDroplets(500, {0, 2, 4}, 11)) {
        ZoneContainer_t byScan;
        for (const std::size_t zone : Z::zoneIds(zoning)) {
            if (Z::contains(zoning, zone, Index(0), droplet))
                byScan.push_back(zone);
        }
        const auto zoned = Z::zonedDroplet(zoning, Index(0), droplet);
        ASSERT_EQ(zoned.zones, byScan);
        ASSERT_EQ(zoned.zones.size(), 1u);
        EXPECT_EQ(zoned.fluo, droplet.fluo);
    }
}

TEST(Zoning, MembershipUnderPolygons)
{
    Z::Polygons polygons({0, 1}, 1, false);
    polygons.addZone(0, 1, square(0, 0, 100));
    polygons.addZone(0, 1, square(1000, 1000, 10));
    // This zone puts channel 1 on x. The droplet at channel 0 = 60 and channel 1 = 70 is tested as
    // (70, 60), which is inside, so it is in zones 0 and 2.
    polygons.addZone(1, 0, square(50, 50, 100));
    polygons.addZone(0, 1, square(0, 0, 1000));
    // Without zone 3, the point at 500, 500 falls in no zone.
    polygons.removeZone(3);
    const Z::Zoning zoning = polygons;

    EXPECT_EQ(Z::zonesContaining(zoning, Index(0), dropletWith({{0, 60}, {1, 70}})), (ZoneContainer_t{0, 2}));
    EXPECT_EQ(Z::zonesContaining(zoning, Index(0), dropletWith({{0, 500}, {1, 500}})), ZoneContainer_t{});
    EXPECT_EQ(Z::zonesContaining(zoning, Index(0), dropletWith({{0, 1005}, {1, 1005}})), (ZoneContainer_t{1}));
    // A droplet lacking channel 1 cannot be placed, and the lookup throws out_of_range.
    EXPECT_THROW((void)Z::zonesContaining(zoning, Index(0), dropletWith({{0, 1}})), std::out_of_range);
}

TEST(Zoning, ChannelColourNames)
{
    // The seven names come in channel id order.
    const auto names = Korvan::LibLumetQt::channelColorNames();
    ASSERT_EQ(names.size(), 7u);
    const char* expected[] = {"Blue", "Teal", "Green", "Yellow", "Red", "Infra-Red", "Purple"};
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(names.at(id), QString::fromLatin1(expected[id]));
}

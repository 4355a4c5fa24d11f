#include "liblumetqt/zoning/zonelistcounts.h"
#include "liblumetqt/zoning/zoning.h"

#include "support/dropletfixtures.h"
#include "support/polygonfixtures.h"
#include "support/populationfixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

using Korvan::LibLumet::DropletWithZones;
using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Population::Population;
using Korvan::TestSupport::withZones;
namespace Z = Korvan::LibLumetQt::Zoning;
using Korvan::TestSupport::dropletWith;
using Korvan::TestSupport::square;

// Two overlapping squares and a third apart; four droplets: one in both overlapping zones, one in
// the first only, one in the third zone, one in none.
TEST(ZoneListCounts, ADropletInTwoZonesOfAPopulationCountsOnce)
{
    Z::Polygons polygons({0, 1}, 1, false);
    polygons.addZone(0, 1, square(0, 0, 100));
    polygons.addZone(0, 1, square(50, 50, 100));
    polygons.addZone(0, 1, square(500, 500, 10));
    const Z::Zoning zoning = polygons;

    std::vector<DropletWithZones> droplets;
    for (const auto& [x, y] : {std::pair{75, 75}, std::pair{10, 10}, std::pair{505, 505}, std::pair{300, 300}})
        droplets.push_back(Z::zonedDroplet(zoning, Index(0), dropletWith({{0, std::size_t(x)}, {1, std::size_t(y)}})));
    ASSERT_EQ(droplets[0].zones, (Korvan::LibLumet::ZoneContainer_t{0, 1}));

    const auto counts = Z::ZoneListCounts::of(droplets);
    EXPECT_EQ(counts.dropletCount(), 4u);
    EXPECT_EQ(counts.countInZone(0), 2u);
    EXPECT_EQ(counts.countInZone(1), 1u);
    EXPECT_EQ(counts.countInAny({0, 1}), 2u); // not 3

    struct Case
    {
        Population population;
        Z::PopulationCounts expected;
    };
    const Case cases[] = {
        {withZones({0, 1}), {2, 2}},
        {withZones({1, 0, 1}), {2, 2}},                 // a zone listed twice is still one zone
        {withZones({0, 1, 2}), {3, 1}},
        {withZones({}), {0, 4}},
        {withZones({0}, {1, 2}, true), {2, 1}},         // the shared droplet is positive, not negative
        {withZones({2}, {0, 1}, true), {1, 2}},
        {withZones({0, 1}, {}, true), {2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Z::countPopulation(counts, c.population, Z::zoneCount(zoning)), c.expected);

    // Negatives never exceed what is left: the sum of zone counts (3) would have exceeded the
    // droplets of a smaller chamber and wrapped.
    const auto small = Z::ZoneListCounts::of(std::vector<DropletWithZones>{droplets[0]});
    EXPECT_EQ(Z::countPopulation(small, withZones({0, 1}), 3), (Z::PopulationCounts{1, 0}));
}

TEST(ZoneListCounts, UnionEqualsSumUnderThresholds)
{
    Z::PosNegThreshold thresholds({0, 2}, 1, true);
    thresholds.setThresholdForAllChambers(0, 30000);
    thresholds.setThresholdForAllChambers(2, 30000);
    const Z::Zoning zoning = thresholds;
    std::vector<DropletWithZones> droplets;
    for (const auto& droplet : Korvan::TestSupport::randomDroplets(400, {0, 2}, 5))
        droplets.push_back(Z::zonedDroplet(zoning, Index(0), droplet));
    const auto counts = Z::ZoneListCounts::of(droplets);
    EXPECT_EQ(counts.countInAny({1, 3}), counts.countInZone(1) + counts.countInZone(3));
    EXPECT_EQ(counts.countInZone(0) + counts.countInZone(1) + counts.countInZone(2) + counts.countInZone(3), 400u);
}

TEST(ZoneListCounts, ZoneBeyondTheZoningIsAnError)
{
    Z::ZoneListCounts counts;
    counts.add({0});
    EXPECT_THROW((void)Z::countPopulation(counts, withZones({4}), 4), std::out_of_range);
    EXPECT_THROW((void)Z::countPopulation(counts, withZones({0}, {9}, true), 4), std::out_of_range);
}

// A buffer's lists are counted as the same lists given droplet by droplet: single zones low and
// high, empty lists and longer ones mixed.
TEST(ZoneListCounts, ABuffersListsCountAsTheSameListsGivenOneByOne)
{
    const std::vector<std::vector<std::size_t>> lists{{3}, {}, {0}, {3}, {2000}, {1, 3}, {}, {3}, {1023}, {1024}, {1, 3}, {0, 2, 5, 7}};
    Korvan::LibLumet::ZonedDropletColumns buffer(std::vector<std::uint8_t>{0}, lists.size());
    Z::ZoneListCounts oneByOne;
    for (const auto& zones : lists) {
        buffer.push_back(dropletWith({{0, 1}}), zones);
        oneByOne.add(zones);
    }
    const auto counted = Z::ZoneListCounts::of(buffer);
    EXPECT_EQ(counted.dropletCount(), lists.size());
    for (const std::size_t zone : {0, 1, 2, 3, 5, 7, 1023, 1024, 2000, 4})
        EXPECT_EQ(counted.countInZone(zone), oneByOne.countInZone(zone)) << zone;
    EXPECT_EQ(counted.countInAny({1, 3}), oneByOne.countInAny({1, 3}));
    EXPECT_EQ(counted.countInAnyButNone({3}, {1}), 3u);
    EXPECT_EQ(counted.countInAnyButNone({3}, {1}), oneByOne.countInAnyButNone({3}, {1}));
}

// Every zone's count from one pass is each zone's own count: overlapping lists, a zone listed
// twice, and zones at or past the count asked for.
TEST(ZoneListCounts, CountsOfAllZonesAtOnceAreEachZonesCount)
{
    Z::ZoneListCounts counts;
    for (const std::vector<std::size_t>& zones : std::vector<std::vector<std::size_t>>{
             {0}, {0, 2}, {}, {2, 2}, {1, 2, 5}, {5}, {4}, {0, 2}})
        counts.add(zones);
    const auto all = counts.countsInZones(5);
    ASSERT_EQ(all.size(), 5u);
    for (std::size_t zone = 0; zone < 5; ++zone)
        EXPECT_EQ(all[zone], counts.countInZone(zone)) << zone;
    EXPECT_EQ(all, (std::vector<std::size_t>{3, 1, 4, 0, 1}));
}

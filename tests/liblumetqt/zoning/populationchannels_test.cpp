/*
 * Checks which channels a population depends on under each kind of zoning, and which threshold
 * zones are positive in a given channel position. Under thresholds, zone numbers are bit patterns
 * over the channel list, and a channel is dropped only when the population's zones leave it free.
 * Under polygons, the result is the union of the channel pairs of the zones used.
 */
#include "liblumetqt/zoning/populationchannels.h"

#include "support/populationfixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Population::Population;
using Korvan::TestSupport::withZones;
namespace Z = Korvan::LibLumetQt::Zoning;

namespace {

} // namespace

TEST(PopulationChannels, UnderThresholds)
{
    // With three channels, bit 0 of a zone stands for channel 0, bit 1 for channel 1 and bit 2 for
    // channel 2; zones 1 and 3 share bit 0 set and bit 2 clear, so only channel 1 is free and the
    // answer is {0, 2}.
    Z::PosNegThreshold thresholds({0, 1, 2}, 1, false);
    thresholds.setThresholdForAllChambers(1, 800);
    const Z::Zoning zoning = thresholds;
    using Set = std::set<std::size_t>;
    struct Case
    {
        Population population;
        Set channels;
    };
    const Case cases[] = {
        {withZones({1, 3, 5, 7}), Set{0}},            // channel 0 positive, the others free
        {withZones({1, 3}), Set{0, 2}},
        {withZones({1, 2}), Set{0, 1, 2}},            // no channel shared
        {withZones({1, 3, 5}), Set{0, 1, 2}},         // three zones where the pattern has four
        {withZones({6}), Set{0, 1, 2}},               // one zone fixes every channel
        {withZones({}), Set{0, 1, 2}},
        {withZones({1, 3, 5, 7}, {0}, true), Set{0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Z::populationChannels(zoning, c.population), c.channels);

    // Without chambers there is no box to compare.
    EXPECT_EQ(Z::populationChannels(Z::Zoning(Z::PosNegThreshold({0, 4}, 0, false)), withZones({1, 3})), (Set{0, 4}));
    // Three channels give zones 0 to 7, so zone 8 is out of range.
    EXPECT_THROW((void)Z::populationChannels(zoning, withZones({1, 8})), std::out_of_range);
}

TEST(PopulationChannels, UnderPolygons)
{
    Z::Polygons polygons({0, 2, 4, 6}, 1, false);
    const QPolygonF triangle(QVector<QPointF>{{0, 0}, {1, 0}, {0, 1}});
    polygons.addZone(0, 2, triangle);
    polygons.addZone(2, 4, triangle);
    polygons.addZone(6, 6, triangle);
    // Zone 2 becomes an empty slot that still keeps its channel pair (6, 6).
    polygons.removeZone(2);
    const Z::Zoning zoning = polygons;
    using Set = std::set<std::size_t>;

    // Zones 0 and 1 use the pairs (0, 2) and (2, 4), whose union is {0, 2, 4}.
    EXPECT_EQ(Z::populationChannels(zoning, withZones({0, 1})), (Set{0, 2, 4}));
    EXPECT_EQ(Z::populationChannels(zoning, withZones({})), (Set{0, 2, 4, 6}));
    EXPECT_EQ(Z::populationChannels(zoning, withZones({0}, {2}, true)), (Set{0, 2, 6})); // an empty slot keeps its channels
    EXPECT_EQ(Z::populationChannels(zoning, withZones({0}, {1}, false)), (Set{0, 2}));   // negatives unused without the flag
    EXPECT_THROW((void)Z::populationChannels(zoning, withZones({3})), std::out_of_range);
}

TEST(PopulationChannels, ZonesPositiveInAChannelPosition)
{
    // For three channels, the zones with bit 1 set are 2, 3, 6 and 7; a position past the channel
    // count leaves no zone.
    EXPECT_EQ(Z::zonesPositiveInChannel(3, 1), (std::vector<std::size_t>{2, 3, 6, 7}));
    EXPECT_EQ(Z::zonesPositiveInChannel(3, 0), (std::vector<std::size_t>{1, 3, 5, 7}));
    EXPECT_EQ(Z::zonesPositiveInChannel(1, 0), (std::vector<std::size_t>{1}));
    EXPECT_EQ(Z::zonesPositiveInChannel(7, 6).size(), 64u);
    EXPECT_EQ(Z::zonesPositiveInChannel(7, 6).front(), 64u);
    EXPECT_TRUE(Z::zonesPositiveInChannel(2, 5).empty());
}

/*
 * Tests FluorescenceMap as a map-like container from channel number to value. Iteration, equality
 * and toMap follow ascending channel order whatever the insertion order. Lookups of absent
 * channels fail the way std::map does, and values can be changed through iteration. Indexing
 * refuses channel numbers out of range and new channels once the capacity is full.
 */
#include "liblumetqt/model/fluorescencemap.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

using Korvan::LibLumet::FluorescenceMap;

TEST(FluorescenceMap, KeepsChannelsOrderedWhateverTheInsertionOrder)
{
    FluorescenceMap map;
    map[4] = 40;
    map.emplace(0, 1);
    map.insert_or_assign(2, 20);
    // Emplacing an existing key reports no insertion and keeps the first value, 1, not 99.
    EXPECT_FALSE(map.emplace(0, 99).second);
    EXPECT_EQ(map.at(0), 1U);

    std::vector<std::pair<std::size_t, std::size_t>> seen;
    for (const auto& [channel, value] : map)
        seen.emplace_back(channel, value);
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {2, 20}, {4, 40}}));
    EXPECT_EQ(map, (FluorescenceMap{{4, 40}, {0, 1}, {2, 20}}));
    EXPECT_EQ(map.toMap(), (std::map<std::size_t, std::size_t>{{0, 1}, {2, 20}, {4, 40}}));
    // Building from toMap and comparing with the original shows the conversion loses no entries in
    // either direction.
    EXPECT_EQ(FluorescenceMap(map.toMap()), map);
}

TEST(FluorescenceMap, LookupsOfAnAbsentChannelFail)
{
    FluorescenceMap map{{0, 5}, {2, 7}};
    EXPECT_EQ(map.find(1), map.end());
    EXPECT_EQ(map.find(2)->second, 7U);
    EXPECT_FALSE(map.contains(3));
    EXPECT_THROW(map.at(1), std::out_of_range);
    EXPECT_EQ(map.erase(1), 0U);
    EXPECT_EQ(map.erase(0), 1U);
    EXPECT_EQ(map, (FluorescenceMap{{2, 7}}));
}

TEST(FluorescenceMap, WritesThroughIteration)
{
    FluorescenceMap map{{1, 10}, {3, 30}};
    for (auto&& entry : map)
        entry.second *= 2;
    EXPECT_EQ(map, (FluorescenceMap{{1, 20}, {3, 60}}));
}

TEST(FluorescenceMap, RefusesWhatCannotBeAChannel)
{
    FluorescenceMap map;
    // Channel 256 is refused with out_of_range even on an empty map, before any capacity is used.
    EXPECT_THROW(map[256], std::out_of_range);
    for (std::size_t c = 0; c < FluorescenceMap::maxChannels; ++c)
        map[c] = c;
    // The loop filled channels 0 to maxChannels-1, so 9 is a new key here. The error is
    // length_error, which is the capacity check rather than the range check, and the failed insert
    // leaves the size at the cap.
    EXPECT_THROW(map[9] = 1, std::length_error);
    EXPECT_EQ(map.size(), FluorescenceMap::maxChannels);
}

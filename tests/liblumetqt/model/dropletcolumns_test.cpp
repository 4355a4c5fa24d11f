/*
 * Tests DropletColumns, which holds droplets by field: two positions and one value column per
 * channel. It also tests ZonedDropletColumns, which adds a zone list per droplet. Columns are
 * built from droplet vectors or from a channel list and then filled. Reading by index must give
 * back the same droplets, including in ragged sets where some droplets lack a channel. The tests
 * also cover gathering droplets by index from other columns and the refusal of channels the
 * columns do not hold.
 */
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/zoneddropletcolumns.h"

#include "support/dropletfixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::DropletColumns;
using Korvan::LibLumet::DropletWithZones;
using Korvan::LibLumet::ZonedDropletColumns;
using Korvan::TestSupport::dropletWith;

// insert_or_assign means a channel listed twice keeps its last value.
Droplet dropletAt(int x, int y, std::initializer_list<std::pair<std::size_t, std::size_t>> values)
{
    Droplet droplet;
    droplet.x = x;
    droplet.y = y;
    for (const auto& [channel, value] : values)
        droplet.fluo.insert_or_assign(channel, value);
    return droplet;
}

// The expected channels are the ascending union of all droplets' channels. ragged is true as soon
// as one droplet lacks one of them, as the "first droplet lacks a channel" case shows.
struct ColumnsCase
{
    std::string name;
    std::vector<Droplet> droplets;
    std::vector<std::uint8_t> channels;
    bool ragged;
};

// Droplets held by field read back exactly as they went in, a missing value included.
TEST(DropletColumns, DropletsReadBackAsTheyWentIn)
{
    const std::vector<ColumnsCase> cases{
        {"none", {}, {}, false},
        {"same channels", {dropletAt(1, 2, {{0, 10}, {2, 20}, {4, 30}}), dropletAt(-3, 4, {{0, 11}, {2, 21}, {4, 31}})}, {0, 2, 4}, false},
        {"a droplet lacks a channel", {dropletAt(1, 2, {{0, 10}, {1, 20}}), dropletAt(5, 6, {{0, 12}})}, {0, 1}, true},
        {"the first droplet lacks a channel", {dropletAt(1, 2, {{1, 20}}), dropletAt(5, 6, {{0, 12}, {1, 13}})}, {0, 1}, true},
        {"other channels per droplet", {dropletAt(1, 2, {{0, 1}, {3, 2}}), dropletAt(5, 6, {{2, 3}, {6, 4}})}, {0, 2, 3, 6}, true},
        {"no channel at all", {dropletAt(7, 8, {})}, {}, false},
        {"seven channels, largest ids", {dropletAt(0, 0, {{249, 1}, {250, 2}, {251, 3}, {252, 4}, {253, 5}, {254, 6}, {255, 7}})},
         {249, 250, 251, 252, 253, 254, 255}, false},
    };
    for (const auto& c : cases) {
        const DropletColumns columns(c.droplets);
        EXPECT_EQ(columns.size(), c.droplets.size()) << c.name;
        EXPECT_EQ(columns.channels(), c.channels) << c.name;
        EXPECT_EQ(columns.ragged(), c.ragged) << c.name;
        EXPECT_EQ(columns.toVector(), c.droplets) << c.name;
        EXPECT_TRUE(columns == c.droplets) << c.name;
        // A copy must compare equal to its source and read back the same droplets.
        const DropletColumns copy(columns);
        EXPECT_TRUE(copy == columns) << c.name;
        EXPECT_EQ(copy.toVector(), c.droplets) << c.name;
    }
}

TEST(DropletColumns, AMissingValueStillReadsAsMissing)
{
    const DropletColumns columns({dropletAt(1, 2, {{0, 10}, {1, 20}}), dropletAt(5, 6, {{0, 12}})});
    // The second droplet has no channel 1. The columns must report it missing instead of reading a
    // zero.
    EXPECT_THROW((void)columns[1].fluorescence(1), std::out_of_range);
    EXPECT_EQ(columns[1].fluorescence(0), 12u);
    EXPECT_TRUE(columns.carries(0, 1));
    EXPECT_FALSE(columns.carries(1, 1));
}

// Reads alternate between chambers of other channels, as a walk over a run's buffers does; each
// droplet still carries its own chamber's channels.
TEST(DropletColumns, ChambersOfOtherChannelsReadInTurnKeepTheirOwnChannels)
{
    const std::vector<Droplet> first{dropletAt(1, 2, {{0, 10}, {2, 20}}), dropletAt(3, 4, {{0, 11}, {2, 21}})};
    const std::vector<Droplet> second{dropletAt(5, 6, {{1, 30}, {2, 40}, {5, 50}})};
    const DropletColumns a(first);
    const DropletColumns b(second);
    // Running two rounds in alternating order checks that a read from one set of columns leaves
    // nothing behind that changes the next read from another.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a[1], first[1]);
        EXPECT_EQ(b[0], second[0]);
        EXPECT_EQ(a[0], first[0]);
    }
}

TEST(DropletColumns, ValuesLieInOneColumnPerChannel)
{
    const DropletColumns columns({dropletAt(1, 2, {{0, 10}, {4, 30}}), dropletAt(3, 4, {{0, 11}, {4, 31}})});
    // With channels {0, 4}, channel 4 is column 1. An absent channel gives channelCount(), 2 here,
    // as its end marker.
    ASSERT_EQ(columns.columnOf(4), 1u);
    EXPECT_EQ(columns.columnOf(2), columns.channelCount());
    EXPECT_EQ(columns.column(1)[0], 30u);
    EXPECT_EQ(columns.column(1)[1], 31u);
    EXPECT_EQ(columns.x(1), 3);
    EXPECT_EQ(columns.y(1), 4);
    // Two positions and one value per channel, nothing per droplet beside them.
    EXPECT_EQ(columns.memoryBytes() - columns.channels().capacity(), 2 * (8 + 2 * 8u));
}

TEST(DropletColumns, AChannelTheColumnsLackAndAnOutOfRangeIndexAreRefused)
{
    // The columns hold channels 0 and 2 and start with no droplets, which is why at(0) is out of
    // range.
    DropletColumns columns({0, 2}, 2);
    EXPECT_THROW(columns.push_back(dropletWith({{1, 5}})), std::invalid_argument);
    EXPECT_THROW((void)columns.at(0), std::out_of_range);
    // A channel list that is not in ascending order is refused.
    EXPECT_THROW(DropletColumns({2, 0}, 1), std::invalid_argument);
}

TEST(ZonedDropletColumns, DropletsKeepTheirZoneLists)
{
    ZonedDropletColumns zoned({0, 1}, 2);
    zoned.push_back(DropletWithZones(dropletAt(1, 2, {{0, 3}, {1, 4}}), {2, 5}));
    zoned.push_back(DropletWithZones(dropletAt(3, 4, {{0, 5}, {1, 6}}), {}));
    const std::vector<DropletWithZones> expected{DropletWithZones(dropletAt(1, 2, {{0, 3}, {1, 4}}), {2, 5}),
                                                 DropletWithZones(dropletAt(3, 4, {{0, 5}, {1, 6}}), {})};
    // Both droplets keep their own zone lists, including an empty one.
    EXPECT_TRUE(zoned == expected);
    EXPECT_EQ(zoned[0].zones, (std::vector<std::size_t>{2, 5}));
    EXPECT_TRUE(zoned.zones()[1].empty());
}

} // namespace

// Droplets gathered by index read as the same droplets, in the order of the indices, a missing
// value still missing; gathering after uniform droplets keeps those whole.
TEST(DropletColumns, GatheredDropletsReadAsTheSourcesAtThoseIndices)
{
    const std::vector<Droplet> uniform{dropletAt(1, 2, {{0, 10}, {2, 20}}), dropletAt(3, 4, {{0, 11}, {2, 21}}),
                                       dropletAt(5, 6, {{0, 12}, {2, 22}})};
    const std::vector<Droplet> ragged{dropletAt(7, 8, {{0, 13}}), dropletAt(9, 10, {{0, 14}, {2, 24}}), dropletAt(11, 12, {{2, 25}})};
    const DropletColumns whole(uniform);
    const DropletColumns partial(ragged);
    ASSERT_TRUE(partial.ragged());

    // The gathered columns start empty over channels 0 and 2 and are filled only through
    // appendGathered.
    DropletColumns gathered(std::vector<std::uint8_t>{0, 2}, 5);
    const std::vector<std::uint32_t> fromWhole{2, 0};
    const std::vector<std::uint32_t> fromPartial{2, 1, 0};
    // Gathering from uniform columns keeps the result non-ragged. The first ragged source makes it
    // ragged.
    gathered.appendGathered(whole, fromWhole);
    EXPECT_FALSE(gathered.ragged());
    gathered.appendGathered(partial, fromPartial);
    EXPECT_TRUE(gathered.ragged());
    // Droplets follow the order of the index lists, one source after the other, as uniform 2, 0
    // then ragged 2, 1, 0.
    EXPECT_EQ(gathered.toVector(), (std::vector<Droplet>{uniform[2], uniform[0], ragged[2], ragged[1], ragged[0]}));
    // Gathered droplet 2 is ragged[2], which carries no channel 0.
    EXPECT_THROW((void)gathered[2].fluorescence(0), std::out_of_range);
}

/*
 * Tests channelValues, which reads one channel of a chamber's droplets from a DropletColumns. When
 * every droplet carries the channel, it returns a pointer to one value per droplet. When any
 * droplet lacks the channel, it throws std::out_of_range. For a chamber with no droplets it
 * returns null.
 */
#include "visualization/dotplots/chambercolumns.h"

#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/dropletcolumns.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

// Builds a droplet whose fluo map holds the given channel and value pairs.
LibLumet::Droplet dropletOf(std::vector<std::pair<std::size_t, std::size_t>> values)
{
    LibLumet::Droplet droplet;
    for (const auto& [channel, value] : values)
        droplet.fluo.emplace(channel, value);
    return droplet;
}

// A plot reading a channel some droplet lacks must fail as reading that droplet would, never read
// the gap in the column as a value.
TEST(ChannelValues, ReadsTheColumnOrFailsLikeTheDropletsLookup)
{
    const std::vector<LibLumet::Droplet> even = {dropletOf({{1, 10}, {2, 20}}), dropletOf({{1, 11}, {2, 21}})};
    // ragged: the second droplet lacks channel 2, so only channel 1 is carried by every droplet.
    const std::vector<LibLumet::Droplet> ragged = {dropletOf({{1, 10}, {2, 20}}), dropletOf({{1, 11}})};
    struct Case
    {
        const char* name;
        std::vector<LibLumet::Droplet> droplets;
        std::size_t channel;
        std::optional<std::vector<std::uint64_t>> values; // none: refused
    };
    const Case cases[] = {
        {"every droplet carries it", even, 2, std::vector<std::uint64_t>{20, 21}},
        {"no droplet carries it", even, 3, std::nullopt},
        {"carried by all of a ragged chamber", ragged, 1, std::vector<std::uint64_t>{10, 11}},
        {"one droplet lacks it", ragged, 2, std::nullopt},
    };
    for (const auto& [name, droplets, channel, expected] : cases) {
        // The columns are built again for each case from that case's droplets.
        const LibLumet::DropletColumns fields(droplets);
        if (!expected) {
            EXPECT_THROW(channelValues(fields, channel), std::out_of_range) << name;
            continue;
        }
        const std::uint64_t* values = channelValues(fields, channel);
        ASSERT_NE(values, nullptr) << name;
        // The pointer is read for exactly fields.size() values, one per droplet.
        EXPECT_EQ(std::vector<std::uint64_t>(values, values + fields.size()), *expected) << name;
    }
    // An empty chamber gives null rather than throwing.
    EXPECT_EQ(channelValues(LibLumet::DropletColumns(std::vector<LibLumet::Droplet>{}), 1), nullptr);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

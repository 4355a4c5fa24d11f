/*
 * Checks how per-channel states map to zone indices. Each positive channel sets one bit, in
 * ascending channel order, and the mapping must also run back. The tests also cover expanding
 * patterns where Undefined matches both states, and the error once a bit would pass 64.
 */
#include "liblumetqt/zoning/channelstate.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt::Zoning;
using S = ChannelState;

TEST(ChannelState, ZoneIndexAndStatesRoundTrip)
{
    const std::map<std::size_t, ChannelState> states{{0, S::Positive}, {2, S::Negative}, {4, S::Positive}};
    // Channel 0 is positive (bit 0 = 1) and channel 4 is positive (bit 2 = 4), so the index is 1 +
    // 4 = 5.
    EXPECT_EQ(zoneIndexFromChannelStates(states), 5u);
    EXPECT_EQ(channelStatesFromZoneIndex(5, {0, 2, 4}), states);
    EXPECT_EQ(zoneIndexFromChannelStates({}), 0u);
    // Undefined adds nothing; the lowest channel owns bit 0 whatever its id.
    EXPECT_EQ(zoneIndexFromChannelStates({{3, S::Undefined}, {6, S::Positive}}), 2u);
    // Bits beyond the channel list are ignored.
    EXPECT_EQ(channelStatesFromZoneIndex(0b1110, {1, 4}),
              (std::map<std::size_t, ChannelState>{{1, S::Negative}, {4, S::Positive}}));

    // Every index of seven channels, 0 to 127, must survive the round trip.
    for (std::size_t zone = 0; zone < 128; ++zone)
        ASSERT_EQ(zoneIndexFromChannelStates(channelStatesFromZoneIndex(zone, {0, 1, 2, 3, 4, 5, 6})), zone);
}

TEST(ChannelState, ZonesMatchingPatterns)
{
    // Channel 0 fixes bit 0 to 1, channel 4 fixes bit 2 to 0, and channel 2 is free, which gives
    // zones 1 and 3.
    EXPECT_EQ(zonesMatchingChannelStates({{0, S::Positive}, {2, S::Undefined}, {4, S::Negative}}),
              (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(zonesMatchingChannelStates({{0, S::Undefined}, {2, S::Undefined}, {4, S::Undefined}}),
              (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(zonesMatchingChannelStates({{0, S::Positive}, {2, S::Negative}, {4, S::Positive}}),
              (std::vector<std::size_t>{5}));
    EXPECT_EQ(zonesMatchingChannelStates({{1, S::Undefined}, {3, S::Positive}, {5, S::Undefined}}),
              (std::vector<std::size_t>{2, 3, 6, 7}));
    // With no channels the only zone is 0.
    EXPECT_EQ(zonesMatchingChannelStates({}), (std::vector<std::size_t>{0}));
}

TEST(ChannelState, PowersBeyondSixtyFourBitsThrowInsteadOfWrapping)
{
    std::map<std::size_t, ChannelState> wide;
    for (std::size_t channel = 0; channel < 65; ++channel)
        wide[channel] = S::Negative;
    // The 65th channel would need bit 64, which no 64-bit index holds, so the conversion throws.
    wide[64] = S::Positive;
    EXPECT_THROW((void)zoneIndexFromChannelStates(wide), gsl::narrowing_error);
}

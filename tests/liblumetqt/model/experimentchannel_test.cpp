/*
 * Checks that channelMapsEqual compares channel maps by channel id, target, colour and fluorophore
 * but ignores the display name. It also checks that channelIdsOf returns the keys of any map in
 * ascending order.
 */
#include "liblumetqt/model/experimentchannel.h"

#include <gtest/gtest.h>

#include <map>

using namespace Korvan::LibLumetQt::Data;

TEST(ExperimentChannel, MapsCompareWithoutDisplayNames)
{
    const ExperimentChannels a{{0, {L"FAM", L"T1", L"#0000ff", L"Blue"}}, {2, {L"HEX", L"T2", L"green", L"Green"}}};
    ExperimentChannels renamed = a;
    renamed[2].name = L"Mine";
    EXPECT_TRUE(channelMapsEqual(a, renamed));

    ExperimentChannels otherTarget = a;
    otherTarget[0].targetId = L"T9";
    ExperimentChannels otherColour = a;
    otherColour[2].color = L"#00ff00";
    ExperimentChannels otherFluorophore = a;
    otherFluorophore[0].fluorophore = L"fam";
    ExperimentChannels otherIds{{0, a.at(0)}, {3, a.at(2)}};
    ExperimentChannels fewer{{0, a.at(0)}};
    // Each mismatch is checked in both argument orders, so the comparison must be symmetric. The
    // fluorophore case differs only by letter case ("fam" against "FAM"), so the match is
    // case-sensitive. The fewer case has a missing entry and the ids case has a different key.
    for (const auto* other : {&otherTarget, &otherColour, &otherFluorophore, &otherIds, &fewer}) {
        EXPECT_FALSE(channelMapsEqual(a, *other));
        EXPECT_FALSE(channelMapsEqual(*other, a));
    }
}

TEST(ExperimentChannel, ChannelIdsOfAnyMapAscending)
{
    // Keys inserted as 4, 0, 2 come back as 0, 2, 4 widened to std::uint64_t; an empty map gives
    // an empty vector.
    EXPECT_EQ(channelIdsOf(std::map<std::size_t, int>{{4, 0}, {0, 0}, {2, 0}}), (std::vector<std::uint64_t>{0, 2, 4}));
    EXPECT_TRUE(channelIdsOf(ExperimentChannels{}).empty());
}

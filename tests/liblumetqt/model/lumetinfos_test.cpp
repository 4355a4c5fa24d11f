/*
 * Tests the default values of LumetInfos and that copies of one experiment record are independent
 * values. Copies compare equal only when every field matches, positions included.
 */
#include "liblumetqt/model/lumetinfos.h"

#include <gtest/gtest.h>

#include <utility>

using Korvan::LibLumet::LumetInfos;

TEST(LumetInfos, Defaults)
{
    const LumetInfos infos;
    EXPECT_EQ(infos.softwareVersion, Korvan::LibUtils::KorvanVersion(0, 0, 0, 3));
    EXPECT_EQ(infos.mixName, L"n.a.");
    EXPECT_EQ(infos.templateName, L"n.a.");
    EXPECT_EQ(infos.kitName, L"n.a.");
    EXPECT_FALSE(infos.isOfficialTemplate);
    EXPECT_FALSE(infos.chipType.has_value());
    EXPECT_EQ(infos.holderPosition, 0u);
    EXPECT_EQ(infos.chipPosition, 0u);
    // Every other text field defaults to empty, unlike the three names, which default to a
    // placeholder.
    for (const std::wstring* text : {&infos.experimentId, &infos.softwareName, &infos.serialNumber, &infos.scannerResolution,
                                     &infos.userName, &infos.timestamp, &infos.scannerType, &infos.chipHolderId})
        EXPECT_TRUE(text->empty());
}

TEST(LumetInfos, EachChamberOwnsItsCopy)
{
    LumetInfos experiment;
    experiment.experimentId = L"EXP-\u00e9-1";
    experiment.chipType = Korvan::LibLumet::ChipType::Vasko;
    experiment.userName = L"  keeps blanks  ";

    LumetInfos first = experiment;
    LumetInfos second = experiment;
    first.chipPosition = 1;
    second.chipPosition = 2;
    second.holderPosition = 1;
    EXPECT_FALSE(first == second);
    // Changing a copy leaves the source at its default chip position of 0.
    EXPECT_EQ(experiment.chipPosition, 0u);

    second.chipPosition = first.chipPosition;
    second.holderPosition = first.holderPosition;
    EXPECT_EQ(first, second);

    // Non-ASCII characters and surrounding blanks survive the move unchanged.
    const LumetInfos moved = std::move(first);
    EXPECT_EQ(moved.experimentId, L"EXP-\u00e9-1");
    EXPECT_EQ(moved.userName, L"  keeps blanks  ");
    EXPECT_EQ(moved.chipType, Korvan::LibLumet::ChipType::Vasko);
}

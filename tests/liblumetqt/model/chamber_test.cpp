/*
 * Tests the chamber model. They cover how chip id, chamber id, sample name and context join into
 * the label, display name and sample-with-context name, and how images are assigned to channels in
 * ascending channel order. They also check what a newly built chamber holds, that it can be moved
 * but not copied, and that asking for the image of a channel without one ends the process. Two
 * helpers build a small solid image and a chamber over channels 0, 1 and 4 with one droplet and
 * fixed quality, volume and protocol key.
 */
#include "liblumetqt/model/chamber.h"
#include "support/chamberfixtures.h"
#include "support/dropletfixtures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <type_traits>

using Korvan::LibLumetQt::Data::Chamber;
using Korvan::LibLumetQt::Data::ChamberChannelData;
using Korvan::LibLumetQt::Data::ChamberQuality;
using Korvan::LibLumetQt::Data::ProtocolKey;
using Korvan::TestSupport::chamberNamed;
using Korvan::TestSupport::dropletWith;

namespace {

QImage filled(Qt::GlobalColor color)
{
    // The image is tiny and single-coloured, so pixel (0, 0) alone tells which image a channel
    // received.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

Chamber chamberWithImages(std::vector<QImage> images)
{
    // Channels 0, 1 and 4 leave a gap, so the third image must land on channel 4 and channel 2
    // must have none.
    Chamber::ChannelData channels{{0, {}}, {1, {}}, {4, {}}};
    // The chamber gets one droplet with values on all three channels, artifact (3, 5), quality
    // Yellow with a Focus indicator, protocol key 7 and volume 0.85. The next test checks each of
    // these back.
    return Chamber(L"C1", L"A", L"S1", L"", {dropletWith({{0, 10}, {1, 20}, {4, 30}})}, std::move(channels), {{3, 5}},
                   std::move(images), L"run.zavdata", ChamberQuality{L"Yellow", {{L"Focus", {L"Green", L"0.9"}}}}, {},
                   ProtocolKey(7), 0.85);
}

} // namespace

TEST(Chamber, NamesJoinIdsSampleAndContext)
{
    struct Case
    {
        std::wstring chip, chamber, sample, context;
        std::wstring label, displayName, sampleWithContext;
    };
    // The rules: label is chip-chamber plus "_context" when a context exists, the display name
    // inserts "_sample" before that suffix, and sample-with-context is the sample plus the same
    // suffix. Empty parts stay as empty separators, as in "-_" and "__x". The last case also
    // carries a non-BMP character through unchanged.
    const std::vector<Case> cases{
        {L"C1", L"A", L"S1", L"", L"C1-A", L"C1-A_S1", L"S1"},
        {L"C1", L"A", L"S1", L"rep2", L"C1-A_rep2", L"C1-A_S1_rep2", L"S1_rep2"},
        {L"", L"", L"", L"", L"-", L"-_", L""},
        {L"C\u00e9", L"B\U0001F600", L"", L"x", L"C\u00e9-B\U0001F600_x", L"C\u00e9-B\U0001F600__x", L"_x"},
    };
    for (const auto& c : cases) {
        const Chamber chamber = chamberNamed(c.chip, c.chamber, c.sample, c.context);
        EXPECT_EQ(chamber.label(), c.label);
        EXPECT_EQ(chamber.displayName(), c.displayName);
        EXPECT_EQ(chamber.sampleNameWithContext(), c.sampleWithContext);
    }
}

TEST(Chamber, SetContextChangesEveryName)
{
    Chamber chamber = chamberNamed(L"C1", L"A", L"S1");
    chamber.setContext(L"rep2");
    EXPECT_EQ(chamber.label(), L"C1-A_rep2");
    // Passing the chamber's own context back must keep it rather than clear it.
    chamber.setContext(chamber.context());
    EXPECT_EQ(chamber.context(), L"rep2");
    // An empty context removes the "_context" suffix again.
    chamber.setContext(L"");
    EXPECT_EQ(chamber.displayName(), L"C1-A_S1");
}

TEST(Chamber, ImagesGoToChannelsInAscendingOrder)
{
    const Chamber chamber = chamberWithImages({filled(Qt::red), filled(Qt::green), filled(Qt::blue)});
    EXPECT_EQ(chamber.image(0).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(chamber.image(1).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(chamber.image(4).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(chamber.hasImage(2));

    // More images than channels: the extra ones are dropped.
    const Chamber extra = chamberWithImages({filled(Qt::red), filled(Qt::green), filled(Qt::blue), filled(Qt::white)});
    EXPECT_EQ(extra.images().size(), 3U);
    EXPECT_EQ(extra.image(4).pixelColor(0, 0), QColor(Qt::blue));
}

TEST(Chamber, NewChamberKeepsWhatItWasGivenAndStartsUndefined)
{
    // With no images given, the positions and validity start at 0 and mixName reads "n.a.".
    const Chamber chamber = chamberWithImages({});
    EXPECT_TRUE(chamber.images().empty());
    EXPECT_EQ(chamber.displayPosition, 0U);
    EXPECT_EQ(chamber.displaySubPosition, 0U);
    EXPECT_EQ(chamber.validity, 0);
    EXPECT_EQ(chamber.qualityFlag(), L"Yellow");
    EXPECT_EQ(chamber.quality().indicators.at(L"Focus").second, L"0.9");
    ASSERT_EQ(chamber.dropletCount(), 1U);
    EXPECT_EQ(chamber.dropletsBegin()->fluorescence(4), 30U);
    EXPECT_EQ(chamber.artifacts(), (std::vector<Chamber::ArtifactPosition>{{3, 5}}));
    EXPECT_EQ(chamber.dropletVolume(), 0.85);
    EXPECT_EQ(chamber.protocolKey, ProtocolKey(7));
    EXPECT_EQ(chamber.sourceFile(), L"run.zavdata");
    EXPECT_EQ(chamber.channelData.size(), 3U);
    EXPECT_EQ(chamber.infos.mixName, L"n.a.");
}

TEST(Chamber, MovesWithoutCopyingItsDroplets)
{
    // The chamber cannot be copied and moves without throwing, so a growing vector of chambers
    // must move them.
    static_assert(!std::is_copy_constructible_v<Chamber>);
    static_assert(std::is_nothrow_move_constructible_v<Chamber>);
    Chamber first = chamberWithImages({filled(Qt::red), filled(Qt::green), filled(Qt::blue)});
    const auto* droplets = &*first.dropletsBegin();
    std::vector<Chamber> experiment;
    experiment.push_back(std::move(first));
    experiment.push_back(chamberNamed(L"C1", L"B", L"S2"));
    // The droplet address survives being moved into the vector and a further push_back, so the
    // droplet storage moved with the chamber.
    EXPECT_EQ(&*experiment.front().dropletsBegin(), droplets);
    EXPECT_EQ(experiment.front().image(1).pixelColor(0, 0), QColor(Qt::green));
}

TEST(ChamberDeathTest, ImageOfAChannelWithoutImageEndsTheProcess)
{
    const Chamber chamber = chamberWithImages({});
    // Both an empty image list and a channel outside 0, 1 and 4 end the process rather than
    // returning an empty image.
    EXPECT_DEATH(static_cast<void>(chamber.image(0)), "");
    const Chamber withImages = chamberWithImages({filled(Qt::red), filled(Qt::green), filled(Qt::blue)});
    EXPECT_DEATH(static_cast<void>(withImages.image(2)), "");
}

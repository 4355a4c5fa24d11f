/*
 * Tests chamberImages, which turns channel PNGs named <chamber>_CH_<n>.png in a chamber folder
 * into a map from channel to decoded image. From file version 3 the map depends on
 * <chamber>_MASK.png being present, and the mask zeroes pixels. Also covered are the errors for
 * unknown chambers, mask size mismatches and undecodable files, and the name helpers for channel
 * images and tif files.
 */
#include "libzavcore/experimentfile.h"
#include "libzavcore/zipstorage.h"

#include "support/tempfolder.h"
#include "support/zavdatabuilder.h"

#include <gtest/gtest.h>

#include "archivefixture.h"

using namespace Korvan::LibZavCore;
using namespace Korvan::LibZavCore::IO;
using Korvan::LibImageProcessing::PixelPosition;
using Korvan::TestSupport::TempFolder;
using Korvan::TestSupport::ZavDataBuilder;
using nlohmann::json;

namespace {

class ChamberImages : public ArchiveFixture
{
protected:
    // Builds an archive with the given file version and one chamber, A1 on chip 0, plus a 2x2 PNG
    // for each listed channel, each holding the pixel values 51, 102, 153 and 255.
    ZavDataBuilder chamberWithChannels(std::uint64_t fileVersion, const std::vector<int>& channels)
    {
        ZavDataBuilder builder;
        builder.experiment({{"chip_type", "VaskoV2"}, {"file_version", fileVersion}}).chip(0).chamber(0, "A1", {{"sample_id", 1}});
        for (const int channel : channels)
            builder.chamberFile(0, "A1", "A1_CH_" + std::to_string(channel) + ".png", ZavDataBuilder::png(2, 2, {51, 102, 153, 255}));
        return builder;
    }

    const ChamberLocation a1{{0}, L"A1"};
};

// Collects the map's keys in its iteration order; the tests compare them with ascending lists.
std::vector<std::uint64_t> channelsOf(const ChannelImageMap& images)
{
    std::vector<std::uint64_t> channels;
    for (const auto& [channel, image] : images)
        channels.push_back(channel);
    return channels;
}

} // namespace

TEST_F(ChamberImages, ChannelsFoundAndDecoded)
{
    // Channel 7 is written but only 0, 1 and 3 are expected back.
    auto& file = open(chamberWithChannels(2, {0, 1, 3, 7}));
    const auto images = file.chamberImages(a1);
    ASSERT_TRUE(images.has_value() && images->has_value());
    EXPECT_EQ(channelsOf(**images), (std::vector<std::uint64_t>{0, 1, 3}));
    const auto& image = *(**images).at(1);
    EXPECT_EQ(image.type(), 5);
    // Pixel values are scaled to 0..1: 51 reads as 0.2 and 255 as 1.0.
    EXPECT_FLOAT_EQ(image.value(PixelPosition{0, 0}), 0.2);
    EXPECT_FLOAT_EQ(image.value(PixelPosition{1, 1}), 1.0);
}

TEST_F(ChamberImages, MaskByFileVersion)
{
    auto unmasked = chamberWithChannels(2, {0});
    // Version 2 returns images with no mask, while version 3 without a mask gives an empty
    // optional, not an error.
    EXPECT_TRUE(open(unmasked).chamberImages(a1).value().has_value()) << "version 2 needs no mask";
    auto withoutMask = chamberWithChannels(3, {0});
    EXPECT_FALSE(open(withoutMask).chamberImages(a1).value().has_value()) << "version 3 without mask shows nothing";

    auto masked = chamberWithChannels(3, {0, 2});
    // Mask pixels are 255, 0, 0, 255, so the channel keeps 51 and 255 (0.2 and 1.0) and the two
    // pixels under 0 read as 0.
    masked.chamberFile(0, "A1", "A1_MASK.png", ZavDataBuilder::png(2, 2, {255, 0, 0, 255}));
    const auto images = open(masked).chamberImages(a1);
    ASSERT_TRUE(images.has_value() && images->has_value());
    const auto& image = *(**images).at(2);
    EXPECT_FLOAT_EQ(image.value(PixelPosition{0, 0}), 0.2);
    EXPECT_FLOAT_EQ(image.value(PixelPosition{1, 0}), 0.0);
    EXPECT_FLOAT_EQ(image.value(PixelPosition{0, 1}), 0.0);
    EXPECT_FLOAT_EQ(image.value(PixelPosition{1, 1}), 1.0);
}

TEST_F(ChamberImages, NoImagesNeedsNoExperimentEntry)
{
    // With no Experiment.json the call still succeeds with no images, yet an unknown chamber such
    // as B1 is still an error.
    auto& file = open(ZavDataBuilder().chip(0).chamber(0, "A1", {{"sample_id", 1}}));
    const auto images = file.chamberImages(a1);
    ASSERT_TRUE(images.has_value());
    EXPECT_FALSE(images->has_value());
    EXPECT_EQ(file.chamberImages({{0}, L"B1"}).error().message, L"Chamber identification unknown for current run, chip index:0 and chamber: B1");
}

TEST_F(ChamberImages, BadImagesAndMasksAreErrors)
{
    auto wrongSize = chamberWithChannels(3, {0});
    // A mask whose size differs from a channel image is an error, and the message quotes both
    // sizes.
    wrongSize.chamberFile(0, "A1", "A1_MASK.png", ZavDataBuilder::png(3, 2, 255));
    const auto sized = open(wrongSize).chamberImages(a1);
    ASSERT_FALSE(sized.has_value());
    EXPECT_EQ(sized.error().message, L"The mask of chamber A1 of chip index 0 is 3x2, its channel 0 image 2x2");

    auto brokenMask = chamberWithChannels(3, {0});
    brokenMask.chamberFile(0, "A1", "A1_MASK.png", "not a png");
    // An undecodable mask is reported by its path inside the archive.
    EXPECT_EQ(open(brokenMask).chamberImages(a1).error().message, L"The image lmts/1/1/1.1/A1_MASK.png cannot be decoded");

    auto brokenChannel = chamberWithChannels(2, {0});
    // One empty channel file fails the whole call, even though channel 0 is valid.
    brokenChannel.chamberFile(0, "A1", "A1_CH_1.png", "");
    EXPECT_EQ(open(brokenChannel).chamberImages(a1).error().message, L"The image lmts/1/1/1.1/A1_CH_1.png cannot be decoded");
}

TEST(ChamberImageNames, TifAndChannelNames)
{
    // The name is built as <chamber>_CH_<channel><extension>. isTifName accepts only a lowercase
    // ".tif" or ".tiff" ending, including a bare extension, but not "tif" without the dot.
    EXPECT_EQ(channelImageName(L"B2", 6, L".png"), L"B2_CH_6.png");
    for (const std::wstring name : {L"image.tif", L"image.tiff", L".tif", L".tiff"})
        EXPECT_TRUE(isTifName(name)) << name;
    for (const std::wstring name : {L"image.TIF", L"image.tif.png", L"image.tifx", L"tif"})
        EXPECT_FALSE(isTifName(name)) << name;
}

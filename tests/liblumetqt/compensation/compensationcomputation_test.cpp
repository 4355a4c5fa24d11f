/*
 * Tests CompensationComputation, which derives a spill matrix and a background from control
 * chambers held in a PipelineSet, together with the helper functions it uses. The fixture collects
 * chambers with add and passes them to the pipelines with build, so all adds come first. The
 * parameters name the channels, a threshold per channel that splits negatives from positives, the
 * positive-control chambers of each channel, and optionally no-template chambers and channels left
 * uncompensated. coefficients gives the flat matrix and compute gives the Compensation; compute
 * throws a RuntimeError when a side has no droplets, a channel has no control, or the matrix is
 * singular.
 */
#include "liblumetqt/compensation/compensationcomputation.h"
#include "liblumetqt/dropletpipeline/pipelineset.h"
#include "libutils/runtimeerror.h"
#include "support/dropletfixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvan;
using LibLumet::Droplet;
using LibLumet::Index;
using LibLumetQt::CompensationComputation;
using LibLumetQt::CompensationComputationParameters;
using TestSupport::dropletWith;

namespace {

// Chambers of two-channel droplets: `count` copies of each given droplet.
std::vector<Droplet> copies(std::initializer_list<Droplet> droplets, std::size_t count = 10)
{
    std::vector<Droplet> result;
    for (const auto& droplet : droplets)
        for (std::size_t i = 0; i < count; ++i)
            result.push_back(droplet);
    return result;
}

class CompensationComputationTest : public ::testing::Test
{
protected:
    void add(std::vector<Droplet> droplets)
    {
        chambers.push_back(std::move(droplets));
    }
    void build()
    {
        for (const auto& droplets : chambers)
            pipelines.addChamber(droplets);
    }

    // Each chamber waits here until build hands it to the pipelines, one chamber per add, in
    // order, so chamber indices follow the order of the add calls.
    std::vector<std::vector<Droplet>> chambers;
    LibLumetQt::DropletPipeline::PipelineSet pipelines;
};

} // namespace

TEST_F(CompensationComputationTest, TwoChannelExampleWithAndWithoutNoTemplateControls)
{
    // Channel 0 controls: negatives (100, 50), positives (1100, 150); channel 1 controls:
    // negatives (100, 50), positives (150, 1050); no-template droplets at (100, 50).
    add(copies({dropletWith({{0, 100}, {1, 50}}), dropletWith({{0, 1100}, {1, 150}})}));
    add(copies({dropletWith({{0, 100}, {1, 50}}), dropletWith({{0, 150}, {1, 1050}})}));
    add(copies({dropletWith({{0, 90}, {1, 40}}), dropletWith({{0, 110}, {1, 60}})}));
    build();
    CompensationComputationParameters parameters;
    parameters.channels = {0, 1};
    parameters.thresholds = {{0, 600}, {1, 600}};
    parameters.ptcChambers = {{0, {Index(0)}}, {1, {Index(1)}}};
    parameters.ntcChambers = {Index(2)};

    const CompensationComputation withNtc(pipelines, parameters);
    // Channel 0's spill into channel 1 is (150 - 50) / (1100 - 100) = 0.1, and channel 1's spill
    // into channel 0 is (150 - 100) / (1050 - 50) = 0.05. Written row by row this gives (1, 0.1,
    // 0.05, 1).
    EXPECT_EQ(withNtc.coefficients(), (std::vector<double>{1, 0.1, 0.05, 1}));
    const auto matrix = withNtc.compute();
    EXPECT_DOUBLE_EQ(matrix.matrixValue(1, 0), 0.1);
    EXPECT_DOUBLE_EQ(matrix.matrixValue(0, 1), 0.05);
    // With no-template chambers, the background is the mean of their droplets: (90 + 110) / 2 =
    // 100 and (40 + 60) / 2 = 50.
    EXPECT_DOUBLE_EQ(matrix.translation(0), 100);
    EXPECT_DOUBLE_EQ(matrix.translation(1), 50);

    parameters.ntcChambers.clear();
    // Without them, the background here equals the negatives of the control chambers, (100, 50).
    const auto background = CompensationComputation(pipelines, parameters).compute();
    EXPECT_DOUBLE_EQ(background.translation(0), 100);
    EXPECT_DOUBLE_EQ(background.translation(1), 50);
    // Applying it puts a positive of channel 0 back on the channel-1 background.
    const auto corrected = background.apply(dropletWith({{0, 1100}, {1, 150}}).fluo);
    EXPECT_EQ(corrected.at(0), 1100u);
    EXPECT_EQ(corrected.at(1), 50u);
}

TEST_F(CompensationComputationTest, LeftOutChannelHasTheIdentityRowAndColumn)
{
    add(copies({dropletWith({{0, 100}, {1, 50}, {2, 70}}), dropletWith({{0, 1100}, {1, 150}, {2, 570}})}));
    add(copies({dropletWith({{0, 100}, {1, 50}, {2, 70}}), dropletWith({{0, 150}, {1, 1050}, {2, 370}})}));
    add(copies({dropletWith({{0, 100}, {1, 50}, {2, 30}})}));
    build();
    CompensationComputationParameters parameters;
    parameters.channels = {0, 1, 2};
    // A threshold of 10000 leaves every channel-2 droplet negative. Listing channel 2 as
    // uncompensated keeps its row and column at the identity even though its positives differ.
    parameters.thresholds = {{0, 600}, {1, 600}, {2, 10000}};
    parameters.ptcChambers = {{0, {Index(0)}}, {1, {Index(1)}}};
    parameters.uncompensatedChannels = {2};
    parameters.ntcChambers = {Index(2)};
    const CompensationComputation computation(pipelines, parameters);
    EXPECT_EQ(computation.coefficients(), (std::vector<double>{1, 0.1, 0, 0.05, 1, 0, 0, 0, 1}));
    // The translation of the uncompensated channel still comes from the no-template chamber, which
    // is 30; without that chamber it is 0.
    EXPECT_DOUBLE_EQ(computation.compute().translation(2), 30);
    parameters.ntcChambers.clear();
    EXPECT_DOUBLE_EQ(CompensationComputation(pipelines, parameters).compute().translation(2), 0);
}

TEST_F(CompensationComputationTest, ASideWithoutDropletsIsRefusedWithItsReason)
{
    // Every droplet of channel 1's control chamber lies above its threshold.
    add(copies({dropletWith({{0, 100}, {1, 50}}), dropletWith({{0, 1100}, {1, 150}})}));
    add(copies({dropletWith({{0, 150}, {1, 1050}})}));
    build();
    CompensationComputationParameters parameters;
    parameters.channels = {0, 1};
    parameters.thresholds = {{0, 600}, {1, 600}};
    parameters.ptcChambers = {{0, {Index(0)}}, {1, {Index(1)}}};
    // Chamber 1 holds only channel-1 positives, so the negative side of channel 1 is empty.
    EXPECT_THROW(CompensationComputation(pipelines, parameters).compute(), LibUtils::RuntimeError);
    // An empty control list for a compensated channel: no signal to divide by.
    parameters.ptcChambers[1] = {};
    EXPECT_THROW(CompensationComputation(pipelines, parameters).compute(), LibUtils::RuntimeError);
    // Proportional signatures: a singular matrix.
    parameters.ptcChambers = {{0, {Index(0)}}, {1, {Index(0)}}};
    parameters.thresholds = {{0, 600}, {1, 100}};
    try {
        CompensationComputation(pipelines, parameters).compute();
        FAIL();
    } catch (const LibUtils::RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Matrix is not invertible");
    }
}

TEST_F(CompensationComputationTest, ThresholdsAndChannelValues)
{
    add(copies({dropletWith({{0, 100}, {1, 5}}), dropletWith({{0, 120}, {1, 5}})}));
    add(copies({dropletWith({{0, 1000}, {1, 5}}), dropletWith({{0, 1040}, {1, 5}})}));
    build();
    // Chamber 1 contributes 20 values of channel 0, and all chambers together contribute 40. The
    // automatic threshold has to fall between the clusters at about 100 and about 1000.
    EXPECT_EQ(LibLumetQt::channelValuesOfChambers(pipelines, 0, std::vector<Index>{Index(1)}).size(), 20u);
    EXPECT_EQ(LibLumetQt::channelValuesOfChambers(pipelines, 0).size(), 40u);
    const auto threshold = LibLumetQt::channelThreshold(pipelines, 0);
    EXPECT_GT(threshold, 120u);
    EXPECT_LT(threshold, 1000u);
    // dropletVector orders the intensities by channel key, not by the order the droplet was
    // written in.
    EXPECT_EQ(LibLumetQt::dropletVector(dropletWith({{1, 7}, {0, 3}})), (std::vector<double>{3, 7}));
}

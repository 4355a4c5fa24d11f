/*
 * Checks Dotplot1dExtraction, which sorts the droplets of selected chambers into per-colour-class
 * point lists for the 1D plot. chamberOffsets gives running droplet totals, and computeDataPoints
 * uses them to lay out each chamber's droplets along x. The order is either straight (Spatial) or
 * a fixed pseudo-random order within each chamber, which is the mode used when none is set.
 * colorClassOf and curveColor map a droplet to its class and colour from the colour mode, channel,
 * zoning and selected population zones. chamberPoints sorts a single chamber the same way.
 */
#include "visualization/dotplots/dotplot1dextraction.h"

#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <algorithm>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using TestSupport::dropletsOfPattern;
using TestSupport::PlotFixture;

// Keeps only the x values, so whole orders can be compared with one vector equality.
std::vector<double> xs(const QVector<QPointF>& points)
{
    std::vector<double> values;
    for (const auto& p : points)
        values.push_back(p.x());
    return values;
}

TEST(Dotplot1dExtractionOrder, ShuffleGivesTheGoldenPermutations)
{
    // Worked out by hand from the generator's first outputs for seed 0 and the forward shuffle.
    struct Case
    {
        std::size_t count;
        int start;
        std::vector<int> order;
    };
    // The start only shifts the result: count 5 from start 7 gives {4, 3, 1, 0, 2} with 7 added to
    // each.
    const std::vector<Case> cases{
        {0, 0, {}},
        {1, 4, {4}},
        {2, 0, {1, 0}},
        {5, 0, {4, 3, 1, 0, 2}},
        {10, 0, {4, 8, 6, 7, 2, 3, 1, 9, 5, 0}},
        {5, 7, {11, 10, 8, 7, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dotplot1dExtraction::shuffledOrder(c.count, c.start), c.order) << c.count;
        // The same on every call.
        EXPECT_EQ(Dotplot1dExtraction::shuffledOrder(c.count, c.start), c.order) << c.count;
    }
}

class Dotplot1dExtractionTest : public ::testing::Test
{
protected:
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSetOf(PlotFixture fixture)
    {
        return TestSupport::plotDataSet(fixture);
    }
};

TEST_F(Dotplot1dExtractionTest, SpatialModeNumbersChambersOneAfterTheOther)
{
    PlotFixture fixture;
    fixture.chambers = {dropletsOfPattern(0, 3), dropletsOfPattern(0, 5)};
    const auto dataSet = dataSetOf(fixture);
    Dotplot1dExtraction extraction(dataSet.get());
    extraction.setDisplayMode(Dotplot1dExtraction::Spatial);
    const std::vector<Index> chambers{Index(0), Index(1)};
    const auto totals = extraction.chamberOffsets(chambers);
    // The offsets are cumulative totals: 3, then 3 + 5 = 8.
    EXPECT_EQ(totals, (std::vector<int>{3, 8}));
    const auto points = extraction.computeDataPoints(chambers, totals);
    // Class 1 holds pattern 0; in spatial mode x runs from 0 to 7 across both chambers with no
    // gap.
    EXPECT_EQ(xs(points[1]), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    // y is the fluorescence in the plot's channel, in pipeline order.
    EXPECT_EQ(points[1][0].y(), 100);
    EXPECT_EQ(points[1][4].y(), 101);
}

TEST_F(Dotplot1dExtractionTest, ShuffledModeShufflesWithinEachChamber)
{
    PlotFixture fixture;
    fixture.chambers = {dropletsOfPattern(0, 2), dropletsOfPattern(0, 5)};
    const auto dataSet = dataSetOf(fixture);
    Dotplot1dExtraction extraction(dataSet.get());
    const std::vector<Index> chambers{Index(0), Index(1)};
    const auto points = extraction.computeDataPoints(chambers, extraction.chamberOffsets(chambers));
    // Chamber 0's two droplets follow shuffledOrder(2, 0) = {1, 0}; chamber 1's five follow
    // shuffledOrder(5, 0) shifted by its offset 2, giving {6, 5, 3, 2, 4}.
    EXPECT_EQ(xs(points[1]), (std::vector<double>{1, 0, 6, 5, 3, 2, 4}));
}

TEST_F(Dotplot1dExtractionTest, ChambersAreJoinedClassByClassInSelectionOrder)
{
    PlotFixture fixture;
    // Standard experiment, full colour mode: the class is the pattern + 1.
    fixture.chambers = {{1, 2, 1}, {2, 1}};
    const auto dataSet = dataSetOf(fixture);
    Dotplot1dExtraction extraction(dataSet.get());
    extraction.setDisplayMode(Dotplot1dExtraction::Spatial);
    const std::vector<Index> chambers{Index(1), Index(0)};
    const auto points = extraction.computeDataPoints(chambers, extraction.chamberOffsets(chambers));
    // Chamber 1 (selected first) starts at 0, chamber 0 at 2.
    EXPECT_EQ(xs(points[2]), (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(xs(points[3]), (std::vector<double>{0, 3}));
}

struct ClassCase
{
    const char* name;
    std::vector<std::uint64_t> channels;
    PlotFixture::Zoning zoning;
    // The population zones to select; nullopt leaves the selection unset.
    std::optional<std::vector<std::size_t>> selected;
    int colorMode;
    std::uint64_t channel;
    unsigned pattern;
    std::size_t colorClass;
    const char* color; // empty: the plot channel's colour
};

class Dotplot1dColourClassTest : public ::testing::TestWithParam<ClassCase>
{
};

TEST_P(Dotplot1dColourClassTest, DropletFallsInItsClassAndColour)
{
    const auto& c = GetParam();
    PlotFixture fixture;
    fixture.channels = c.channels;
    fixture.zoning = c.zoning;
    fixture.selectedPopulationZones = c.selected;
    // One chamber holding a single droplet of the case's pattern.
    fixture.chambers = {{c.pattern}};
    const auto dataSet = TestSupport::plotDataSet(fixture);
    Dotplot1dExtraction extraction(dataSet.get());
    extraction.setChannel(c.channel);
    extraction.setColorMode(c.colorMode);
    const auto droplet = *LibLumetQt::Data::droplets(dataSet.get(), Index(0)).begin();
    EXPECT_EQ(extraction.colorClassOf(droplet), c.colorClass);
    // The first character of an empty string is the terminator, which selects the channel's own
    // colour.
    const QColor expected = *c.color ? QColor(c.color) : dataSet->channelColor(c.channel);
    // Both sides go through QColor::name(), so letter case in the hex strings does not matter.
    EXPECT_EQ(extraction.curveColor(c.colorClass).name(), expected.name());
    // The task sorts it the same way.
    const auto points = extraction.chamberPoints(Index(0), 0);
    EXPECT_EQ(points[c.colorClass].size(), 1);
}

const auto thresholds = PlotFixture::Zoning::Thresholds;
const auto polygon = PlotFixture::Zoning::Polygon;
const std::vector<std::uint64_t> standard{0, 2, 4};
const std::vector<std::uint64_t> twoChannels{0, 2};

// In full mode the class is pattern + 1 (5 gives 6). Duplex on channel 2 gives class 3 for
// patterns 2 and 3 and class 1 for pattern 1. Simplex on channel 4 turns pattern 4 into class 5.
// In mode 4, a droplet inside a selected zone is class 0 and one outside is class 1. Each test is
// named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Classes, Dotplot1dColourClassTest,
    ::testing::Values(
        ClassCase{"fullModePopulation5", standard, thresholds, std::nullopt, 0, 2, 5, 6, "#A6539B"},
        ClassCase{"fullModeNone", standard, thresholds, std::nullopt, 0, 0, 0, 1, "#4B4F5D"},
        ClassCase{"fullModeAllThree", standard, thresholds, std::nullopt, 0, 4, 7, 8, "#B2B2B2"},
        ClassCase{"duplexPositiveInChannel2", standard, thresholds, std::nullopt, 1, 2, 2, 3, "#67B32E"},
        ClassCase{"duplexPositiveAlsoElsewhere", standard, thresholds, std::nullopt, 1, 2, 3, 3, "#67B32E"},
        ClassCase{"duplexNegativeInChannel2", standard, thresholds, std::nullopt, 1, 2, 1, 1, "#4B4F5D"},
        ClassCase{"simplexChannel4", standard, thresholds, std::nullopt, 2, 4, 4, 5, "#E52620"},
        ClassCase{"simplexChannel0", standard, thresholds, std::nullopt, 2, 0, 1, 2, "#2B4B9B"},
        ClassCase{"selectionInPopulation", standard, thresholds, std::vector<std::size_t>{5}, 4, 0, 5, 0, "#f78c3e"},
        ClassCase{"selectionOutside", standard, thresholds, std::vector<std::size_t>{5}, 4, 0, 1, 1, "#4B4F5D"},
        ClassCase{"twoChannelsPositive", twoChannels, thresholds, std::nullopt, 0, 2, 2, 2, ""},
        ClassCase{"twoChannelsNegative", twoChannels, thresholds, std::nullopt, 0, 2, 1, 1, "#4B4F5D"},
        ClassCase{"polygonWithoutSelection", standard, polygon, std::nullopt, 0, 0, 3, 1, "#4B4F5D"},
        ClassCase{"polygonSelectedZone", standard, polygon, std::vector<std::size_t>{0}, 0, 0, 3, 0, "#f78c3e"},
        ClassCase{"polygonOutsideSelectedZone", standard, polygon, std::vector<std::size_t>{0}, 0, 0, 1, 1, "#4B4F5D"}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

TEST_F(Dotplot1dExtractionTest, ChannelOutsideTheExperimentPutsEveryDropletInClassOne)
{
    PlotFixture fixture;
    fixture.chambers = {{7}};
    const auto dataSet = dataSetOf(fixture);
    Dotplot1dExtraction extraction(dataSet.get());
    extraction.setChannel(1);
    const auto droplet = *LibLumetQt::Data::droplets(dataSet.get(), Index(0)).begin();
    // Channel 1 is not among the experiment's channels, so the droplet falls back to class 1.
    EXPECT_EQ(extraction.colorClassOf(droplet), 1U);
    // Nothing to plot, and nothing thrown.
    const auto points = extraction.computeDataPoints({Index(0)}, {1});
    EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](const auto& v) { return v.isEmpty(); }));
}

TEST_F(Dotplot1dExtractionTest, IndexesBeyondTheIntRangeAreRefused)
{
    PlotFixture fixture;
    fixture.chambers = {{0}};
    const auto dataSet = dataSetOf(fixture);
    Dotplot1dExtraction extraction(dataSet.get());
    for (const int mode : {Dotplot1dExtraction::Shuffled, Dotplot1dExtraction::Spatial}) {
        extraction.setDisplayMode(mode);
        // A count of 2^31 does not fit in int.
        EXPECT_THROW(extraction.indexOrder(std::size_t{1} << 31, 0), gsl::narrowing_error);
        // Starting at INT_MAX, two indexes would reach 2^31.
        EXPECT_THROW(extraction.indexOrder(2, 2147483647), gsl::narrowing_error);
        // A negative start is refused as well.
        EXPECT_THROW(extraction.indexOrder(1, -1), gsl::narrowing_error);
    }
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

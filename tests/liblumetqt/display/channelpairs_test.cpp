/*
 * Tests free helpers for plots and names: which three channel pairs the 2D plots get for a channel
 * list, rounding a double to a size while refusing values that do not fit, reading a channel's
 * threshold under each kind of zoning, and the display names of an experiment and its chambers.
 */
#include "liblumetqt/display/channelpairs.h"
#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/zoning.h"

#include "support/datasetfixtures.h"
#include "support/saveservices.h"

#include <gsl/narrow>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Korvan::LibLumetQt {
namespace {

using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

TEST(ChannelPairsTest, ThreePairsByChannelCount)
{
    EXPECT_EQ(channelPairsFor2dPlots({0, 2, 4}), (Pairs{{0, 2}, {4, 2}, {0, 4}}));
    EXPECT_EQ(channelPairsFor2dPlots({0, 1, 2, 3}), (Pairs{{0, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(channelPairsFor2dPlots({0, 1, 2, 3, 4}), (Pairs{{0, 1}, {2, 4}, {3, 1}}));
    EXPECT_EQ(channelPairsFor2dPlots({0, 1, 2, 3, 4, 5, 6}), (Pairs{{0, 5}, {2, 4}, {3, 1}}));
    EXPECT_EQ(channelPairsFor2dPlots({4, 0, 2}), (Pairs{{4, 0}, {2, 0}, {4, 2}})) << "the given order";
}

TEST(ChannelPairsTest, RoundNarrowToSizeRefusesWhatDoesNotFit)
{
    EXPECT_EQ(roundNarrowToSize(2.5), 3u);
    EXPECT_EQ(roundNarrowToSize(0.4), 0u);
    EXPECT_EQ(roundNarrowToSize(-0.4), 0u);
    EXPECT_EQ(roundNarrowToSize(65535.0), 65535u);
    // Negatives that do not round to zero, NaN, infinity and 1.9e19, above the 64-bit unsigned
    // maximum of about 1.84e19, must throw.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1.9e19})
        EXPECT_THROW(roundNarrowToSize(bad), gsl::narrowing_error) << bad;
}

TEST(ChannelPairsTest, ThresholdOfAChannelUnderEachZoningKind)
{
    Zoning::Zoning thresholds = Zoning::PosNegThreshold({0, 2}, 2, false);
    Zoning::setZoningThreshold(thresholds, 2, LibLumet::Index(1), 1234);
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(thresholds, 2, LibLumet::Index(1)), 1234u);
    // A threshold zoning with no entry for the requested channel throws std::out_of_range from its
    // map lookup.
    try {
        Zoning::zoningThresholdOfChannel(thresholds, 4, LibLumet::Index(1));
        ADD_FAILURE() << "no threshold for channel 4";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid map<K, T> key");
    }
    Zoning::Zoning polygons = Zoning::Polygons({0, 2}, 2, false);
    // A polygon zoning has no thresholds and reports 0.
    EXPECT_EQ(Zoning::zoningThresholdOfChannel(polygons, 4, LibLumet::Index(0)), 0u);
}

TEST(ChannelPairsTest, ExperimentAndChamberNames)
{
    TestSupport::ensureGuiApplication();
    TestSupport::SaveServices services{false, nullptr};
    Data::ExperimentDataSet unnamed;
    EXPECT_EQ(cleanExperimentName(&unnamed), QStringLiteral("---"));

    Data::ExperimentDataSet dataSet;
    auto loaded = TestSupport::loadedRun({{1, 10}, {1, 10}});
    loaded.experiment.name = L"Ru*n";
    dataSet.loadExperiment(std::move(loaded));
    dataSet.setModified(true);
    // The asterisk is stripped, and the modified flag set above adds no mark to the cleaned name.
    EXPECT_EQ(cleanExperimentName(&dataSet), QStringLiteral("Run"));
    EXPECT_EQ(chamberNameAt(&dataSet, LibLumet::Index(1)),
              QString::fromStdWString(dataSet.experiment().chamber(LibLumet::Index(1)).displayName()));
}

} // namespace
} // namespace Korvan::LibLumetQt

/*
 * Checks that the separabilities computed for all populations of a chamber at once, the one
 * computed for a single population, and the separability in the data set's population statistics
 * all match, bit for bit, a reference built straight from the definition. The reference,
 * byDefinition, puts each droplet on the positive or the negative side by its zones. It then takes
 * the per-channel centre of each side and averages Euclidean distances to those centres. Each
 * entry of runs builds a generated experiment only when called; the fixture loads it into its one
 * ExperimentDataSet before every chamber and population is compared. A last test checks a
 * one-channel case worked by hand.
 */
#include "liblumetqt/statistics/populationseparability.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zoneset.h"

#include "support/datasetfixtures.h"
#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"
#include "support/polygonfixtures.h"
#include "support/stubuserservice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Korvan;
using LibLumetQt::Data::ExperimentDataSet;
using LibLumetQt::Data::PopulationSeparability;
namespace Population = LibLumetQt::Population;

namespace {

// The separability of one population straight from its definition: one population at a time, the
// points of each side gathered, their centres, then the mean distances.
PopulationSeparability byDefinition(const ExperimentDataSet& dataSet, std::size_t chamber, std::size_t population)
{
    // NaN marks a spread or separability that cannot be computed because a side has fewer than two
    // droplets or there are no channels.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto& definition = dataSet.population(Population::Index(population));
    // Only the channels this population's zoning uses count; d is the dimension of every point and
    // centre below.
    const auto channelSet = LibLumetQt::Zoning::populationChannels(dataSet.experiment().appliedZoning(), definition);
    const std::vector<std::size_t> channels(channelSet.begin(), channelSet.end());
    const std::size_t d = channels.size();
    const LibLumetQt::ZoneSet positiveZones(definition.zones);
    const LibLumetQt::ZoneSet negativeZones(definition.negativeZones);
    const auto& droplets = dataSet.pipeline().bufferModel().buffer(chamber).droplets();
    std::vector<std::vector<double>> sides[2];
    for (std::size_t i = 0; i < droplets.size(); ++i) {
        const auto droplet = droplets[i];
        // A droplet that hits any positive zone is positive. Otherwise it is negative when the
        // population has no specific negatives, or when it hits one of them. Any other droplet is
        // left out of both sides.
        int side = 0;
        if (positiveZones.intersects(droplet.zones))
            side = 0;
        else if (!definition.specificNegativeZones || negativeZones.intersects(droplet.zones))
            side = 1;
        else
            continue;
        // Coordinates follow the order of channels, so every point and centre shares one layout;
        // at() throws if a droplet lacks one of the channels.
        std::vector<double> point;
        for (const auto channel : channels)
            point.push_back(static_cast<double>(droplet.fluo.at(channel)));
        sides[side].push_back(point);
    }
    std::vector<double> centres[2];
    for (int side = 0; side < 2; ++side) {
        // The centre of a side is the plain mean per channel. An empty side gives 0/0 = NaN here,
        // but such a centre is never copied into the result.
        centres[side].assign(d, 0.0);
        for (const auto& point : sides[side])
            for (std::size_t k = 0; k < d; ++k)
                centres[side][k] += point[k];
        for (auto& value : centres[side])
            value /= static_cast<double>(sides[side].size());
    }
    // Euclidean distance over the d chosen channels.
    const auto distance = [&](const std::vector<double>& point, const std::vector<double>& centre) {
        double sum = 0;
        for (std::size_t k = 0; k < d; ++k)
            sum += (point[k] - centre[k]) * (point[k] - centre[k]);
        return std::sqrt(sum);
    };
    // spreads[s] sums each side's distances to its own centre. separation sums only the negatives'
    // distances to the positive centre.
    double spreads[2] = {0, 0};
    double separation = 0;
    for (int side = 0; side < 2; ++side)
        for (const auto& point : sides[side])
            spreads[side] += distance(point, centres[side]);
    for (const auto& point : sides[1])
        separation += distance(point, centres[0]);
    // With no channels both counts are forced to zero, so the means stay empty and every spread
    // and the separability come out NaN.
    const std::size_t positives = d == 0 ? 0 : sides[0].size();
    const std::size_t negatives = d == 0 ? 0 : sides[1].size();
    const auto p = static_cast<double>(positives);
    const auto q = static_cast<double>(negatives);
    PopulationSeparability result;
    if (positives > 0)
        result.positiveMeans = centres[0];
    if (negatives > 0)
        result.negativeMeans = centres[1];
    // Mean distance to the centre, scaled by sqrt(p/(p-1)). For positives at 10 and 12 the
    // distances are 1 and 1, so this gives sqrt(2/1) * 1 = sqrt(2).
    result.positiveStandardDeviation = positives < 2 ? nan : std::sqrt(p / (p - 1)) * (spreads[0] / p);
    result.negativeStandardDeviation = negatives < 2 ? nan : std::sqrt(q / (q - 1)) * (spreads[1] / q);
    // Mean distance of the negatives to the positive centre, divided by the sum of both spreads.
    result.separability = (d == 0 || positives < 2 || negatives < 2)
                              ? nan
                              : (separation / q) / (result.positiveStandardDeviation + result.negativeStandardDeviation);
    return result;
}

// Equal bit for bit, NaN as NaN.
void expectSame(double expected, double actual, const char* what)
{
    // Comparing bit patterns catches any rounding difference and tells -0 from 0. NaNs are only
    // checked for being NaN, since their bits may differ.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what;
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual)) << what << ": " << expected << " != " << actual;
}

// The means are compared exactly with vector equality, so their order and size must match too.
void expectSame(const PopulationSeparability& expected, const PopulationSeparability& actual)
{
    expectSame(expected.separability, actual.separability, "separability");
    expectSame(expected.positiveStandardDeviation, actual.positiveStandardDeviation, "positive spread");
    expectSame(expected.negativeStandardDeviation, actual.negativeStandardDeviation, "negative spread");
    EXPECT_EQ(expected.positiveMeans, actual.positiveMeans);
    EXPECT_EQ(expected.negativeMeans, actual.negativeMeans);
}

// specificNegativeZones is turned on only when negative zones are given. Otherwise every droplet
// outside the positive zones counts as negative.
LibLumetQt::Population::Population populationOf(std::vector<std::size_t> zones, std::vector<std::size_t> negativeZones = {})
{
    LibLumetQt::Population::Population population(std::move(zones), QStringLiteral("P"), Qt::red);
    population.specificNegativeZones = !negativeZones.empty();
    population.negativeZones = std::move(negativeZones);
    return population;
}

// One generated experiment: a label for the trace and a factory that builds it anew for each load.
struct Run
{
    const char* what;
    std::function<LibLumetQt::Data::Experiment()> experiment;
};

// Each chamber gets its own random seed, c + 3, so the chambers differ, while every run rebuilds
// the same droplets.
LibLumetQt::Data::Experiment randomChambers(const std::vector<std::uint64_t>& channels, std::size_t chambers, std::size_t droplets)
{
    auto experiment = TestSupport::experimentOver(channels);
    const std::vector<std::size_t> ids(channels.begin(), channels.end());
    for (std::size_t c = 0; c < chambers; ++c)
        experiment.addChamber(TestSupport::chamberWithDroplets(L"C", L"A" + std::to_wstring(c), channels,
                                                                TestSupport::randomDroplets(droplets, ids, std::uint32_t(c + 3), 30000)));
    return experiment;
}

// Droplets whose values span the whole unsigned range, some at 2^63 and above: sums of them are
// no longer exact in doubles, so their order tells.
LibLumetQt::Data::Experiment hugeValues(std::size_t chambers, std::size_t droplets)
{
    // Channel 0 takes full 64-bit values, and channel 1 is shifted right by c + 1, so each further
    // chamber halves its range.
    auto experiment = TestSupport::experimentOver({0, 1});
    std::mt19937_64 engine(7);
    for (std::size_t c = 0; c < chambers; ++c) {
        std::vector<LibLumet::Droplet> values(droplets);
        for (auto& droplet : values) {
            droplet.fluo[0] = engine();
            droplet.fluo[1] = engine() >> (c + 1);
        }
        experiment.addChamber(TestSupport::chamberWithDroplets(L"C", L"A" + std::to_wstring(c), {0, 1}, values));
    }
    return experiment;
}

const std::vector<Run> runs{
    {"values too large for exact sums",
     [] {
         auto experiment = hugeValues(2, 501);
         // Thresholds at 2^63 and 2^61 split the huge values into both sides in each channel.
         LibLumetQt::Zoning::PosNegThreshold thresholds({0, 1}, 2, true);
         thresholds.setThresholdForAllChambers(0, std::uint64_t{1} << 63);
         thresholds.setThresholdForAllChambers(1, std::uint64_t{1} << 61);
         experiment.setThresholds(thresholds);
         experiment.applyTemporaryZoning();
         // The last population has its own negative zone, so some droplets fall on neither side.
         for (const auto& population : {populationOf({1, 3}), populationOf({3}), populationOf({1, 2}), populationOf({3}, {0})})
             experiment.population(experiment.addPopulation()) = population;
         return experiment;
     }},
    {"thresholds over three channels",
     [] {
         auto experiment = randomChambers({0, 1, 2}, 3, 700);
         LibLumetQt::Zoning::PosNegThreshold thresholds({0, 1, 2}, 3, true);
         for (std::size_t channel = 0; channel < 3; ++channel)
             thresholds.setThresholdForAllChambers(channel, 12000 + 3000 * channel);
         experiment.setThresholds(thresholds);
         experiment.applyTemporaryZoning();
         for (const auto& population : {
                  populationOf({1, 3, 5, 7}),     // positive in the first channel: one dimension
                  populationOf({3, 7}),           // positive in the first two: two dimensions
                  populationOf({1, 2, 4}),        // no pattern: every channel
                  populationOf({7}, {0}),         // its own negatives only
                  populationOf({}),               // no zones: no positives
                  populationOf({0, 1, 2, 3, 4, 5, 6, 7}), // every droplet positive
              })
             experiment.population(experiment.addPopulation()) = population;
         return experiment;
     }},
    {"overlapping polygons",
     [] {
         auto experiment = randomChambers({0, 1, 2}, 2, 900);
         // The squares overlap, so a droplet can lie in several zones at once, which the
         // intersects tests in the reference must handle.
         LibLumetQt::Zoning::Polygons polygons({0, 1, 2}, 2, false);
         polygons.addZone(0, 1, TestSupport::square(0, 0, 15000));
         polygons.addZone(0, 1, TestSupport::square(10000, 10000, 15000));
         polygons.addZone(0, 1, TestSupport::square(5000, 5000, 10000));
         polygons.addZone(1, 2, TestSupport::square(0, 20000, 10000));
         experiment.appliedZoning() = polygons;
         experiment.resetTemporaryZoning();
         for (const auto& population : {populationOf({0}), populationOf({0, 1}), populationOf({3}), populationOf({1}, {2}),
                                        populationOf({2}, {0, 3})})
             experiment.population(experiment.addPopulation()) = population;
         return experiment;
     }},
};

class PopulationSeparabilityTest : public ::testing::Test
{
protected:
    // An application object must exist before the data set is used.
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    void load(LibLumetQt::Data::Experiment experiment)
    {
        dataSet.loadExperiment(LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {}));
        // Pending Qt events are run so that whatever the load posted is handled before the test
        // reads results.
        QCoreApplication::processEvents();
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
};

} // namespace

// All three runs are loaded in turn into the same data set, so each load must replace the previous
// experiment completely.
TEST_F(PopulationSeparabilityTest, AllPopulationsAtOnceGiveExactlyWhatEachGivesAlone)
{
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        load(run.experiment());
        ASSERT_GT(dataSet.populationCount(), 0u);
        for (std::size_t chamber = 0; chamber < dataSet.chamberCount(); ++chamber) {
            // One call gives every population of the chamber, in population order, which the size
            // check and the indexing below rely on.
            const auto all = LibLumetQt::Data::populationSeparabilities(dataSet, LibLumet::Index(chamber));
            ASSERT_EQ(all.size(), dataSet.populationCount());
            for (std::size_t population = 0; population < dataSet.populationCount(); ++population) {
                SCOPED_TRACE("chamber " + std::to_string(chamber) + ", population " + std::to_string(population));
                const auto expected = byDefinition(dataSet, chamber, population);
                expectSame(expected, all[population]);
                expectSame(expected, LibLumetQt::Data::populationSeparability(dataSet, LibLumet::Index(chamber),
                                                                               Population::Index(population)));
                // The statistics of the data set must carry the same separability, bit for bit.
                expectSame(expected.separability,
                           dataSet.populationStatistics(LibLumet::Index(chamber), Population::Index(population)).separability,
                           "statistics");
            }
        }
    }
}

TEST_F(PopulationSeparabilityTest, TwoCloudsInOneChannel)
{
    // Positives at 10 and 12, negatives at 0 and 2 (threshold 5): centres 11 and 1, both spreads
    // sqrt(2) x 1, negatives 10 from the positives' centre.
    auto experiment = TestSupport::experimentOver({0});
    std::vector<LibLumet::Droplet> droplets(4);
    const std::uint64_t values[] = {10, 0, 12, 2};
    for (std::size_t i = 0; i < 4; ++i)
        droplets[i].fluo[0] = values[i];
    experiment.addChamber(TestSupport::chamberWithDroplets(L"C", L"A1", {0}, droplets));
    LibLumetQt::Zoning::PosNegThreshold thresholds({0}, 1, true);
    thresholds.setThresholdForAllChambers(0, 5);
    experiment.setThresholds(thresholds);
    experiment.applyTemporaryZoning();
    experiment.population(experiment.addPopulation()) = populationOf({1});
    load(std::move(experiment));

    // The chamber has only one population, so front() is its result.
    const auto result = LibLumetQt::Data::populationSeparabilities(dataSet, LibLumet::Index(0)).front();
    EXPECT_EQ(result.positiveMeans, std::vector<double>{11.0});
    EXPECT_EQ(result.negativeMeans, std::vector<double>{1.0});
    EXPECT_DOUBLE_EQ(result.positiveStandardDeviation, std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(result.negativeStandardDeviation, std::sqrt(2.0));
    // 10 / (sqrt(2) + sqrt(2)) = 10 / 2.83, about 3.54.
    EXPECT_DOUBLE_EQ(result.separability, 10.0 / (2 * std::sqrt(2.0)));
}

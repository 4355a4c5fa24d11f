/*
 * Checks the setup an imported experiment receives: display positions that keep pooled chambers
 * together, the zones positive in a channel, and the default analysis. The helpers build an
 * experiment of alike chambers on chip "C" with ids A1, A2 and so on. They read the layout back as
 * one (displayPosition, displaySubPosition) pair per chamber, in chamber index order.
 */
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/io/zavdata/importedexperimentsetup.h"

#include "support/experimentfixtures.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt;
using Korvan::LibLumet::Index;
using namespace Korvan::TestSupport;

namespace {

// Both values come from the same chamber, so each whole layout compares in one EXPECT_EQ.
std::vector<std::pair<std::uint64_t, std::uint64_t>> positions(const Data::Experiment& experiment)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> result;
    for (std::size_t i = 0; i < experiment.chamberCount(); ++i)
        result.emplace_back(experiment.chamber(Index(i)).displayPosition, experiment.chamber(Index(i)).displaySubPosition);
    return result;
}

// The last argument of twoGroupDroplets differs per chamber (7, 8, 9, ...), so the chambers are
// built alike but not from one identical droplet set.
Data::Experiment experimentWithChambers(const std::vector<std::uint64_t>& channels, std::size_t count)
{
    auto experiment = experimentOver(channels);
    for (std::size_t i = 0; i < count; ++i)
        experiment.addChamber(chamberWithDroplets(L"C", L"A" + std::to_wstring(i + 1), channels, twoGroupDroplets(200, channels, 7 + static_cast<std::uint32_t>(i))));
    return experiment;
}

} // namespace

TEST(ImportedExperimentSetUp, DisplayPositionsKeepPoolingsTogether)
{
    auto experiment = experimentWithChambers({0, 1, 2}, 4);
    Data::assignDisplayPositions(experiment);
    EXPECT_EQ(positions(experiment), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    // Pooling chambers 2 and 0 puts chamber 2 at position 0 with sub-position 0 and chamber 0
    // beside it at sub-position 1, and chambers 1 and 3 move to 1 and 2, as the expected vector
    // spells out.
    experiment.addPooling({Index(2), Index(0)});
    Data::assignDisplayPositions(experiment);
    EXPECT_EQ(positions(experiment), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}, {1, 0}, {0, 0}, {2, 0}}));
}

TEST(ImportedExperimentSetUp, ZonesPositiveInAChannel)
{
    // Zone indexes read as channel bit masks: zone z is positive in channel c when bit c of z is
    // set, so with 3 channels channel 0 gives 1, 3, 5, 7 and channel 2 gives 4, 5, 6, 7.
    EXPECT_EQ(Data::populationIndexesPositiveInChannel(3, 0), (std::vector<std::size_t>{1, 3, 5, 7}));
    EXPECT_EQ(Data::populationIndexesPositiveInChannel(3, 1), (std::vector<std::size_t>{2, 3, 6, 7}));
    EXPECT_EQ(Data::populationIndexesPositiveInChannel(3, 2), (std::vector<std::size_t>{4, 5, 6, 7}));
}

TEST(ImportedExperimentSetUp, DefaultAnalysisGivesOnePopulationPerChannelAndSharedThresholds)
{
    const std::vector<std::uint64_t> channels{0, 2, 4};
    auto experiment = experimentWithChambers(channels, 3);
    Data::ExperimentChannels map{{0, {L"FAM", L"T1", L"#FF2f39c0", L"FAM"}},
                                 {2, {L"ROX", L"T3", L"#FF188818", L"ROX"}},
                                 {4, {L"Cy5", L"T5", L"#FFc12a22", L"Cy5"}}};
    Data::setUpDefaultAnalysis(experiment, Korvan::LibLumet::Compensation(3), channels, map);

    ASSERT_EQ(experiment.populationCount(), 3u);
    // The zones follow the position of a channel in the list, not its id: channels 0, 2, 4 take
    // bits 0, 1, 2, matching populationIndexesPositiveInChannel(3, i).
    const std::vector<std::vector<std::size_t>> zones{{1, 3, 5, 7}, {2, 3, 6, 7}, {4, 5, 6, 7}};
    const std::vector<QString> names{"FAM", "ROX", "Cy5"};
    const std::vector<QColor> colors{QColor("#FF2f39c0"), QColor("#FF188818"), QColor("#FFc12a22")};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& population = experiment.population(Population::Index(i));
        EXPECT_EQ(population.name, names[i]);
        EXPECT_EQ(population.color, colors[i]);
        EXPECT_EQ(population.zones, zones[i]);
        EXPECT_FALSE(population.specificNegativeZones);
    }
    // The two groups lie at 100-200 and 5000-5200: one threshold between them, in every chamber.
    const auto first = experiment.thresholds().thresholds(Index(0));
    ASSERT_EQ(first.size(), 3u);
    for (const auto& [channel, threshold] : first) {
        EXPECT_GT(threshold, 200u);
        EXPECT_LT(threshold, 5000u);
    }
    for (std::size_t chamber = 1; chamber < 3; ++chamber)
        EXPECT_EQ(experiment.thresholds().thresholds(Index(chamber)), first);
}

/*
 * Tests the Experiment model and the automatic-threshold helpers. An experiment holds chambers
 * over a set of channels, together with an applied and a temporary zoning, thresholds,
 * populations, poolings, protocols, plot sets and a modified flag. The tests check how adding,
 * removing and merging chambers keep these in step: zoning and threshold chamber counts, display
 * positions, pooling indices and protocol keys. They also check which changes set the modified
 * flag, and which inputs raise a RuntimeError or end the process. The helpers build chambers and
 * experiments over channels 0, 2 and 4 and read back positions and error messages.
 */
#include "liblumetqt/model/experiment.h"

#include "liblumetqt/zoning/automaticthresholds.h"
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/zoning/polygons.h"
#include "libutils/runtimeerror.h"

#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"
#include "support/populationfixtures.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::Data;
using Korvan::LibLumet::Index;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::chamberWithDroplets;
using Korvan::TestSupport::experimentOver;

namespace {

// The channel ids have gaps, so a channel's id and its position never coincide past the first.
const std::vector<std::uint64_t> rgb{0, 2, 4};

// The chamber carries no droplets. Only its id, display pair and channels vary.
Chamber chamber(const std::wstring& id, std::uint64_t displayPosition = 0, std::uint64_t displaySubPosition = 0,
                const std::vector<std::uint64_t>& channels = rgb)
{
    Chamber result = chamberWithDroplets(L"C1", id, channels, {});
    result.displayPosition = displayPosition;
    result.displaySubPosition = displaySubPosition;
    return result;
}

// An experiment over rgb with one chamber per display position, ids "A0", "A1", ...
Experiment experimentWithDisplayPositions(const std::vector<std::uint64_t>& displayPositions)
{
    Experiment experiment = experimentOver(rgb);
    for (std::size_t i = 0; i < displayPositions.size(); ++i)
        experiment.addChamber(chamber(L"A" + std::to_wstring(i), displayPositions[i]));
    // The flag is cleared after the adds, so a test sees only what its own step changes.
    experiment.setModified(false);
    return experiment;
}

std::vector<std::uint64_t> displayPositionsOf(const Experiment& experiment)
{
    std::vector<std::uint64_t> result;
    for (auto c = experiment.chambersBegin(); c != experiment.chambersEnd(); ++c)
        result.push_back((*c)->displayPosition);
    return result;
}

// Each pooling becomes the list of its chambers' positions, in pooling order.
std::vector<std::vector<std::size_t>> poolingPositions(const Experiment& experiment)
{
    std::vector<std::vector<std::size_t>> result;
    for (const auto& pooling : experiment.poolings()) {
        result.emplace_back();
        for (const Index i : pooling)
            result.back().push_back(i.position);
    }
    return result;
}

// This returns the RuntimeError message, or "(no error)" when the action completes. Any other
// exception goes on to the test.
std::wstring errorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.message();
    }
    return L"(no error)";
}

std::unique_ptr<Korvan::LibZavCore::Protocol> protocolNamed(const std::wstring& name)
{
    auto protocol = Korvan::LibZavCore::Protocol::create();
    protocol->setName(name);
    return protocol;
}

} // namespace

TEST(Experiment, DefaultExperimentIsEmptyWithThresholdsOverThreeChannels)
{
    const Experiment experiment;
    EXPECT_EQ(experiment.chamberCount(), 0u);
    EXPECT_EQ(experiment.channelCount(), 0u);
    // Even an experiment without channels holds thresholds over channels 0, 1 and 2, locked
    // together.
    EXPECT_EQ(experiment.thresholds().channels(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(experiment.thresholds().areValuesLockedTogether());
    EXPECT_TRUE(experiment.sortedChamberPositions().empty());
    EXPECT_FALSE(experiment.isModified());
    EXPECT_TRUE(experiment.isRecording());
    EXPECT_EQ(experiment.channelValues(), ChannelValues{});
    EXPECT_EQ(experiment.plotSets(), PlotSets{});
}

TEST(Experiment, ChannelLookupsNameAndColourUnknownChannels)
{
    const Experiment experiment = experimentOver(rgb);
    EXPECT_EQ(experiment.channelIds(), rgb);
    // Channel 2, which the experiment has, reads "Channel_3". Channel 7, which it lacks, reads
    // "Channel_7" and is black.
    EXPECT_EQ(experiment.channelName(2), QString("Channel_3"));
    EXPECT_EQ(experiment.channelColor(2), QColor("#00ff00"));
    EXPECT_EQ(experiment.channelName(7), QString("Channel_7"));
    EXPECT_EQ(experiment.channelColor(7), QColor(Qt::black));
    EXPECT_EQ(experiment.channelValues().exposureTimes.size(), 3u);
    // The zonings follow the channels; the thresholds stay the default ones until a reader sets them.
    EXPECT_EQ(Zoning::channels(experiment.appliedZoning()), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_FALSE(Zoning::areValuesLockedTogether(experiment.appliedZoning()));
    EXPECT_EQ(experiment.thresholds().channels(), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(Experiment, AddingChambersExtendsZoningsAndThresholdsAndMarksModified)
{
    Experiment experiment = experimentOver(rgb);
    Chamber* added = experiment.addChamber(chamber(L"A0"));
    experiment.addChamber(chamber(L"A1"));
    // The pointer from addChamber still points at chamber 0 after another chamber is added.
    EXPECT_EQ(added, &experiment.chamber(Index(0)));
    EXPECT_EQ(experiment.chamberCount(), 2u);
    EXPECT_EQ(Zoning::chamberCount(experiment.appliedZoning()), 2u);
    EXPECT_EQ(Zoning::chamberCount(experiment.temporaryZoning()), 2u);
    EXPECT_EQ(experiment.thresholds().chamberCount(), 2u);
    EXPECT_TRUE(experiment.isModified());
    // Label lookup uses the chip-chamber form "C1-A1".
    EXPECT_TRUE(experiment.hasChamberLabel(L"C1-A1"));
    EXPECT_FALSE(experiment.hasChamberLabel(L"C1-A2"));
}

TEST(ExperimentDeathTest, ChamberWithOtherChannelsBreaksTheContract)
{
    Experiment experiment = experimentOver(rgb);
    // A chamber whose channels differ from the experiment's ends the process, and so does indexing
    // an empty experiment.
    EXPECT_DEATH(experiment.addChamber(chamber(L"A0", 0, 0, {0, 2})), "");
    EXPECT_DEATH(experiment.chamber(Index(0)), "");
}

TEST(Experiment, RemovingAChamberClosesTheGapInDisplayPositions)
{
    Experiment experiment = experimentWithDisplayPositions({1, 3, 3, 5});
    experiment.removeChamber(Index(1));
    // Removing the chamber at display position 3 from {1, 3, 3, 5} gives {1, 3, 4}. The duplicate
    // 3 stays and only the larger position 5 moves down.
    EXPECT_EQ(displayPositionsOf(experiment), (std::vector<std::uint64_t>{1, 3, 4}));
    // The chambers after the removed one shift down by one index.
    EXPECT_EQ(experiment.chamber(Index(1)).chamberId, L"A2");
    EXPECT_EQ(Zoning::chamberCount(experiment.appliedZoning()), 3u);
    EXPECT_EQ(Zoning::chamberCount(experiment.temporaryZoning()), 3u);
    EXPECT_EQ(experiment.thresholds().chamberCount(), 3u);
    EXPECT_TRUE(experiment.isModified());
}

TEST(Experiment, RemovingAChamberRenumbersAndDissolvesPoolings)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1, 2, 3, 4});
    experiment.addPooling({Index(0), Index(1)});
    experiment.addPooling({Index(3), Index(4)});
    std::vector<std::vector<std::vector<std::size_t>>> seen;
    experiment.poolingRemoved.connect([&](PoolingIndex) { seen.push_back(poolingPositions(experiment)); });

    // The pooling {0, 1} is left with one chamber and is dissolved, while {3, 4} becomes {2, 3}.
    experiment.removeChamber(Index(0));
    ASSERT_EQ(seen.size(), 1u);
    // When the signal fires, the removed chamber has already left its pooling but the indices are
    // not yet renumbered.
    EXPECT_EQ(seen[0], (std::vector<std::vector<std::size_t>>{{1}, {3, 4}}));
    EXPECT_EQ(poolingPositions(experiment), (std::vector<std::vector<std::size_t>>{{2, 3}}));
}

TEST(Experiment, SortedChamberPositionsFollowDisplayPairs)
{
    Experiment experiment = experimentOver(rgb);
    experiment.addChamber(chamber(L"A0", 2, 0));
    experiment.addChamber(chamber(L"A1", 1, 5));
    experiment.addChamber(chamber(L"A2", 1, 2));
    // Chambers are sorted by display position, then sub-position: (1, 2), (1, 5), (2, 0) gives
    // indices 2, 1, 0.
    EXPECT_EQ(experiment.sortedChamberPositions(), (std::vector<Index>{Index(2), Index(1), Index(0)}));
}

TEST(Experiment, FindsChambersByTextsOrSaysWhichIsMissing)
{
    Experiment experiment = experimentOver(rgb);
    experiment.addChamber(chamber(L"A0"));
    Chamber withContext = chamber(L"A1");
    withContext.setContext(L"ctx");
    experiment.addChamber(std::move(withContext));
    experiment.addChamber(chamber(L"A1"));

    // Two chambers share id A1, and the context tells them apart. findChamberById returns the
    // first match, index 1.
    EXPECT_EQ(experiment.findChamber(L"C1", L"A1", L""), Index(2));
    EXPECT_EQ(experiment.findChamber(L"C1", L"A1", L"ctx"), Index(1));
    EXPECT_EQ(experiment.findChamberById(L"A1"), Index(1));
    // The error message joins chip, chamber and context with underscores.
    EXPECT_EQ(errorText([&] { experiment.findChamber(L"C1", L"A9", L"x"); }), L"Unable to find C1_A9_x");
    EXPECT_EQ(errorText([&] { experiment.findChamberById(L"A9"); }), L"Unable to find A9");
}

TEST(Experiment, ChamberProtocolIsNullWithoutKeyOrUnknownKey)
{
    Protocols protocols;
    protocols.emplace(ProtocolKey(1), protocolNamed(L"A"));
    Experiment experiment = experimentOver(rgb, std::move(protocols));
    for (const auto key : {std::optional<ProtocolKey>{}, std::optional(ProtocolKey(1)), std::optional(ProtocolKey(2))}) {
        Chamber c = chamber(L"A");
        c.protocolKey = key;
        experiment.addChamber(std::move(c));
    }
    // A chamber without a key and a chamber whose key has no protocol both give nullptr.
    EXPECT_EQ(experiment.chamberProtocol(Index(0)), nullptr);
    ASSERT_NE(experiment.chamberProtocol(Index(1)), nullptr);
    EXPECT_EQ(experiment.chamberProtocol(Index(1))->second->name(), L"A");
    EXPECT_EQ(experiment.chamberProtocol(Index(2)), nullptr);
}

TEST(Experiment, MergeAppendsChambersAfterTheRowsAndShiftsPoolings)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1, 2, 3});
    experiment.addPooling({Index(1), Index(2)});

    Experiment other = experimentOver(rgb);
    other.addChamber(chamber(L"B0", 0));
    other.addChamber(chamber(L"B1", 1));
    other.addChamber(chamber(L"B2", 2));
    other.addPooling({Index(0), Index(1)});
    // The B chambers' chip positions are shifted by 3 before the merge, which added[2] then
    // reports.
    other.shiftChipPositions(3);
    // The flag is cleared so that the merge alone must set it.
    experiment.setModified(false);

    const auto added = experiment.addExperiment(std::move(other));
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0], &experiment.chamber(Index(4)));
    EXPECT_EQ(added[2]->chamberId, L"B2");
    EXPECT_EQ(added[2]->infos.chipPosition, 3u);
    // The merged chambers' display positions 0, 1 and 2 come out as 3, 4 and 5.
    EXPECT_EQ(displayPositionsOf(experiment), (std::vector<std::uint64_t>{0, 1, 2, 3, 3, 4, 5}));
    // The merged pooling {0, 1} moves by the four existing chambers to {4, 5}.
    EXPECT_EQ(poolingPositions(experiment), (std::vector<std::vector<std::size_t>>{{1, 2}, {4, 5}}));
    EXPECT_EQ(Zoning::chamberCount(experiment.appliedZoning()), 7u);
    EXPECT_EQ(experiment.thresholds().chamberCount(), 7u);
    EXPECT_TRUE(experiment.isModified());
}

TEST(Experiment, MergeFindsEqualProtocolsAndRenumbersClashingKeys)
{
    Protocols mine;
    mine.emplace(ProtocolKey(1), protocolNamed(L"A"));
    Experiment experiment = experimentOver(rgb, std::move(mine));

    Protocols theirs;
    theirs.emplace(ProtocolKey(1), protocolNamed(L"B"));
    theirs.emplace(ProtocolKey(2), protocolNamed(L"A"));
    theirs.emplace(ProtocolKey(5), protocolNamed(L"C"));
    Experiment other = experimentOver(rgb, std::move(theirs));
    for (const auto key : {std::optional(ProtocolKey(1)), std::optional(ProtocolKey(2)), std::optional(ProtocolKey(5)),
                           std::optional<ProtocolKey>{}}) {
        Chamber c = chamber(L"B");
        c.protocolKey = key;
        other.addChamber(std::move(c));
    }

    const auto added = experiment.addExperiment(std::move(other));
    ASSERT_EQ(experiment.protocols().size(), 3u);
    EXPECT_EQ(experiment.protocols().at(ProtocolKey(1))->name(), L"A");
    EXPECT_EQ(experiment.protocols().at(ProtocolKey(2))->name(), L"B");
    EXPECT_EQ(experiment.protocols().at(ProtocolKey(5))->name(), L"C");
    // Their A at key 2 equals our A, so its chamber takes key 1. Their B loses key 1 to our A and
    // gets 2. C keeps 5, and a chamber without a key stays without one.
    EXPECT_EQ(added[0]->protocolKey, ProtocolKey(2));
    EXPECT_EQ(added[1]->protocolKey, ProtocolKey(1));
    EXPECT_EQ(added[2]->protocolKey, ProtocolKey(5));
    EXPECT_EQ(added[3]->protocolKey, std::nullopt);

    // A clash with a key held by another protocol takes the largest key plus one.
    Protocols clash;
    clash.emplace(ProtocolKey(2), protocolNamed(L"D"));
    Experiment third = experimentOver(rgb, std::move(clash));
    Chamber c = chamber(L"D");
    c.protocolKey = ProtocolKey(2);
    third.addChamber(std::move(c));
    // D's key 2 is held by B, so D takes the largest key 5 plus one, giving 6.
    EXPECT_EQ(experiment.addExperiment(std::move(third))[0]->protocolKey, ProtocolKey(6));
    EXPECT_EQ(experiment.protocols().at(ProtocolKey(6))->name(), L"D");
}

TEST(Experiment, MergeOfOtherChannelsIsRefusedAndChangesNothing)
{
    Protocols mine;
    mine.emplace(ProtocolKey(1), protocolNamed(L"A"));
    Experiment experiment = experimentOver(rgb, std::move(mine));
    experiment.addChamber(chamber(L"A0"));
    experiment.setModified(false);

    // Fewer, extra and added channels are each refused. The poolings added to each other
    // experiment must not be merged either.
    const std::vector<std::vector<std::uint64_t>> others{{0, 2}, {0, 2, 5}, {0, 2, 4, 5}};
    for (const auto& channels : others) {
        Protocols theirs;
        theirs.emplace(ProtocolKey(1), protocolNamed(L"B"));
        Experiment other = experimentOver(channels, std::move(theirs));
        other.addChamber(chamber(L"B0", 0, 0, channels));
        other.addChamber(chamber(L"B1", 0, 0, channels));
        other.addPooling({Index(0), Index(1)});
        EXPECT_EQ(errorText([&] { experiment.addExperiment(std::move(other)); }),
                  L"Cannot add an experiment with different channels.");
    }
    // An experiment whose channels match but whose chamber does not (it can only come from a
    // damaged file) is refused the same way.
    Experiment other = experimentOver(rgb);
    other.addChamber(chamber(L"B0"));
    other.chamber(Index(0)).channelData.erase(4);
    EXPECT_THROW(experiment.addExperiment(std::move(other)), RuntimeError);

    // After every refusal the experiment still has its one chamber, one protocol, no pooling, one
    // threshold chamber and no modified flag.
    EXPECT_EQ(experiment.chamberCount(), 1u);
    EXPECT_EQ(experiment.protocols().size(), 1u);
    EXPECT_TRUE(experiment.poolings().empty());
    EXPECT_EQ(experiment.thresholds().chamberCount(), 1u);
    EXPECT_FALSE(experiment.isModified());
}

TEST(Experiment, SetThresholdsReplacesTheTemporaryZoningOnly)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1});
    // The temporary zoning holds polygons beforehand, so the test shows setThresholds replacing
    // them.
    experiment.temporaryZoning() = Zoning::Polygons({0, 2, 4}, 2, false);
    Zoning::PosNegThreshold thresholds({0, 2, 4}, 2, false);
    thresholds.setThreshold(2, Index(1), 700);

    experiment.setThresholds(thresholds);
    EXPECT_EQ(experiment.thresholds(), thresholds);
    ASSERT_TRUE(Zoning::isThresholdZoning(experiment.temporaryZoning()));
    EXPECT_EQ(std::get<Zoning::PosNegThreshold>(experiment.temporaryZoning()), thresholds);
    EXPECT_NE(std::get<Zoning::PosNegThreshold>(experiment.appliedZoning()), thresholds);
    // setThresholds leaves the applied zoning and the modified flag as they were.
    EXPECT_FALSE(experiment.isModified());
}

TEST(ExperimentDeathTest, ThresholdsForOtherCountsBreakTheContract)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1});
    // Thresholds for three chambers against two, or for channels {0, 2} against {0, 2, 4}, end the
    // process.
    EXPECT_DEATH(experiment.setThresholds(Zoning::PosNegThreshold({0, 2, 4}, 3, true)), "");
    EXPECT_DEATH(experiment.setThresholds(Zoning::PosNegThreshold({0, 2}, 2, true)), "");
}

TEST(Experiment, AutomaticThresholdsBecomeTheAppliedZoningAlsoAfterPolygons)
{
    Experiment experiment = experimentOver(rgb);
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        experiment.addChamber(chamberWithDroplets(L"C1", L"A" + std::to_wstring(seed), rgb,
                                                  Korvan::TestSupport::twoGroupDroplets(400, {0, 2, 4}, seed)));
    experiment.setModified(false);
    experiment.temporaryZoning() = Zoning::Polygons({0, 2, 4}, 3, false);
    // Polygons are applied first, so the test shows the automatic thresholds replacing a
    // non-threshold applied zoning.
    experiment.applyTemporaryZoning();

    // Fixing OpenCV's random seed makes the automatic thresholds reproducible from run to run.
    cv::setRNGSeed(3);
    experiment.computeAutomaticThresholds(Korvan::LibLumet::Compensation(3), rgb);
    const auto& thresholds = experiment.thresholds();
    EXPECT_TRUE(thresholds.areValuesLockedTogether());
    for (std::size_t c = 0; c < 3; ++c) {
        for (const auto& [channel, value] : thresholds.thresholds(Index(c))) {
            EXPECT_GT(value, 200u) << channel;
            EXPECT_LT(value, 5000u) << channel;
        }
    }
    ASSERT_TRUE(Zoning::isThresholdZoning(experiment.appliedZoning()));
    EXPECT_EQ(std::get<Zoning::PosNegThreshold>(experiment.appliedZoning()), thresholds);
    EXPECT_EQ(std::get<Zoning::PosNegThreshold>(experiment.temporaryZoning()), thresholds);
    // Computing the thresholds updates both zonings but does not set the modified flag.
    EXPECT_FALSE(experiment.isModified());
}

TEST(AutomaticChannelThresholds, CompensatedListsPerChannelAndZeroBelowTwoValues)
{
    using Korvan::TestSupport::dropletWith;
    Experiment experiment = experimentOver({0, 1});
    experiment.addChamber(chamberWithDroplets(L"C1", L"A0", {0, 1}, {dropletWith({{0, 100}, {1, 10}}), dropletWith({{0, 400}, {1, 30}})}));
    experiment.addChamber(chamberWithDroplets(L"C1", L"A1", {0, 1}, {dropletWith({{0, 150}, {1, 20}})}));
    // Half of channel 0 spills into channel 1, around a background of 10 in each.
    const Korvan::LibLumet::Compensation compensation({1, 0.5, 0, 1, 10, 10});

    // Channel 5 is asked for but no droplet carries it.
    const auto lists = compensatedChannelValues(experiment, compensation, {1, 5});
    ASSERT_EQ(lists.size(), 3u); // the given channels 1 and 5, and channel 0 that the droplets carry
    EXPECT_EQ(lists.at(0), (std::vector<double>{100, 400, 150}));
    EXPECT_EQ(lists.at(1), (std::vector<double>{0, 0, 0})); // 10 - 0.5 * (100 - 10) and so on, floored at 0
    EXPECT_TRUE(lists.at(5).empty());

    cv::setRNGSeed(1);
    // The identity compensation keeps the raw values. Channel 5 has no values and gets 0.
    const auto thresholds = automaticChannelThresholds(experiment, Korvan::LibLumet::Compensation(2), {0, 1, 5});
    EXPECT_EQ(thresholds.at(5), 0u);
    // 275 lies midway between 150 and 400.
    EXPECT_EQ(thresholds.at(0), 275u); // 100 and 150 against 400

    Experiment single = experimentOver({0});
    single.addChamber(chamberWithDroplets(L"C1", L"A0", {0}, {dropletWith({{0, 900}})}));
    // A single value is below the two values needed, so the threshold is 0.
    EXPECT_EQ(automaticChannelThresholds(single, Korvan::LibLumet::Compensation(1), {0}).at(0), 0u);
}

// The compensated lists hold, chamber after chamber and droplet after droplet, what compensating
// each droplet on its own gives.
TEST(AutomaticChannelThresholds, CompensatedListsHoldEachDropletsCompensatedValues)
{
    const Korvan::LibLumet::Compensation compensation({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    Experiment experiment = experimentOver({0, 2, 3});
    std::map<std::uint64_t, std::vector<double>> expected;
    for (std::uint32_t c = 0; c < 3; ++c) {
        // The three chambers hold 101, 151 and 201 droplets from seeds 0, 1 and 2. Expected lists
        // follow chamber order, then droplet order.
        const auto droplets = Korvan::TestSupport::randomDroplets(101 + 50 * c, {0, 2, 3}, c);
        for (const auto& droplet : droplets) {
            for (const auto& [channel, value] : compensation.apply(droplet.fluo))
                expected[channel].push_back(static_cast<double>(value));
        }
        experiment.addChamber(chamberWithDroplets(L"C1", L"A" + std::to_wstring(c), {0, 2, 3}, droplets));
    }
    EXPECT_EQ(compensatedChannelValues(experiment, compensation, {0, 2, 3}), expected);
}

// Lists kept from an earlier call, of another run or other channels, longer or shorter, end as a
// fresh gathering's; chambers longer than the blocks the compensation runs in are among them.
TEST(AutomaticChannelThresholds, GatheringIntoKeptListsGivesWhatAFreshGatheringGives)
{
    const Korvan::LibLumet::Compensation compensation({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    // This builds one chamber per size, with random droplets seeded by the chamber's index plus 7.
    const auto runOf = [](const std::vector<std::size_t>& sizes, const std::vector<std::uint64_t>& channels) {
        Experiment experiment = experimentOver(channels);
        const std::vector<std::size_t> ids(channels.begin(), channels.end());
        for (std::size_t c = 0; c < sizes.size(); ++c)
            experiment.addChamber(chamberWithDroplets(L"C1", L"A" + std::to_wstring(c), channels,
                                                      Korvan::TestSupport::randomDroplets(sizes[c], ids, std::uint32_t(c + 7))));
        return experiment;
    };
    // Enough chambers for the gathering's tasks to run on several threads.
    std::vector<std::size_t> sizes{5001, 17, 2048};
    // The list grows to 64 chambers: 5001, 17 and 2048 droplets, then 61 chambers of 300.
    sizes.resize(64, 300);
    const Experiment run = runOf(sizes, {0, 2, 3});
    // Channel 6 is asked for although no droplet carries it, so fresh holds whatever the gathering
    // gives such a channel.
    const auto fresh = compensatedChannelValues(run, compensation, {0, 2, 3, 6});
    struct Case
    {
        const char* what;
        std::map<std::uint64_t, std::vector<double>> kept;
    };
    std::vector<Case> cases{
        {"nothing kept", {}},
        {"a longer run of other channels", compensatedChannelValues(runOf({9000}, {0, 1, 2, 4}), Korvan::LibLumet::Compensation(4), {0, 1, 2, 4})},
        {"a shorter run", compensatedChannelValues(runOf({10, 10}, {0, 2, 3}), compensation, {0, 2, 3})},
        {"the same run", fresh},
        {"lists of channels beyond any droplet's", {{300, {1.0, 2.0}}, {6, std::vector<double>(3, 9.0)}}},
    };
    for (auto& [what, kept] : cases) {
        // The kept map is gathered into in place. Stale keys such as 300 must vanish, and lists of
        // the wrong length must be resized to fresh's.
        compensatedChannelValues(run, compensation, {0, 2, 3, 6}, kept);
        EXPECT_EQ(kept, fresh) << what;
    }
    // Two calls in a row must agree, so lists kept by the first call cannot change the second
    // call's thresholds.
    EXPECT_EQ(automaticChannelThresholds(run, compensation, {0, 2, 3}), automaticChannelThresholds(run, compensation, {0, 2, 3}))
        << "the kept lists serve the next call";
}

// "No compensation" may be an identity held at another channel count: it changes nothing. A real
// matrix that does not fit the droplets is refused with an error instead of stopping the program.
TEST(Experiment, AutomaticThresholdsTakeAnIdentityOfAnySizeAndRefuseAMatrixThatDoesNotFit)
{
    Experiment experiment = experimentOver({0, 1});
    experiment.addChamber(chamberWithDroplets(L"C1", L"A0", {0, 1}, {Korvan::TestSupport::dropletWith({{0, 100}, {1, 10}}), Korvan::TestSupport::dropletWith({{0, 400}, {1, 30}})}));
    const auto fitting = compensatedChannelValues(experiment, Korvan::LibLumet::Compensation(2), {0, 1});
    // An identity held at three channels changes two-channel droplets no more than one held at
    // two.
    EXPECT_EQ(compensatedChannelValues(experiment, Korvan::LibLumet::Compensation(3), {0, 1}), fitting);
    EXPECT_EQ(fitting.at(0), (std::vector<double>{100, 400}));

    const Korvan::LibLumet::Compensation threeChannels({1, 0.5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // A non-identity matrix for three channels is refused with a RuntimeError for two-channel
    // droplets.
    EXPECT_THROW((void)compensatedChannelValues(experiment, threeChannels, {0, 1}), Korvan::LibUtils::RuntimeError);
}

TEST(Experiment, ZoningAndPopulationsAreExtendedToEveryChamber)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1, 2, 3, 4});
    // The threshold zoning covers two chambers and is extended to all five. The flag is set.
    ZoningAndPopulations content{Zoning::PosNegThreshold({0, 2, 4}, 2, false), {Korvan::TestSupport::withZones({1, 3})}};
    experiment.setZoningAndPopulations(std::move(content));
    EXPECT_EQ(Zoning::chamberCount(experiment.appliedZoning()), 5u);
    EXPECT_EQ(Zoning::chamberCount(experiment.temporaryZoning()), 5u);
    EXPECT_EQ(experiment.populationCount(), 1u);
    EXPECT_TRUE(experiment.isModified());

    // A zoning for more chambers is taken as it is.
    experiment.setZoningAndPopulations({Zoning::Polygons({0, 2, 4}, 8, false), {}});
    EXPECT_EQ(Zoning::chamberCount(experiment.appliedZoning()), 8u);
}

TEST(Experiment, ZoningOfOtherChannelsIsRefusedAndChangesNothing)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1, 2, 3, 4});
    experiment.setZoningAndPopulations({Zoning::PosNegThreshold({0, 2, 4}, 5, true), {Korvan::TestSupport::withZones({1})}});
    experiment.setModified(false);
    const auto before = experiment.zoningAndPopulations();

    // Fewer, extra and different channels are each refused with the lma message. The zonings,
    // populations and flag stay as they were.
    for (const std::vector<std::size_t>& channels : {std::vector<std::size_t>{0, 2}, {0, 2, 4, 5}, {0, 1, 2}}) {
        ZoningAndPopulations content{Zoning::PosNegThreshold(channels, 2, false), {}};
        EXPECT_EQ(errorText([&] { experiment.setZoningAndPopulations(std::move(content)); }),
                  L"Unable to load lma file, incoherent channels");
    }
    EXPECT_EQ(experiment.appliedZoning(), before.zoning);
    EXPECT_EQ(experiment.temporaryZoning(), before.zoning);
    EXPECT_EQ(experiment.populationCount(), 1u);
    EXPECT_FALSE(experiment.isModified());
}

TEST(Experiment, PlotSetsNamingAnotherChannelAreRefused)
{
    Experiment experiment = experimentOver(rgb);
    const PlotSets defaults = makeDefaultPlotSets(rgb);

    // The 2D page names channel 9, which the experiment lacks.
    std::vector<PlotPage<Dotplot2DSet>> wrong2D{{{GridCell{0, 0}, Dotplot2DSet{std::nullopt, 0, 9}}}};
    EXPECT_EQ(errorText([&] { experiment.setPlotSets(defaults.histograms, std::nullopt, wrong2D); }),
              L"Invalid plot set, channel 9 is not used in this experiment");
    // Lists handled before the failing one stay replaced; the flag is not set.
    EXPECT_EQ(experiment.plotSets().histograms, defaults.histograms);
    // The failing dot plot list is left empty rather than kept or defaulted.
    EXPECT_TRUE(experiment.plotSets().dotplots2D.empty());
    EXPECT_FALSE(experiment.isModified());

    PlotSets wrongHistogram = defaults;
    // The default histograms plus one cell on channel 1, which the experiment lacks.
    wrongHistogram.histograms[0][GridCell{3, 3}] = HistogramPlotSet{std::nullopt, 1, true};
    EXPECT_EQ(errorText([&] { experiment.setPlotSets(wrongHistogram); }),
              L"Invalid plot set, channel 1 is not used in this experiment");
    EXPECT_TRUE(experiment.plotSets().dotplots1D.empty());

    // Passing no lists at all changes nothing, not even the flag.
    experiment.setPlotSets(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(experiment.isModified());
    experiment.setPlotSets(defaults);
    EXPECT_EQ(experiment.plotSets(), defaults);
    EXPECT_TRUE(experiment.isModified());
}

TEST(Experiment, MovedExperimentKeepsSignalsFlagsAndChambers)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1, 2});
    experiment.addPooling({Index(0), Index(1)});
    int dissolved = 0;
    experiment.poolingRemoved.connect([&](PoolingIndex) { ++dissolved; });
    int zoningChanges = 0;
    // The handlers are connected before the move, so the checks after it show the connections
    // followed the experiment.
    Zoning::connectChanged(experiment.appliedZoning(), [&] { ++zoningChanges; });
    experiment.setModified(true);
    experiment.setRegulatoryUid("uid-1");

    Experiment moved(std::move(experiment));
    EXPECT_TRUE(moved.isModified());
    EXPECT_EQ(moved.regulatoryUid(), QString("uid-1"));
    // "E" is the name the fixture gives the experiment.
    EXPECT_EQ(moved.name, L"E");
    moved.removeChamber(Index(0));
    EXPECT_EQ(dissolved, 1);
    EXPECT_GE(zoningChanges, 1);
    EXPECT_EQ(moved.chamberCount(), 2u);
}

TEST(Experiment, ShiftingChipPositionsLeavesTheFlag)
{
    Experiment experiment = experimentWithDisplayPositions({0, 1});
    experiment.chamber(Index(1)).infos.chipPosition = 2;
    experiment.shiftChipPositions(3);
    EXPECT_EQ(experiment.chamberInfos(Index(0)).chipPosition, 3u);
    // Chip position 2 shifted by 3 becomes 5.
    EXPECT_EQ(experiment.chamberInfos(Index(1)).chipPosition, 5u);
    EXPECT_FALSE(experiment.isModified());
}

TEST(Experiment, CompatibilityTests)
{
    Experiment a = experimentOver(rgb);
    Experiment b = experimentOver(rgb);
    EXPECT_TRUE(a.hasSameScanner(b) && a.hasSameChipType(b) && a.hasSameMix(b));
    EXPECT_TRUE(a.hasSameChannels(std::map<std::uint64_t, int>{{0, 0}, {2, 0}, {4, 0}}));
    EXPECT_FALSE(a.hasSameChannels(std::map<std::uint64_t, int>{{0, 0}, {2, 0}}));

    Korvan::LibLumet::ImageAnalysisConfig config;
    // NaN compares unequal to everything, so hasSameScanner fails even when c is compared with
    // itself.
    config.m_resolution = std::nan("");
    config.m_chip_type = 2;
    config.m_drop_diameter = 90.0;
    Experiment c(L"C", Korvan::TestSupport::experimentChannels(rgb), {}, L"", config, L"", std::nullopt, {});
    EXPECT_FALSE(a.hasSameScanner(c));
    EXPECT_FALSE(c.hasSameScanner(c)); // a NaN resolution matches nothing
    EXPECT_FALSE(a.hasSameChipType(c));
    EXPECT_FALSE(a.hasSameMix(c));
}

TEST(Experiment, PoolingQualityFlagIsTheWorstOfItsChambers)
{
    Experiment experiment = experimentOver(rgb);
    // The pairs are Green/Yellow, Yellow/Red and Green with an empty flag, expected to give
    // Yellow, Red and Green.
    for (const std::wstring flag : {L"Green", L"Yellow", L"Yellow", L"Red", L"Green", L""}) {
        experiment.addChamber(Chamber(L"C1", L"A" + std::to_wstring(experiment.chamberCount()), L"S", L"", {}, {{0, {}}, {2, {}}, {4, {}}}, {}, {}, L"",
                                      ChamberQuality{flag, {}}, {}, std::nullopt, std::nullopt));
    }
    experiment.addPooling({Index(0), Index(1)});
    experiment.addPooling({Index(2), Index(3)});
    experiment.addPooling({Index(4), Index(5)});
    EXPECT_EQ(experiment.poolingQualityFlag(0), L"Yellow");
    EXPECT_EQ(experiment.poolingQualityFlag(1), L"Red");
    EXPECT_EQ(experiment.poolingQualityFlag(2), L"Green");
}

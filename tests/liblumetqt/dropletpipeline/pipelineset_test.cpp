/*
 * Checks PipelineSet, which keeps one model chain per chamber, a buffer per chamber holding what
 * that chain yields, and an aggregator that walks the buffers. The fixture's load adds chambers
 * whose blue value encodes chamber and position, then counts the aggregator's change signals. An
 * exclusion-area edit rebuilds every chamber at once unless updates are suspended, in which case
 * it waits for resumeUpdates. setCompensation and setZoning rebuild at once and turn updates back
 * on. The tests cover these rules, chamber removal, excluded counts, aggregator order, and
 * failures that empty one chamber's buffer. They also check that buffers always equal a fresh walk
 * of their chains.
 */
#include "liblumetqt/dropletpipeline/pipelineset.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/runtimeerror.h"

#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <QPolygonF>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace Korvan::LibLumetQt::DropletPipeline;
namespace Z = Korvan::LibLumetQt::Zoning;
using Korvan::LibLumet::Compensation;
using Korvan::LibLumet::CompensationWithName;
using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::DropletWithZones;
using Korvan::LibLumet::Index;
using Korvan::LibUtils::Polygon;

Polygon everything()
{
    // Corners at -1 and 5000 put every droplet from chambers() strictly inside. Points on an edge
    // are not excluded, so a square starting at 0 would miss the droplets at x = 0 or y = 0.
    return Polygon(std::vector<Polygon::Point>{{-1, -1}, {5000, -1}, {5000, 5000}, {-1, 5000}});
}

// Chamber c holds `sizes[c]` droplets on channels 0 and 1 whose blue value is 1000 * c + i, so a
// droplet tells its chamber and raw position.
std::vector<std::vector<Droplet>> chambers(const std::vector<std::size_t>& sizes)
{
    // x = 10 * i spaces the droplets along a row and y = c puts each chamber on its own row.
    // Channel 1 is 400 everywhere, so a compensation mixing it into blue shifts every blue value
    // by the same amount.
    std::vector<std::vector<Droplet>> result;
    for (std::size_t c = 0; c < sizes.size(); ++c) {
        std::vector<Droplet> droplets;
        for (std::size_t i = 0; i < sizes[c]; ++i) {
            Droplet droplet;
            droplet.x = static_cast<int>(10 * i);
            droplet.y = static_cast<int>(c);
            droplet.fluo = {{0, 1000 * c + i}, {1, 400}};
            droplets.push_back(droplet);
        }
        result.push_back(std::move(droplets));
    }
    return result;
}

std::vector<std::size_t> blues(const AggregatorModel::Range& range)
{
    std::vector<std::size_t> values;
    // Reads channel 0 in walk order, so results compare as ordered lists.
    for (const DropletWithZones& droplet : range)
        values.push_back(droplet.fluorescence(0));
    return values;
}

struct Fixture : ::testing::Test
{
    void load(const std::vector<std::size_t>& sizes)
    {
        raw = chambers(sizes);
        for (const auto& droplets : raw)
            set.addChamber(droplets);
        // Connected after the chambers are added, so the counter reports only signals caused by
        // the test's later steps.
        set.bufferModel().aggregator().connectChanged([this] { ++aggregatorChanges; });
    }
    const SimpleModelBuffer& buffer(std::size_t position) const { return set.bufferModel().buffer(position); }

    std::vector<std::vector<Droplet>> raw;
    PipelineSet set;
    int aggregatorChanges = 0;
};

using PipelineSetTest = Fixture;

} // namespace

TEST_F(PipelineSetTest, ANewChamberIsBufferedAtOncePassingThroughEvenWhileSuspended)
{
    set.setCompensation({L"spill", Compensation(std::vector<double>{1, 0, 0.5, 1, 0, 0})});
    set.suspendUpdates();
    load({3});
    // Updates stay off, yet the new chamber's buffer exists at once.
    EXPECT_FALSE(set.bufferModel().enabled());
    ASSERT_EQ(set.bufferModel().bufferCount(), 1u);
    // Blues 0, 1 and 2 are the raw values even though a compensation is set, and the buffered
    // droplets carry no zones.
    EXPECT_EQ(blues(set.range({0})), (std::vector<std::size_t>{0, 1, 2}));
    for (const auto& droplet : buffer(0).droplets())
        EXPECT_TRUE(droplet.zones.empty());
    EXPECT_EQ(set.compensation().name, L"spill");
}

TEST_F(PipelineSetTest, SuspendedChangesWaitForResumeWhichAlwaysRebuildsEveryChamber)
{
    load({2, 3, 0, 4});
    set.suspendUpdates();
    // While updates are suspended the area is recorded, but chamber 1 still holds its three
    // droplets and no signal is sent.
    set.addExclusionArea(1, everything());
    EXPECT_EQ(buffer(1).droplets().size(), 3u);
    EXPECT_EQ(aggregatorChanges, 0);

    // Resuming rebuilds all four chambers, including the empty chamber 2, although only chamber 1
    // changed.
    set.resumeUpdates();
    EXPECT_TRUE(buffer(1).droplets().empty());
    EXPECT_EQ(aggregatorChanges, 4); // one per chamber
    // The excluded count comes from that rebuild.
    EXPECT_EQ(set.excludedDropletCount(1), 3u);

    set.resumeUpdates(); // nothing changed: still a full rebuild
    EXPECT_EQ(aggregatorChanges, 8);

    // An area added with updates on rebuilds at once.
    set.addExclusionArea(3, everything());
    EXPECT_TRUE(buffer(3).droplets().empty());
    // Chamber 3's area rebuilds all four chambers, adding four signals.
    EXPECT_EQ(aggregatorChanges, 12);
}

TEST_F(PipelineSetTest, CompensationAndZoningRebuildAtOnceAndLeaveUpdatesOn)
{
    load({2, 2});
    set.suspendUpdates();
    // Although updates were suspended, setCompensation rebuilds both chambers at once (two
    // signals) and re-enables updates.
    set.setCompensation({L"spill", Compensation(std::vector<double>{1, 0, 0.5, 1, 0, 0})});
    EXPECT_TRUE(set.bufferModel().enabled());
    EXPECT_EQ(aggregatorChanges, 2);
    // 1000 + 1 - 0.5 * 400 in chamber 1.
    EXPECT_EQ(buffer(1).droplets()[1].fluorescence(0), 801u);

    Z::Zoning thresholds = Z::PosNegThreshold({0, 1}, 2, false);
    // Only chamber 1's channel-0 threshold is set. The loop below checks each buffered droplet
    // against the zone the thresholds compute for its own chamber.
    Z::setZoningThreshold(thresholds, 0, Index(1), 900);
    set.suspendUpdates();
    // Updates are suspended again so the test can show that setZoning also turns them back on and
    // rebuilds both chambers.
    set.setZoning(thresholds);
    EXPECT_TRUE(set.bufferModel().enabled());
    EXPECT_EQ(aggregatorChanges, 4);
    for (std::size_t c = 0; c < 2; ++c) {
        for (const auto& droplet : buffer(c).droplets())
            EXPECT_EQ(droplet.zones, (std::vector<std::size_t>{std::get<Z::PosNegThreshold>(thresholds).zoneOf(Index(c), droplet)}));
    }
}

TEST_F(PipelineSetTest, AMismatchedCompensationIsRefusedWithoutChangingAnything)
{
    load({2});
    const CompensationWithName threeChannels{L"three", Compensation(std::vector<double>{1, 0, 0, 0.5, 1, 0, 0, 0, 1, 0, 0, 0})};
    // The three-channel compensation does not fit these two-channel droplets. Unlike the lone
    // compensation model, the set refuses it at the moment it is set.
    EXPECT_THROW(set.setCompensation(threeChannels), Korvan::LibUtils::RuntimeError);
    // The name, the buffers and the signal count show that nothing changed.
    EXPECT_TRUE(set.compensation().name.empty());
    EXPECT_EQ(blues(set.range({0})), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(aggregatorChanges, 0);
}

TEST_F(PipelineSetTest, RemovingAChamberRenumbersTheLaterOnesWithoutRebuilding)
{
    load({1, 2, 3, 4, 5});
    // The buffer addresses for chambers 3 and 4 are kept, to show that removal moves their
    // positions without replacing the buffers.
    const auto* formerThird = &buffer(3);
    const auto* formerFourth = &buffer(4);
    set.suspendUpdates();
    set.removeChamber(2);
    EXPECT_EQ(set.chamberCount(), 4u);
    EXPECT_EQ(set.bufferModel().bufferCount(), 4u);
    EXPECT_EQ(&buffer(2), formerThird);
    EXPECT_EQ(&buffer(3), formerFourth);
    // The chains are renumbered along with the buffers.
    EXPECT_EQ(set.bufferModel().sources()[2]->chamberIndex(), Index(2));
    EXPECT_EQ(set.bufferModel().sources()[3]->chamberIndex(), Index(3));
    // Position 2 now holds the former chamber 3, whose blues still start at 3000, and no signal is
    // sent while updates are suspended.
    EXPECT_EQ(blues(set.range({2})), (std::vector<std::size_t>{3000, 3001, 3002, 3003}));
    EXPECT_EQ(aggregatorChanges, 0);

    // The renumbered chains now answer for their new positions.
    set.resumeUpdates();
    // After resuming, position 3 answers with the former chamber 4's five droplets. The total 1 +
    // 2 + 4 + 5 = 12 omits the removed chamber's three.
    EXPECT_EQ(blues(set.range({3})), (std::vector<std::size_t>{4000, 4001, 4002, 4003, 4004}));
    EXPECT_EQ(blues(set.allChambersRange()).size(), 1u + 2 + 4 + 5);
}

TEST_F(PipelineSetTest, ExcludedCountsReflectTheLastBuildOfTheChamber)
{
    load({4});
    // The droplets sit at y = 0 with x = 0, 10, 20 and 30. The area spans x 5..25 and y -5..5, so
    // only x = 10 and 20 fall inside.
    set.addExclusionArea(0, Polygon(std::vector<Polygon::Point>{{5, -5}, {25, -5}, {25, 5}, {5, 5}})); // x = 10 and 20
    EXPECT_EQ(set.excludedDropletCount(0), 2u);
    EXPECT_EQ(set.exclusionAreas(0).size(), 1u);
    set.suspendUpdates();
    set.clearExclusionAreas(0);
    EXPECT_TRUE(set.exclusionAreas(0).empty());
    // While suspended, clearing empties the area list, but the count still reports the last
    // build's 2 until the next rebuild.
    EXPECT_EQ(set.excludedDropletCount(0), 2u);
    set.resumeUpdates();
    EXPECT_EQ(set.excludedDropletCount(0), 0u);
}

TEST_F(PipelineSetTest, TheAggregatorWalksTheListedChambersInListOrderSkippingEmptyOnes)
{
    // Positions 2 and 4 are empty chambers.
    load({2, 1, 0, 3, 0});
    struct Case
    {
        std::vector<std::size_t> positions;
        std::vector<std::size_t> blues;
    };
    // Each list is walked in its own order, and empty chambers contribute nothing; for example {3,
    // 1} gives chamber 3's blues before chamber 1's.
    const std::vector<Case> cases{
        {{3, 1}, {3000, 3001, 3002, 1000}},
        {{0, 2, 3}, {0, 1, 3000, 3001, 3002}},
        {{2, 4}, {}},
        {{2}, {}},
        {{4, 2, 1}, {1000}},
        {{1, 4}, {1000}},
        {{0, 1, 2, 3, 4}, {0, 1, 1000, 3000, 3001, 3002}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blues(set.range(c.positions)), c.blues);
    // The aggregator's one-position range gives the same droplets as a one-element list.
    EXPECT_EQ(blues(set.bufferModel().aggregator().range(3)), (std::vector<std::size_t>{3000, 3001, 3002}));

    // Iterators of different lists meet on the same droplet.
    const auto all = set.range({0, 1, 2, 3, 4});
    auto it = all.begin();
    // Three steps pass chamber 0's two droplets and chamber 1's one, skip the empty chamber 2 and
    // land on chamber 3's first droplet. That is why the iterator equals the start of the list
    // {3}; position() names the chamber it is in.
    std::advance(it, 3);
    EXPECT_EQ(it, set.range({3}).begin());
    EXPECT_EQ(it.position(), 3u);
    // Default-constructed iterators equal each other and differ from any iterator on a droplet.
    EXPECT_EQ(AggregatorModel::const_iterator(), AggregatorModel::const_iterator());
    EXPECT_NE(it, AggregatorModel::const_iterator());
}

TEST_F(PipelineSetTest, ZeroChambersWork)
{
    // With no chambers, every call must still work: suspend and resume, a compensation, a zoning
    // sized for 0 chambers, and an empty walk.
    set.suspendUpdates();
    set.resumeUpdates();
    set.setCompensation({L"any", Compensation(std::vector<double>{1, 0, 0.5, 1, 0, 0})});
    const Z::Zoning thresholds = Z::PosNegThreshold({0, 1}, 0, false);
    set.setZoning(thresholds);
    const auto all = set.allChambersRange();
    EXPECT_TRUE(all.begin() == all.end());
    // clear keeps the compensation.
    set.clear();
    EXPECT_EQ(set.compensation().name, L"any");
}

TEST_F(PipelineSetTest, AParallelRebuildMatchesTheChainDropletForDroplet)
{
    std::vector<std::vector<Droplet>> many;
    // Twenty-four chambers of 300 + 17 * c droplets, from 300 to 691, on three channels.
    for (std::uint32_t c = 0; c < 24; ++c)
        many.push_back(Korvan::TestSupport::randomDroplets(300 + 17 * c, {0, 1, 2}, c));
    for (const auto& droplets : many)
        set.addChamber(droplets);
    Z::Zoning thresholds = Z::PosNegThreshold({0, 1, 2}, many.size(), false);
    for (std::size_t c = 0; c < many.size(); ++c)
        Z::setZoningThreshold(thresholds, 1, Index(c), 1000 * c);
    set.addExclusionArea(5, Polygon(std::vector<Polygon::Point>{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}));
    // Twelve values give a three-channel matrix plus three further values of 10.
    set.setCompensation({L"", Compensation(std::vector<double>{1, 0.1, 0, 0, 1, 0.2, 0, 0, 1, 10, 10, 10})});
    set.setZoning(thresholds);

    for (std::size_t c = 0; c < many.size(); ++c) {
        // Each chain is walked again here and that walk is the expected buffer; the buffer must
        // also report its own chamber position.
        const auto& chain = *set.bufferModel().sources()[c];
        std::vector<DropletWithZones> expected;
        for (auto&& droplet : chain.range())
            expected.push_back(droplet);
        EXPECT_EQ(buffer(c).droplets(), expected) << "chamber " << c;
        EXPECT_EQ(buffer(c).position(), c);
    }
    // The area on chamber 5 did exclude droplets, so the filter step was exercised.
    EXPECT_GT(set.excludedDropletCount(5), 0u);
}

TEST_F(PipelineSetTest, AChamberThatCannotBeZonedIsLeftEmptyAndTheErrorRaised)
{
    load({2, 2, 2});
    const std::vector<Droplet> lacking{Korvan::TestSupport::dropletWith({{0, 5}})}; // no channel 1
    set.addChamber(lacking);
    const Z::Zoning thresholds = Z::PosNegThreshold({0, 1}, 4, false);
    // The chamber lacking channel 1 makes setZoning throw std::out_of_range once all four buffers
    // exist.
    EXPECT_THROW(set.setZoning(thresholds), std::out_of_range);
    ASSERT_EQ(set.bufferModel().bufferCount(), 4u);
    // Only the failed chamber's buffer is emptied; the other three keep two droplets each, 6 in
    // the aggregate.
    EXPECT_TRUE(buffer(3).droplets().empty());
    EXPECT_EQ(buffer(2).droplets().size(), 2u);
    EXPECT_EQ(blues(set.allChambersRange()).size(), 6u);
}

namespace {

// Every buffer holds what its chain yields now.
void expectBuffersFollowTheChains(const PipelineSet& set)
{
    // Walks each chain afresh and compares the result with that chamber's buffer item by item.
    for (std::size_t c = 0; c < set.chamberCount(); ++c) {
        std::vector<DropletWithZones> expected;
        for (auto&& droplet : set.bufferModel().sources()[c]->range())
            expected.push_back(droplet);
        EXPECT_EQ(set.bufferModel().buffer(c).droplets(), expected) << "chamber " << c;
    }
}

} // namespace

// A zoning change recounts zones in place only when nothing else changed since the last build;
// changes that arrived without a build (suspended, cleared areas, unbuilt chambers, a failed
// build) must still reach the buffers at the next zoning.
TEST_F(PipelineSetTest, AZoningAfterOtherChangesBuildsWhatTheChainsYield)
{
    // Each case builds a fresh set with chambers of 3, 4 and 2 droplets and applies a first
    // zoning, then one change. A second zoning follows, with a channel-0 threshold of 1000 * c + 1
    // for chamber c, so it differs from the first in every chamber.
    struct Case
    {
        const char* name;
        std::function<void(PipelineSet&)> before;
    };
    const Polygon left(std::vector<Polygon::Point>{{-1, -1}, {15, -1}, {15, 5000}, {-1, 5000}});
    const std::vector<Case> cases{
        {"nothing", [](PipelineSet&) {}},
        {"an area added while suspended", [&](PipelineSet& s) { s.suspendUpdates(); s.addExclusionArea(1, left); }},
        {"areas cleared", [&](PipelineSet& s) { s.addExclusionArea(1, left); s.clearExclusionAreas(1); }},
        {"a compensation", [](PipelineSet& s) { s.setCompensation({L"spill", Compensation(std::vector<double>{1, 0, 0.5, 1, 0, 0})}); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto droplets = chambers({3, 4, 2});
        PipelineSet pipelines;
        for (const auto& chamber : droplets)
            pipelines.addChamber(chamber);
        Z::Zoning first = Z::PosNegThreshold({0, 1}, 3, false);
        pipelines.setZoning(first);
        test.before(pipelines);
        Z::Zoning second = Z::PosNegThreshold({0, 1}, 3, false);
        for (std::size_t c = 0; c < 3; ++c)
            Z::setZoningThreshold(second, 0, Index(c), 1000 * c + 1);
        pipelines.setZoning(second);
        // Even in the suspended case, setZoning leaves updates enabled.
        EXPECT_TRUE(pipelines.bufferModel().enabled());
        expectBuffersFollowTheChains(pipelines);
    }
}

TEST_F(PipelineSetTest, AChamberLeftEmptyByAFailedZoningIsBuiltAgainByTheNextOne)
{
    load({2, 2});
    const std::vector<Droplet> lacking{Korvan::TestSupport::dropletWith({{0, 5}})}; // no channel 1
    set.addChamber(lacking);
    const Z::Zoning onlyBlue = Z::PosNegThreshold({0}, 3, false);
    // A zoning on channel 0 alone fits all three chambers, including the one lacking channel 1.
    set.setZoning(onlyBlue);
    const Z::Zoning both = Z::PosNegThreshold({0, 1}, 3, false);
    // Adding channel 1 fails for the third chamber and empties its buffer.
    EXPECT_THROW(set.setZoning(both), std::out_of_range);
    EXPECT_TRUE(buffer(2).droplets().empty());
    // Setting the earlier zoning again has to rebuild that chamber, not just recount zones, since
    // its buffer was left empty.
    set.setZoning(onlyBlue);
    ASSERT_EQ(buffer(2).droplets().size(), 1u);
    expectBuffersFollowTheChains(set);
}

TEST_F(PipelineSetTest, ChambersAddedUnbuiltAreBuiltByTheNextRebuild)
{
    std::vector<Korvan::LibLumetQt::Data::Chamber> owners;
    for (const auto& droplets : chambers({3, 2}))
        owners.push_back(Korvan::TestSupport::chamberWithDroplets(L"C1", L"A" + std::to_wstring(owners.size()), {0, 1}, droplets));
    set.suspendUpdates();
    for (const auto& chamber : owners)
        set.addChamberUnbuilt(chamber);
    ASSERT_EQ(set.bufferModel().bufferCount(), 2u);
    // addChamberUnbuilt creates the buffer but fills nothing.
    EXPECT_TRUE(buffer(0).droplets().empty());
    // The compensation's rebuild fills the unbuilt chambers.
    set.setCompensation({L"spill", Compensation(std::vector<double>{1, 0, 0.5, 1, 0, 0})});
    EXPECT_EQ(buffer(0).droplets().size(), 3u);
    expectBuffersFollowTheChains(set);
    // Nothing but the zoning changes now: zones are recounted in place.
    const Z::Zoning thresholds = Z::PosNegThreshold({0, 1}, 2, false);
    set.setZoning(thresholds);
    expectBuffersFollowTheChains(set);
}

namespace {

// Seven channels of spill-over onto the next channel, with a background.
Compensation sevenChannelSpill()
{
    // 7 * 8 values: first a 7 × 7 matrix, row by row, with 1 on the diagonal and 0.13 + 0.01 * i
    // (0.13 to 0.18) just right of it, then seven background values, 50 to 56, at index 49 + i.
    std::vector<double> flat(7 * 8, 0.0);
    for (std::size_t i = 0; i < 7; ++i) {
        flat[i * 7 + i] = 1.0;
        if (i + 1 < 7)
            flat[i * 7 + i + 1] = 0.13 + 0.01 * static_cast<double>(i);
        flat[49 + i] = 50.0 + static_cast<double>(i);
    }
    return Compensation(flat);
}

} // namespace

// Buffers are built column by column; whatever the chain's steps, each must hold exactly what a
// walk of its chain yields droplet by droplet.
TEST_F(PipelineSetTest, BuffersHoldWhatTheChainsYieldForEveryKindOfStep)
{
    using Korvan::TestSupport::dropletWith;
    using Korvan::TestSupport::randomDroplets;
    const std::vector<std::size_t> seven{0, 1, 2, 3, 4, 5, 6};
    Z::Zoning sevenThresholds = Z::PosNegThreshold(seven, 3, false);
    // Each chamber and channel gets its own threshold, 9000 + 1000 * c + 500 * channel; for
    // example chamber 2, channel 6 gives 9000 + 2000 + 3000 = 14000.
    for (std::size_t c = 0; c < 3; ++c) {
        for (const auto channel : seven)
            Z::setZoningThreshold(sevenThresholds, channel, Index(c), 9000 + 1000 * c + 500 * channel);
    }
    // The two polygon zones on channels 0 and 1 overlap, so a droplet can fall in both.
    Z::Polygons polygons({0, 1}, 3, false);
    polygons.addZone(0, 1, QPolygonF({{0, 0}, {30000, 0}, {30000, 30000}}));
    polygons.addZone(0, 1, QPolygonF({{10000, 0}, {65000, 0}, {65000, 65000}, {10000, 65000}}));
    const Z::Zoning polygonZoning = polygons;
    const Z::Zoning blueOnly = Z::PosNegThreshold({0}, 1, false);
    const Z::Zoning blueAndTeal = Z::PosNegThreshold({0, 1}, 1, false);
    const Polygon corner(std::vector<Polygon::Point>{{-1, -1}, {2000, -1}, {2000, 2000}, {-1, 2000}});
    struct Case
    {
        const char* name;
        std::vector<std::vector<Droplet>> chambers;
        std::function<void(PipelineSet&)> steps;
        // A null zoning means setZoning is skipped and the buffers come only from the builds done
        // by addChamber and the steps.
        const Z::Zoning* zoning;
    };
    // The cases cover an empty chamber, a four-droplet chamber, droplets with differing channels
    // and a chamber whose droplets are all excluded.
    const std::vector<Case> cases{
        {"thresholds after a seven-channel spill-over, an area",
         {randomDroplets(1001, seven, 1), randomDroplets(4, seven, 2), randomDroplets(777, seven, 3)},
         [&](PipelineSet& s) {
             s.addExclusionArea(0, corner);
             s.setCompensation({L"spill", sevenChannelSpill()});
         },
         &sevenThresholds},
        {"polygons after a spill-over",
         {randomDroplets(500, {0, 1}, 4), randomDroplets(31, {0, 1}, 5), {}},
         [](PipelineSet& s) { s.setCompensation({L"spill", Compensation(std::vector<double>{1, 0.2, 0.1, 1, 30, 40})}); },
         &polygonZoning},
        {"no zoning, no compensation", {randomDroplets(64, {1, 3}, 6)}, [](PipelineSet&) {}, nullptr},
        {"droplets of differing channels",
         {{dropletWith({{0, 10}, {1, 20}}), dropletWith({{0, 30000}}), dropletWith({{0, 500}, {1, 40000}})}},
         [](PipelineSet&) {},
         &blueOnly},
        {"every droplet excluded", {randomDroplets(20, {0, 1}, 7)},
         [](PipelineSet& s) { s.addExclusionArea(0, Polygon(std::vector<Polygon::Point>{{-1, -1}, {5000, -1}, {5000, 5000}, {-1, 5000}})); },
         &blueAndTeal},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PipelineSet pipelines;
        for (const auto& droplets : test.chambers)
            pipelines.addChamber(droplets);
        test.steps(pipelines);
        if (test.zoning != nullptr)
            pipelines.setZoning(*test.zoning);
        EXPECT_TRUE(pipelines.bufferModel().isCurrent());
        expectBuffersFollowTheChains(pipelines);
    }
}

// A rebuild writes into the storage of the chamber's last buffer when it has room: the buffers
// must still follow the chains as areas shrink and grow what passes, and after a failed build.
TEST_F(PipelineSetTest, RebuildsIntoKeptStorageFollowTheChains)
{
    const auto droplets = Korvan::TestSupport::randomDroplets(900, {0, 1}, 8);
    std::vector<Droplet> overflowing = droplets;
    overflowing[700].fluo.at(1) = std::uint64_t{1} << 63; // doubled beyond 64 bits below
    // The two chambers are identical except for droplet 700's channel 1.
    set.addChamber(droplets);
    set.addChamber(overflowing);
    const Polygon half(std::vector<Polygon::Point>{{-1, -1}, {2000, -1}, {2000, 5000}, {-1, 5000}});
    const Z::Zoning zoning = Z::PosNegThreshold({0, 1}, 2, false);
    set.setZoning(zoning);
    expectBuffersFollowTheChains(set);

    set.addExclusionArea(0, half); // fewer droplets into the same storage
    // Fewer than 600 of the 900 droplets remain, so this rebuild writes fewer droplets than the
    // storage held.
    EXPECT_LT(buffer(0).droplets().size(), 600u);
    expectBuffersFollowTheChains(set);
    set.suspendUpdates();
    set.clearExclusionAreas(0);
    set.resumeUpdates(); // more droplets than the kept storage holds
    EXPECT_EQ(buffer(0).droplets().size(), 900u);
    expectBuffersFollowTheChains(set);

    // M^-1 doubles channel 1.
    EXPECT_THROW(set.setCompensation({L"double", Compensation(std::vector<double>{1, 0, 0, 0.5, 0, 0})}), gsl::narrowing_error);
    // The overflow fails chamber 1's build and leaves its buffer empty. Chamber 0 keeps its 900,
    // and the buffer model stops reporting itself current.
    EXPECT_TRUE(buffer(1).droplets().empty());
    EXPECT_EQ(buffer(0).droplets().size(), 900u);
    EXPECT_FALSE(set.bufferModel().isCurrent());
    // Removing the failed chamber and resuming rebuilds what remains, after which the model is
    // current again.
    set.removeChamber(1);
    set.resumeUpdates();
    EXPECT_TRUE(set.bufferModel().isCurrent());
    expectBuffersFollowTheChains(set);
}

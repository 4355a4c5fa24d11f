/*
 * Checks one chamber's chain of droplet models: raw data feeds an area filter, then a
 * compensation, then a zoning. The tests read the ranges each model hands out and count the change
 * signals each emits. Chain wires the four models in that order over a vector of droplets, with
 * blue on channel 0 and green on channel 2. Ranges are read lazily: exclusion areas apply as a
 * walk proceeds, the compensation is fixed when a range is made, and size or channel errors appear
 * only when a droplet is dereferenced. A zoning changed in place shows at the next walk but emits
 * no signal.
 */
#include "liblumetqt/dropletpipeline/areafiltermodel.h"
#include "liblumetqt/dropletpipeline/compensationmodel.h"
#include "liblumetqt/dropletpipeline/rawdatamodel.h"
#include "liblumetqt/dropletpipeline/zoningmodel.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/runtimeerror.h"

#include "support/dropletfixtures.h"
#include "support/polygonfixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace Korvan::LibLumetQt::DropletPipeline;
namespace Z = Korvan::LibLumetQt::Zoning;
using Korvan::LibLumet::Compensation;
using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::DropletWithZones;
using Korvan::LibLumet::Index;
using Korvan::LibUtils::Polygon;
using Korvan::TestSupport::dropletWith;

Droplet dropletAt(int x, int y, std::size_t blue, std::size_t green)
{
    auto droplet = dropletWith({{0, blue}, {2, green}});
    droplet.x = x;
    droplet.y = y;
    return droplet;
}

Polygon squareArea(int x0, int y0, int size)
{
    return Polygon(std::vector<Polygon::Point>{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

template <typename Range>
auto collect(const Range& range)
{
    // The element type is what the range dereferences to, with const and reference removed, so
    // each item is stored by value and the vector outlives the walk.
    std::vector<std::remove_cvref_t<decltype(*range.begin())>> result;
    for (auto&& item : range)
        result.push_back(item);
    return result;
}

// One chamber's chain, as the pipeline set builds it, with a counter on each model's signal.
struct Chain
{
    // Members are built in declaration order. droplets is therefore filled before raw reads it,
    // and each model is made from the one declared before it; reordering the fields would hand a
    // model an unbuilt source.
    explicit Chain(std::vector<Droplet> input, std::size_t position = 0)
        : droplets(std::move(input))
        , raw(droplets)
        , filter(raw)
        , compensation(filter)
        , zoning(compensation, Index(position))
    {
        filter.connectChanged([this] { ++filterChanges; });
        compensation.connectChanged([this] { ++compensationChanges; });
        zoning.connectChanged([this] { ++zoningChanges; });
    }

    std::vector<Droplet> droplets;
    RawDataModel raw;
    AreaFilterModel filter;
    CompensationModel compensation;
    ZoningModel zoning;
    int filterChanges = 0;
    int compensationChanges = 0;
    int zoningChanges = 0;
};

// Droplets on the edge, on a vertex, inside and outside of the square (10, 10)-(20, 20).
std::vector<Droplet> aroundTheSquare()
{
    // Blue values 1 to 6 identify the droplets. (15, 10) and (20, 17) sit on edges, (10, 10) on a
    // vertex, (15, 15) and (11, 19) inside, and (30, 30) outside.
    return {dropletAt(15, 10, 1, 1), dropletAt(15, 15, 2, 2), dropletAt(10, 10, 3, 3), dropletAt(11, 19, 4, 4),
            dropletAt(30, 30, 5, 5), dropletAt(20, 17, 6, 6)};
}

} // namespace

TEST(PipelineModels, WithoutCompensationAndZoningTheChainYieldsRawDropletsMinusExcluded)
{
    Chain chain(aroundTheSquare());
    auto zoned = collect(chain.zoning.range());
    ASSERT_EQ(zoned.size(), 6u);
    for (std::size_t i = 0; i < zoned.size(); ++i) {
        // The cast compares only the Droplet part, since zoned items also carry a zone list.
        EXPECT_EQ(static_cast<const Droplet&>(zoned[i]), chain.droplets[i]);
        EXPECT_TRUE(zoned[i].zones.empty());
    }

    // The square spans (10, 10) to (20, 20); only points strictly inside it are dropped.
    chain.filter.addArea(squareArea(10, 10, 10));
    zoned = collect(chain.zoning.range());
    // Edge and vertex droplets stay; the two strictly inside go; raw order is kept.
    ASSERT_EQ(zoned.size(), 4u);
    EXPECT_EQ(zoned[0].fluorescence(0), 1u);
    EXPECT_EQ(zoned[1].fluorescence(0), 3u);
    EXPECT_EQ(zoned[2].fluorescence(0), 5u);
    EXPECT_EQ(zoned[3].fluorescence(0), 6u);
    // The raw model still counts all six droplets, so filtering leaves it untouched.
    EXPECT_EQ(chain.raw.count(), 6);
}

TEST(PipelineModels, ADegenerateExclusionAreaExcludesNothing)
{
    Chain chain(aroundTheSquare());
    // Three points with a repeated vertex enclose no area.
    chain.filter.addArea(Polygon(std::vector<Polygon::Point>{{0, 0}, {40, 40}, {0, 0}}));
    EXPECT_EQ(collect(chain.zoning.range()).size(), 6u);
}

TEST(PipelineModels, AddingAnAreaCascadesOneChangeThroughTheChainAndClearingNone)
{
    Chain chain(aroundTheSquare());
    chain.filter.addArea(squareArea(10, 10, 10));
    // One area gives exactly one signal at each level as it passes down the chain.
    EXPECT_EQ(chain.filterChanges, 1);
    EXPECT_EQ(chain.compensationChanges, 1);
    EXPECT_EQ(chain.zoningChanges, 1);

    // Clearing emits nothing: the counters stay at 1 even though the next walk yields all six
    // droplets again.
    chain.filter.clearAreas();
    EXPECT_TRUE(chain.filter.areas().empty());
    EXPECT_EQ(chain.filterChanges, 1);
    EXPECT_EQ(chain.zoningChanges, 1);
    EXPECT_EQ(collect(chain.zoning.range()).size(), 6u);

    // A compensation change reaches the zoning below it but not the filter above it.
    chain.compensation.setCompensation(Compensation(2));
    EXPECT_EQ(chain.filterChanges, 1);
    EXPECT_EQ(chain.compensationChanges, 2);
    EXPECT_EQ(chain.zoningChanges, 2);
}

TEST(PipelineModels, AnAreaAddedDuringAWalkAppliesToTheRestOfIt)
{
    Chain chain(aroundTheSquare());
    // The range is taken before the area exists. The iterator tests each droplet against the
    // current areas as it advances, so after the area is added ++it passes over (15, 15) and stops
    // at the vertex droplet.
    const auto range = chain.filter.range();
    auto it = range.begin();
    EXPECT_EQ(it->fluorescence(0), 1u);
    chain.filter.addArea(squareArea(10, 10, 10));
    ++it; // droplet 2 is now inside an area
    EXPECT_EQ(it->fluorescence(0), 3u);
}

TEST(PipelineModels, ARangeKeepsTheCompensationCurrentWhenItWasMade)
{
    Chain chain({dropletAt(0, 0, 1000, 500)});
    const auto before = chain.zoning.range();
    // Green spills 50 % into blue.
    chain.compensation.setCompensation(Compensation(std::vector<double>{1.0, 0.0, 0.5, 1.0, 0.0, 0.0}));
    // The second range sees the new compensation, giving blue 1000 - 0.5 * 500 = 750 with green
    // unchanged at 500. The first range, made earlier, still yields 1000.
    const auto after = chain.zoning.range();

    EXPECT_EQ((*before.begin()).fluorescence(0), 1000u);
    EXPECT_EQ((*after.begin()).fluorescence(0), 750u);
    EXPECT_EQ((*after.begin()).fluorescence(2), 500u);
}

TEST(PipelineModels, ACompensationOfTheWrongSizeIsAnErrorUnlessItIsTheIdentity)
{
    Chain chain({dropletAt(0, 0, 1000, 500)});
    // The default three-channel identity leaves two-channel droplets alone.
    chain.compensation.setCompensation(Compensation());
    EXPECT_EQ((*chain.zoning.range().begin()).fluorescence(0), 1000u);

    // Twelve values make a three-channel compensation that is not the identity. Setting it
    // succeeds, and the RuntimeError comes only when a droplet is read.
    chain.compensation.setCompensation(Compensation(std::vector<double>{1, 0, 0, 0.5, 1, 0, 0, 0, 1, 0, 0, 0}));
    const auto range = chain.zoning.range();
    EXPECT_THROW((void)*range.begin(), Korvan::LibUtils::RuntimeError);
}

TEST(PipelineModels, ZonesFollowTheZoningInItsOrderAndItsLaterChanges)
{
    Chain chain({dropletAt(0, 0, 150, 150), dropletAt(0, 0, 50, 250), dropletAt(0, 0, 900, 900)});

    Z::Polygons polygons({0, 2}, 1, false);
    polygons.addZone(0, 2, Korvan::TestSupport::square(100, 100, 100)); // zone 0
    polygons.addZone(0, 2, Korvan::TestSupport::square(0, 0, 300));     // zone 1 overlaps zone 0
    const Z::Zoning polygonZoning = polygons;
    chain.zoning.setZoning(polygonZoning);
    auto zoned = collect(chain.zoning.range());
    // The first droplet lies in both zones, listed in the order they were added; the second lies
    // only in the larger overlapping square; the third lies in neither.
    EXPECT_EQ(zoned[0].zones, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(zoned[1].zones, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(zoned[2].zones.empty());

    Z::Zoning thresholds = Z::PosNegThreshold({0, 2}, 1, false);
    chain.zoning.setZoning(thresholds);
    // Taken after setZoning, so only the changes that follow are counted.
    const int changesBefore = chain.zoningChanges;
    for (const auto& droplet : collect(chain.zoning.range()))
        EXPECT_EQ(droplet.zones.size(), 1u);
    const auto firstZone = collect(chain.zoning.range())[0].zones.front();

    // The model refers to the zoning: a changed threshold shows in the next walk, unannounced.
    Z::setZoningThreshold(thresholds, 0, Index(0), 500);
    Z::setZoningThreshold(thresholds, 2, Index(0), 500);
    const auto secondZone = collect(chain.zoning.range())[0].zones.front();
    EXPECT_NE(firstZone, secondZone);
    // The zone matches what the thresholds compute directly for chamber 0.
    EXPECT_EQ(secondZone, std::get<Z::PosNegThreshold>(thresholds).zoneOf(Index(0), chain.droplets[0]));
    EXPECT_EQ(chain.zoningChanges, changesBefore);
}

TEST(PipelineModels, ADropletLackingAZoningChannelThrowsOnTheWalk)
{
    // The droplet has only channel 0, while the thresholds need channel 2 as well.
    Chain chain({dropletWith({{0, 10}})});
    const Z::Zoning thresholds = Z::PosNegThreshold({0, 2}, 1, false);
    chain.zoning.setZoning(thresholds);
    const auto range = chain.zoning.range();
    // std::out_of_range comes at the dereference, not when the zoning is set.
    EXPECT_THROW((void)*range.begin(), std::out_of_range);
}

TEST(PipelineModelsDeathTest, DecrementingChamberZeroEndsTheProcess)
{
    // The chain starts at chamber position 1. One decrement reaches 0, and the second ends the
    // process instead of wrapping below zero.
    Chain chain({}, 1);
    chain.zoning.decrementChamberIndex();
    EXPECT_EQ(chain.zoning.chamberIndex(), Index(0));
    EXPECT_DEATH(chain.zoning.decrementChamberIndex(), "");
}

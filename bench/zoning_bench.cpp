/*
 * Times zone lookup for one million random droplets of one chamber. The lookup runs straight
 * through PosNegThreshold, or through the Zoning variant for thresholds and for polygons. Each
 * benchmark builds its zoning and droplets before the timing loop. Inside the loop it sums the
 * results, so the work cannot be discarded. After the loop it reports the items processed and the
 * nanoseconds per droplet.
 */
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zoning.h"

#include "support/dropletfixtures.h"
#include "support/polygonfixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>

namespace {

using Korvan::TestSupport::firstChannels;
using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Zoning::PosNegThreshold;

// Droplets per iteration in every benchmark here, enough for milliseconds to be the reported unit.
constexpr std::size_t millionDroplets = 1'000'000;

// Adds the time per droplet (the inverse rate) to the report.
void reportPerDroplet(benchmark::State& state, std::size_t dropletsPerIteration)
{
    // Droplets over all iterations: 10 iterations of 1,000,000 droplets give 10,000,000.
    const auto processed = static_cast<double>(state.iterations()) * static_cast<double>(dropletsPerIteration);
    state.SetItemsProcessed(static_cast<std::int64_t>(processed));
    // kIsRate divides by the elapsed time, giving droplets per second, and kInvert turns that into
    // seconds per droplet: 10,000,000 droplets in 0.05 s give 5 ns.
    state.counters["ns_per_droplet"] = benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Classifies one million droplets of one chamber under thresholds; reported per droplet.
void BM_ThresholdClassify(benchmark::State& state)
{
    // range(0) is the channel count, 3 or 7 from the registration below.
    const auto channels = firstChannels(static_cast<std::size_t>(state.range(0)));
    PosNegThreshold zoning(channels, 1, true);
    for (const std::size_t channel : channels)
        zoning.setThresholdForAllChambers(channel, 20000 + 1000 * channel);
    // Same count, channels and seed 7 as BM_ThresholdMembership, so the two benchmarks time like
    // inputs.
    const auto droplets = Korvan::TestSupport::randomDroplets(millionDroplets, channels, 7);

    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& droplet : droplets)
            sum += zoning.zoneOf(Index(0), droplet);
        benchmark::DoNotOptimize(sum);
    }
    reportPerDroplet(state, droplets.size());
}
// Registered for 3 and 7 channels to show how the cost grows with the channel count.
BENCHMARK(BM_ThresholdClassify)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

// Ten polygons of twenty vertices (irregular rings spread over the plane of channels 0 and 1),
// one million droplets; reported per droplet, zone lists included.
void BM_PolygonMembership(benchmark::State& state)
{
    using namespace Korvan::LibLumetQt::Zoning;
    // Polygons live in the plane of channels 0 and 1.
    Polygons polygons({0, 1}, 1, false);
    for (int zone = 0; zone < 10; ++zone) {
        polygons.addZone(0, 1, Korvan::TestSupport::benchmarkRing(zone));
    }
    // Copied into the Zoning variant, so membership goes through the same call as it does for
    // thresholds.
    const Zoning zoning = polygons;
    // Droplets carry only channels 0 and 1, the plane the rings are drawn in.
    const auto droplets = Korvan::TestSupport::randomDroplets(millionDroplets, {0, 1}, 9);

    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& droplet : droplets)
            sum += zonesContaining(zoning, Index(0), droplet).size();
        benchmark::DoNotOptimize(sum);
    }
    reportPerDroplet(state, droplets.size());
}
BENCHMARK(BM_PolygonMembership)->Unit(benchmark::kMillisecond);

// Threshold membership through the zoning variant: the zone list of every droplet.
void BM_ThresholdMembership(benchmark::State& state)
{
    using namespace Korvan::LibLumetQt::Zoning;
    const auto channels = firstChannels(static_cast<std::size_t>(state.range(0)));
    PosNegThreshold thresholds(channels, 1, true);
    for (const std::size_t channel : channels)
        thresholds.setThresholdForAllChambers(channel, 20000 + 1000 * channel);
    // Wrapped in the variant, so this times the dispatch and the zone list on top of
    // BM_ThresholdClassify.
    const Zoning zoning = thresholds;
    const auto droplets = Korvan::TestSupport::randomDroplets(millionDroplets, channels, 7);

    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& droplet : droplets)
            sum += zonesContaining(zoning, Index(0), droplet).front();
        benchmark::DoNotOptimize(sum);
    }
    reportPerDroplet(state, droplets.size());
}
// Same channel counts as BM_ThresholdClassify, so the two results show what the variant and the
// list add.
BENCHMARK(BM_ThresholdMembership)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

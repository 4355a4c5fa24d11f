#include "liblumetqt/posnegthreshold.h"

#include "support/dropletfixtures.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::Zoning::PosNegThreshold;

constexpr std::size_t millionDroplets = 1'000'000;

std::vector<std::size_t> firstChannels(std::size_t count)
{
    std::vector<std::size_t> channels(count);
    std::iota(channels.begin(), channels.end(), std::size_t{0});
    return channels;
}

// Classifies one million droplets of one chamber under thresholds; reported per droplet.
void BM_ThresholdClassify(benchmark::State& state)
{
    const auto channels = firstChannels(static_cast<std::size_t>(state.range(0)));
    PosNegThreshold zoning(channels, 1, true);
    for (const std::size_t channel : channels)
        zoning.setThresholdForAllChambers(channel, 20000 + 1000 * channel);
    const auto droplets = Korvan::TestSupport::randomDroplets(millionDroplets, channels, 7);

    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& droplet : droplets)
            sum += zoning.zoneOf(Index(0), droplet);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * droplets.size()));
    state.counters["ns_per_droplet"] = benchmark::Counter(
        static_cast<double>(state.iterations() * droplets.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThresholdClassify)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

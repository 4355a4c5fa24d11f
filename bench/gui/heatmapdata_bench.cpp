// The density of the 2D heat map from 480,000 droplets whose largest coordinates are 10,000,
// 30,000 and 65,535 (a grid of up to about 7,200 by 7,200 cells of 10 units). Target: under
// 300 ms and 400 MB. The peak resident size of the process is reported; it only grows, so run
// each size on its own (--benchmark_filter=heatmapData/65535) to read it.
#include "visualization/dotplots/heatmapdata.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <random>
#include <vector>

namespace {

std::vector<QPointF> droplets(double largest)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> low(0.0, largest * 0.2);
    std::uniform_real_distribution<double> high(largest * 0.6, largest);
    std::vector<QPointF> points;
    points.reserve(480000);
    for (std::size_t i = 0; i < 480000; ++i)
        points.emplace_back(i % 4 == 0 ? high(generator) : low(generator), i % 3 == 0 ? high(generator) : low(generator));
    points.emplace_back(largest, largest);
    return points;
}

void heatmapData(benchmark::State& state)
{
    const auto points = droplets(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        Korvan::Gui::Visualization::Dotplots::HeatmapData data(points, 1);
        benchmark::DoNotOptimize(data.value(1.0, 1.0));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(heatmapData)->Arg(10000)->Arg(30000)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

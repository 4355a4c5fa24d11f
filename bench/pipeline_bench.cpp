#include "liblumetqt/dataset/dropletdata.h"
#include "liblumetqt/dropletpipeline/pipelineset.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zonelistcounts.h"
#include "liblumetqt/zoning/zoning.h"

#include "streaming.h"

#include "support/dropletfixtures.h"
#include "support/polygonfixtures.h"
#include "support/experimentfixtures.h"

#include <benchmark/benchmark.h>

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Korvan::TestSupport::firstChannels;
using namespace Korvan::LibLumetQt;
using Korvan::LibLumet::Compensation;
using Korvan::LibLumet::CompensationWithName;
using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::DropletWithZones;
using Korvan::LibLumet::Index;

constexpr std::size_t chamberCount = 96;
constexpr std::size_t dropletsPerChamber = 25'000;

// A run of 96 chambers, built once per channel count and kept for every benchmark.
const std::vector<std::vector<Droplet>>& run(std::size_t channelCount)
{
    static std::vector<std::unique_ptr<std::vector<std::vector<Droplet>>>> runs(8);
    auto& chambers = runs[channelCount];
    if (!chambers) {
        chambers = std::make_unique<std::vector<std::vector<Droplet>>>();
        for (std::size_t c = 0; c < chamberCount; ++c)
            chambers->push_back(Korvan::TestSupport::randomDroplets(dropletsPerChamber, firstChannels(channelCount), static_cast<std::uint32_t>(c)));
    }
    return *chambers;
}

// A mild spill-over of every channel into the next and a small background.
Compensation spillOver(std::size_t n)
{
    std::vector<double> flat(n * n + n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        flat[i * n + i] = 1.0;
        if (i + 1 < n)
            flat[i * n + i + 1] = 0.08;
        flat[n * n + i] = 50.0;
    }
    return Compensation(flat);
}

Zoning::Zoning thresholds(std::size_t channelCount)
{
    Zoning::PosNegThreshold zoning(firstChannels(channelCount), chamberCount, true);
    for (std::size_t channel = 0; channel < channelCount; ++channel)
        zoning.setThresholdForAllChambers(channel, 20000 + 1000 * channel);
    return zoning;
}

// Ten polygons of twenty vertices spread over the plane of channels 0 and 1, two of them
// overlapping their neighbours.
Zoning::Zoning tenPolygons(std::size_t channelCount)
{
    Zoning::Polygons polygons(firstChannels(channelCount), chamberCount, true);
    for (int zone = 0; zone < 10; ++zone) {
        polygons.addZone(0, 1, Korvan::TestSupport::benchmarkRing(zone));
    }
    return polygons;
}

Korvan::LibUtils::Polygon exclusionSquare()
{
    return Korvan::LibUtils::Polygon(std::vector<Korvan::LibUtils::Polygon::Point>{{100, 100}, {600, 100}, {600, 600}, {100, 600}});
}

double peakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Bytes a store of droplets holds: its own count where it keeps one, else its capacity.
template <typename Droplets>
double heldBytes(const Droplets& droplets)
{
    if constexpr (requires { droplets.memoryBytes(); })
        return static_cast<double>(droplets.memoryBytes());
    else
        return static_cast<double>(droplets.capacity() * sizeof(typename Droplets::value_type));
}

// Raw droplets as the chains hold them (a chain over a list of droplets holds a store of its own
// where the store differs from the list) and buffers, against the droplet fields themselves (two
// 32-bit positions and one 64-bit value per channel).
template <typename Raw = DropletPipeline::RawDataModel>
double rawBytes(const std::vector<Droplet>& droplets)
{
    if constexpr (requires(const Raw& raw) { raw.droplets().memoryBytes(); }) {
        const Raw held(droplets);
        return heldBytes(held.droplets());
    } else {
        return heldBytes(droplets);
    }
}

void reportMemory(benchmark::State& state, const DropletPipeline::PipelineSet& set, std::size_t channelCount)
{
    double raw = 0, buffered = 0;
    for (std::size_t c = 0; c < set.chamberCount(); ++c) {
        raw += rawBytes(run(channelCount)[c]);
        buffered += heldBytes(set.bufferModel().buffer(c).droplets());
    }
    const double fields = static_cast<double>(chamberCount * dropletsPerChamber * (8 + 8 * channelCount));
    state.counters["raw_MB"] = raw / 1e6;
    state.counters["buffers_MB"] = buffered / 1e6;
    state.counters["fields_MB"] = fields / 1e6;
    state.counters["ratio"] = (raw + buffered) / fields;
    state.counters["peak_RSS_MB"] = peakResidentMegabytes();
}

// One full rebuild of all 96 chambers (exclusion, compensation, zoning) with the given number of
// threads. Arguments: channels, zoning (0 thresholds, 1 ten polygons), threads.
void BM_PipelineRebuild(benchmark::State& state)
{
    const auto channelCount = static_cast<std::size_t>(state.range(0));
    const auto zoning = state.range(1) == 0 ? thresholds(channelCount) : tenPolygons(channelCount);
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(2)));

    DropletPipeline::PipelineSet set;
    set.suspendUpdates();
    for (const auto& droplets : run(channelCount))
        set.addChamber(droplets);
    for (std::size_t c = 0; c < chamberCount; c += 4)
        set.addExclusionArea(c, exclusionSquare());
    set.setCompensation({L"spill", spillOver(channelCount)});
    set.setZoning(zoning);

    for (auto _ : state)
        set.resumeUpdates();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chamberCount * dropletsPerChamber));
    reportMemory(state, set, channelCount);
}
BENCHMARK(BM_PipelineRebuild)
    ->ArgNames({"channels", "polygons", "threads"})
    ->ArgsProduct({{3, 7}, {0, 1}, {8}})
    ->ArgsProduct({{3, 7}, {0}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The run as an experiment over channels 0..n-1.
Data::Experiment runExperiment(std::size_t channelCount)
{
    std::vector<std::uint64_t> channels(channelCount);
    std::iota(channels.begin(), channels.end(), std::uint64_t{0});
    auto experiment = Korvan::TestSupport::experimentOver(channels);
    for (std::size_t c = 0; c < chamberCount; ++c)
        experiment.addChamber(Korvan::TestSupport::chamberWithDroplets(L"C1", std::to_wstring(c), channels, run(channelCount)[c]));
    return experiment;
}



// A full re-classification of 96 chambers of 25,000 seven-channel droplets (exclusion,
// compensation, zoning and each droplet's zone list, then each chamber's droplets counted by zone
// list and zone as the statistics count them) on the given number of threads, against
// streaming the droplet fields once: a plain loop summing the positions and values of every
// droplet as the loaded run holds them, a chamber a task on the same threads ("ratio", target on
// two threads <= 10) and on one thread ("ratio_one_thread"), in the same benchmark.
void BM_ReclassificationAgainstStreaming(benchmark::State& state)
{
    constexpr std::size_t channelCount = 7;
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    // The run held as a loaded experiment holds it.
    static const auto experiment = runExperiment(channelCount);
    DropletPipeline::PipelineSet set;
    set.suspendUpdates();
    for (std::size_t c = 0; c < chamberCount; ++c)
        set.addChamber(experiment.chamber(Index(c)));
    for (std::size_t c = 0; c < chamberCount; c += 4)
        set.addExclusionArea(c, exclusionSquare());
    set.setCompensation({L"spill", spillOver(channelCount)});
    const auto zoning = thresholds(channelCount);
    set.setZoning(zoning);
    // The buffers as a loaded experiment holds them: a re-classification rebuilds them.
    set.resumeUpdates();
    set.suspendUpdates();

    using Clock = std::chrono::steady_clock;
    double classifySeconds = 0;
    double streamSeconds = 0;
    double oneThreadSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::uint64_t sum = 0;
        for (std::size_t c = 0; c < chamberCount; ++c)
            sum += Korvan::Bench::streamFields(experiment.chamber(Index(c)).droplets());
        benchmark::DoNotOptimize(sum);
        const auto streamed = Clock::now();
        oneThreadSeconds += std::chrono::duration<double>(streamed - start).count();
        benchmark::DoNotOptimize(Korvan::Bench::streamInParallel(chamberCount, [&](std::size_t c) { return Korvan::Bench::streamFields(experiment.chamber(Index(c)).droplets()); }));
        const auto between = Clock::now();
        streamSeconds += std::chrono::duration<double>(between - streamed).count();
        set.resumeUpdates();
        set.suspendUpdates();
        std::vector<std::vector<std::size_t>> zoneCounts(chamberCount);
        tbb::parallel_for(std::size_t{0}, chamberCount, [&](std::size_t c) {
            const auto counts = Zoning::ZoneListCounts::of(set.bufferModel().buffer(c).droplets());
            for (std::size_t zone = 0; zone < Zoning::zoneCount(zoning); ++zone)
                zoneCounts[c].push_back(counts.countInZone(zone));
        });
        benchmark::DoNotOptimize(zoneCounts.data());
        const auto end = Clock::now();
        classifySeconds += std::chrono::duration<double>(end - between).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["classify_ms"] = 1000 * classifySeconds / iterations;
    state.counters["stream_ms"] = 1000 * streamSeconds / iterations;
    state.counters["stream_one_thread_ms"] = 1000 * oneThreadSeconds / iterations;
    state.counters["ratio"] = classifySeconds / streamSeconds;
    state.counters["ratio_one_thread"] = classifySeconds / oneThreadSeconds;
}
BENCHMARK(BM_ReclassificationAgainstStreaming)
    ->ArgNames({"threads"})
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// The whole load of a run into the droplet data: the channel check of every droplet, one chain
// and pass-through buffer per chamber with its exclusion areas, the rebuilds at the compensation
// and at the resume, then the data set's setting of the applied zoning (thresholds). The run is
// copied into a new experiment outside the timing.
void BM_LoadSequence(benchmark::State& state)
{
    const auto channelCount = static_cast<std::size_t>(state.range(0));
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(1)));
    std::vector<std::uint64_t> channels(channelCount);
    std::iota(channels.begin(), channels.end(), std::uint64_t{0});
    Data::DropletData data;

    for (auto _ : state) {
        state.PauseTiming();
        auto experiment = Korvan::TestSupport::experimentOver(channels);
        for (std::size_t c = 0; c < chamberCount; ++c)
            experiment.addChamber(Korvan::TestSupport::chamberWithDroplets(L"C1", std::to_wstring(c), channels, run(channelCount)[c]));
        Data::DropletData::ExclusionPolygons exclusions(chamberCount);
        for (std::size_t c = 0; c < chamberCount; c += 4)
            exclusions[c].push_back(exclusionSquare());
        state.ResumeTiming();

        data.setExperiment(std::move(experiment), {L"spill", spillOver(channelCount)}, std::move(exclusions));
        data.pipeline().setZoning(data.experiment().appliedZoning());
        benchmark::DoNotOptimize(data.pipeline().bufferModel().bufferCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chamberCount * dropletsPerChamber));
    state.counters["peak_RSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_LoadSequence)
    ->ArgNames({"channels", "threads"})
    ->ArgsProduct({{3, 7}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A change of thresholds on a loaded run (the data set's zoning after a threshold edit): the
// zones of every buffered droplet recounted. Arguments: channels, threads.
void BM_SetZoningAfterLoad(benchmark::State& state)
{
    const auto channelCount = static_cast<std::size_t>(state.range(0));
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(1)));
    Data::DropletData data;
    data.setExperiment(runExperiment(channelCount), {L"spill", spillOver(channelCount)}, {});
    const auto first = thresholds(channelCount);
    auto second = thresholds(channelCount);
    Zoning::setZoningThreshold(second, 0, Index(0), 15000);
    data.pipeline().setZoning(first);

    bool flip = false;
    for (auto _ : state) {
        data.pipeline().setZoning(flip ? first : second);
        flip = !flip;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chamberCount * dropletsPerChamber));
}
BENCHMARK(BM_SetZoningAfterLoad)
    ->ArgNames({"channels", "threads"})
    ->ArgsProduct({{3, 7}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The plots' axis ranges over every buffered droplet of the run.
void BM_AxisRanges(benchmark::State& state)
{
    const auto channelCount = static_cast<std::size_t>(state.range(0));
    Data::DropletData data;
    data.setExperiment(runExperiment(channelCount), {}, {});

    for (auto _ : state)
        benchmark::DoNotOptimize(data.axisRanges());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chamberCount * dropletsPerChamber));
}
BENCHMARK(BM_AxisRanges)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

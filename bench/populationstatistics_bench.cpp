#include "streaming.h"

#include "support/randomdataset.h"

#include "liblumetqt/statistics/populationstatisticscomputer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <chrono>
#include <map>
#include <memory>

namespace {

using Korvan::LibLumetQt::Data::ExperimentDataSet;

constexpr std::size_t chamberCount = 96;
constexpr std::size_t dropletsPerChamber = 25'000;
constexpr std::size_t populationCount = 10;

// One loaded run per channel count, kept for every benchmark.
ExperimentDataSet& run(std::size_t channels)
{
    static std::map<std::size_t, std::unique_ptr<ExperimentDataSet>> runs;
    auto& dataSet = runs[channels];
    if (!dataSet)
        dataSet = Korvan::TestSupport::randomDataSet(chamberCount, dropletsPerChamber, channels, populationCount);
    return *dataSet;
}

// Every zone count and every statistic of the 96 chambers and 10 populations, as after a load or
// an applied zoning. Arguments: channels, threads.
void BM_ComputeAll(benchmark::State& state)
{
    auto& dataSet = run(static_cast<std::size_t>(state.range(0)));
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        dataSet.populationStatisticsComputer().computeAll();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chamberCount * dropletsPerChamber));
}
BENCHMARK(BM_ComputeAll)
    ->ArgNames({"channels", "threads"})
    ->ArgsProduct({{3, 7}, {1, 2, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every statistic of the 96 chambers and 10 populations of a seven-channel run after a change of
// zoning (the zone counts, then the populations' counts, concentrations and separability), against
// streaming the droplet fields of the run once, a chamber a task, on the same threads ("ratio",
// target on two threads <= 5). Argument: threads.
void BM_StatisticsAgainstStreaming(benchmark::State& state)
{
    auto& dataSet = run(7);
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double statisticsSeconds = 0;
    double streamSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(Korvan::Bench::streamInParallel(chamberCount, [&](std::size_t c) {
            return Korvan::Bench::streamFields(dataSet.experiment().chamber(Korvan::LibLumet::Index(c)).droplets());
        }));
        const auto between = Clock::now();
        dataSet.populationStatisticsComputer().computeAll();
        const auto end = Clock::now();
        streamSeconds += std::chrono::duration<double>(between - start).count();
        statisticsSeconds += std::chrono::duration<double>(end - between).count();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["statistics_ms"] = 1000 * statisticsSeconds / iterations;
    state.counters["stream_ms"] = 1000 * streamSeconds / iterations;
    state.counters["ratio"] = statisticsSeconds / streamSeconds;
}
BENCHMARK(BM_StatisticsAgainstStreaming)->ArgName("threads")->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The GUI thread's recomputation of one edited population in every chamber, on the private pool;
// run under `taskset -c 0,1` for the two-core figure. Argument: channels.
void BM_OnPopulationUpdated(benchmark::State& state)
{
    auto& dataSet = run(static_cast<std::size_t>(state.range(0)));
    const Korvan::LibLumetQt::Population::Index population(1);
    for (auto _ : state) {
        dataSet.onPopulationUpdated(population);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OnPopulationUpdated)->ArgName("channels")->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"

#include "support/experimentfixtures.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using Korvan::LibLumetQt::IO::LmrFileReadWrite;

// A mid-size run: 24 chambers of 20,000 three-channel droplets, with every record group in use.
constexpr std::size_t chamberCount = 24;
constexpr std::size_t dropletsPerChamber = 20'000;

void reportDroplets(benchmark::State& state, const std::filesystem::path& file)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chamberCount * dropletsPerChamber));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

// The whole save: temporary file, every record, flush to disk and the atomic rename.
void BM_SaveExperimentFile(benchmark::State& state)
{
    Korvan::TestSupport::SaveServices services(false, nullptr);
    Korvan::TestSupport::TempFolder folder;
    auto experiment = Korvan::TestSupport::fullExperiment(chamberCount, dropletsPerChamber);
    const auto areas = Korvan::TestSupport::exclusionAreasFor(chamberCount);
    const auto target = folder.file("run.lmr");
    const QString path = QString::fromStdWString(target.wstring());
    for (auto _ : state) {
        LmrFileReadWrite::write(experiment, {}, areas, path);
        Korvan::TestSupport::SaveServices::runDeferredDeletes();
    }
    reportDroplets(state, target);
}
BENCHMARK(BM_SaveExperimentFile)->Unit(benchmark::kMillisecond);

// The whole load, every count checked against the bytes left.
void BM_LoadExperimentFile(benchmark::State& state)
{
    Korvan::TestSupport::SaveServices services(false, nullptr);
    Korvan::TestSupport::TempFolder folder;
    const auto target = folder.file("run.lmr");
    const QString path = QString::fromStdWString(target.wstring());
    {
        auto experiment = Korvan::TestSupport::fullExperiment(chamberCount, dropletsPerChamber);
        LmrFileReadWrite::write(experiment, {}, Korvan::TestSupport::exclusionAreasFor(chamberCount), path);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LmrFileReadWrite::read(path));
    reportDroplets(state, target);
}
BENCHMARK(BM_LoadExperimentFile)->Unit(benchmark::kMillisecond);

} // namespace

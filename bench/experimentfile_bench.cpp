#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"

#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <vector>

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

// A large run, 96 chambers of 25,000 droplets in seven channels, loaded against the least any load
// must do in the same process: read the file's bytes and allocate and touch memory for the
// droplet fields (two 32-bit positions and one 64-bit value per channel). Target: ratio <= 2.
void BM_LoadExperimentFileAgainstBytes(benchmark::State& state)
{
    constexpr std::size_t chambers = 96;
    constexpr std::size_t droplets = 25'000;
    constexpr std::size_t channelCount = 7;
    Korvan::TestSupport::SaveServices services(false, nullptr);
    Korvan::TestSupport::TempFolder folder;
    const auto target = folder.file("large.lmr");
    const QString path = QString::fromStdWString(target.wstring());
    {
        std::vector<std::uint64_t> channels(channelCount);
        std::iota(channels.begin(), channels.end(), std::uint64_t{0});
        auto experiment = Korvan::TestSupport::experimentOver(channels);
        for (std::size_t c = 0; c < chambers; ++c) {
            experiment.addChamber(Korvan::TestSupport::chamberWithDroplets(
                L"C1", std::to_wstring(c), channels,
                Korvan::TestSupport::randomDroplets(droplets, Korvan::TestSupport::firstChannels(channelCount),
                                                    static_cast<std::uint32_t>(c))));
        }
        LmrFileReadWrite::write(experiment, {}, std::vector<Korvan::LibUtils::PolygonContainer_t>(chambers), path);
    }
    const std::size_t fieldBytes = chambers * droplets * (8 + 8 * channelCount);
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0;
    double floorSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        // Hands back what the previous load freed: the floor's allocations must touch fresh pages
        // as the load's do, not reuse pages already touched, or the floor varies from run to run.
        malloc_trim(0);
        const auto start = Clock::now();
        {
            // The bytes pass through one buffer, as a streaming reader would take them.
            std::ifstream in(target, std::ios::binary);
            std::vector<char> chunk(std::size_t{1} << 20);
            while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
                benchmark::DoNotOptimize(chunk.data());
            readSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            // One block of fields per chamber, as a load allocates them.
            std::vector<std::unique_ptr<char[]>> fields(chambers);
            for (auto& chamber : fields) {
                chamber.reset(new char[fieldBytes / chambers]);
                std::memset(chamber.get(), 1, fieldBytes / chambers);
                benchmark::DoNotOptimize(chamber.get());
            }
        }
        floorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        // The load, too, starts from fresh pages rather than those the floor just freed.
        malloc_trim(0);
        const auto between = Clock::now();
        benchmark::DoNotOptimize(LmrFileReadWrite::read(path));
        const auto end = Clock::now();
        loadSeconds += std::chrono::duration<double>(end - between).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1000 * loadSeconds / iterations;
    state.counters["bytes_and_memory_ms"] = 1000 * floorSeconds / iterations;
    state.counters["bytes_ms"] = 1000 * readSeconds / iterations;
    state.counters["ratio"] = loadSeconds / floorSeconds;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(target)) / 1e6;
}
BENCHMARK(BM_LoadExperimentFileAgainstBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

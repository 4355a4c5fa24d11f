#include "liblumetqt/dataset/dropletdata.h"
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"

#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include "residentmemory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace Korvan::LibLumetQt;

constexpr std::size_t chamberCount = 96;
constexpr std::size_t dropletsPerChamber = 25'000;

// A run of 96 chambers of 25,000 droplets on channels 0..n-1, with exclusion areas in a quarter of
// the chambers, written once per channel count.
const std::filesystem::path& runFile(std::size_t channelCount)
{
    static Korvan::TestSupport::TempFolder folder;
    static std::map<std::size_t, std::filesystem::path> files;
    auto& file = files[channelCount];
    if (file.empty()) {
        file = folder.file("run" + std::to_string(channelCount) + ".lmr");
        {
            Korvan::TestSupport::SaveServices services(false, nullptr);
            std::vector<std::uint64_t> channels(channelCount);
            std::iota(channels.begin(), channels.end(), std::uint64_t{0});
            auto experiment = Korvan::TestSupport::experimentOver(channels);
            for (std::size_t c = 0; c < chamberCount; ++c) {
                experiment.addChamber(Korvan::TestSupport::chamberWithDroplets(
                    L"C1", std::to_wstring(c), channels,
                    Korvan::TestSupport::randomDroplets(dropletsPerChamber, Korvan::TestSupport::firstChannels(channelCount),
                                                        static_cast<std::uint32_t>(c))));
            }
            std::vector<Korvan::LibUtils::PolygonContainer_t> areas(chamberCount);
            for (std::size_t c = 0; c < chamberCount; c += 4)
                areas[c].push_back(Korvan::LibUtils::Polygon(std::vector<Korvan::LibUtils::Polygon::Point>{{100, 100}, {600, 100}, {600, 600}, {100, 600}}));
            IO::LmrFileReadWrite::write(experiment, {}, areas, QString::fromStdWString(file.wstring()));
            Korvan::TestSupport::SaveServices::runDeferredDeletes();
        }
    }
    return file;
}

using Korvan::Bench::statusKilobytes;

// Bytes the store of a chamber's raw droplets or of its buffer holds.
template <typename Droplets>
double heldBytes(const Droplets& droplets)
{
    if constexpr (requires { droplets.memoryBytes(); })
        return static_cast<double>(droplets.memoryBytes());
    else
        return static_cast<double>(droplets.capacity() * sizeof(typename Droplets::value_type));
}

// A loaded run with its pipelines built: the experiment file read and handed to the droplet data,
// which checks every droplet, builds one chain and one buffer per chamber and applies the
// thresholds. Run it alone (--benchmark_filter) for figures of this load only. Reported: the peak resident memory the load added, what stays resident once it is
// done, and what the raw droplets and the buffers hold against the droplet fields themselves (two
// 32-bit positions and one 64-bit value per channel). Target: ratio <= 3 at 3 and at 7 channels.
void BM_LoadedRunMemory(benchmark::State& state)
{
    const auto channelCount = static_cast<std::size_t>(state.range(0));
    const auto& file = runFile(channelCount);
    Korvan::TestSupport::SaveServices services(false, nullptr);
    double peakExtra = 0;
    double residentExtra = 0;
    double raw = 0;
    double buffered = 0;
    for (auto _ : state) {
        // Hands freed memory back and resets the peak resident size, so that the peak below is
        // that of this load alone.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const double baseline = statusKilobytes("VmRSS");
        {
            auto data = std::make_unique<Data::DropletData>();
            data->setExperiment(IO::LmrFileReadWrite::read(QString::fromStdWString(file.wstring())));
            data->pipeline().setZoning(data->experiment().appliedZoning());
            peakExtra = (statusKilobytes("VmHWM") - baseline) / 1024.0;
            residentExtra = (statusKilobytes("VmRSS") - baseline) / 1024.0;
            raw = 0;
            buffered = 0;
            for (std::size_t c = 0; c < data->experiment().chamberCount(); ++c) {
                raw += heldBytes(data->experiment().chamber(Korvan::LibLumet::Index(c)).droplets());
                buffered += heldBytes(data->pipeline().bufferModel().buffer(c).droplets());
            }
        }
    }
    const double fields = static_cast<double>(chamberCount * dropletsPerChamber * (8 + 8 * channelCount));
    state.counters["peak_extra_MB"] = peakExtra;
    state.counters["resident_extra_MB"] = residentExtra;
    state.counters["raw_MB"] = raw / 1e6;
    state.counters["buffers_MB"] = buffered / 1e6;
    state.counters["fields_MB"] = fields / 1e6;
    state.counters["ratio"] = (raw + buffered) / fields;
}
BENCHMARK(BM_LoadedRunMemory)->ArgNames({"channels"})->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

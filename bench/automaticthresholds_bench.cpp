#include "liblumetqt/zoning/automaticthresholds.h"
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/model/experiment.h"

#include "support/experimentfixtures.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using Korvan::LibLumetQt::Data::Experiment;

// A full run: 96 chambers of 25,000 droplets in three channels, a quarter positive per channel.
const Experiment& fullRun()
{
    static const Experiment experiment = [] {
        Experiment e = Korvan::TestSupport::experimentOver({0, 1, 2});
        Korvan::TestSupport::DropletGroups groups{800, 2500, 9000, 14000, 4};
        for (std::uint32_t chamber = 0; chamber < 96; ++chamber) {
            e.addChamber(Korvan::TestSupport::chamberWithDroplets(
                L"C" + std::to_wstring(chamber / 8), L"A" + std::to_wstring(chamber % 8), {0, 1, 2},
                Korvan::TestSupport::twoGroupDroplets(25'000, {0, 1, 2}, chamber + 1, groups)));
        }
        return e;
    }();
    return experiment;
}

// Kilobytes of a field of /proc/self/status ("VmHWM", "VmRSS").
double statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1));
    }
    return 0.0;
}

void BM_AutomaticChannelThresholds(benchmark::State& state)
{
    const Experiment& experiment = fullRun();
    const Korvan::LibLumet::Compensation compensation({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    // Resets the peak resident size, so that the peak below is that of the thresholds alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double baseline = statusKilobytes("VmRSS");
    for (auto _ : state) {
        auto thresholds = Korvan::LibLumetQt::automaticChannelThresholds(experiment, compensation, {0, 1, 2});
        benchmark::DoNotOptimize(thresholds);
    }
    state.counters["peak_extra_MB"] = (statusKilobytes("VmHWM") - baseline) / 1024.0;
    state.counters["droplets"] = static_cast<double>(96 * 25'000);
}
BENCHMARK(BM_AutomaticChannelThresholds)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace {

// The gathering of the compensated values alone, to tell it from the clustering.
void BM_CompensatedChannelValues(benchmark::State& state)
{
    const Experiment& experiment = fullRun();
    const Korvan::LibLumet::Compensation compensation({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    for (auto _ : state) {
        auto lists = Korvan::LibLumetQt::compensatedChannelValues(experiment, compensation, {0, 1, 2});
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(BM_CompensatedChannelValues)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

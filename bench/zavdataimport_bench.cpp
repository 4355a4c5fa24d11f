#include "support/stubuserservice.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/zavdata/zavdataimport.h"

#include "support/childprocess.h"
#include "support/datasetfixtures.h"

#include "support/tempfolder.h"
#include "support/zavrunbuilder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace Korvan::TestSupport;

// A full run: three chips of sixteen analysed chambers, 20,000 droplets in four channels each.
// Written by a child process, so that the peak memory of this process is the import's alone.
const std::filesystem::path& fullRunArchive()
{
    static TempFolder folder;
    static const auto path = [] {
        const auto file = folder.file("full.zavdata");
        runInChildProcess([&file] {
            ZavRunBuilder builder({{0, 120}, {1, 200}, {2, 250}, {3, 400}}, 3);
            std::uint32_t seed = 1;
            for (const std::uint64_t chip : {0, 1, 2}) {
                std::string barcode = "B";
                barcode += std::to_string(chip);
                builder.chip(chip, barcode);
                for (char row = 'A'; row <= 'H'; ++row)
                    for (int column = 1; column <= 2; ++column) {
                        ZavChamber chamber;
                        chamber.droplets = clusteredDroplets(20000, {{0, 0.3}, {1, 0.2}, {2, 0.1}, {3, 0.5}}, seed++, 0.02);
                        builder.chamber(chip, std::string(1, row) + std::to_string(column), chamber);
                    }
            }
            builder.write(file);
        });
        return file;
    }();
    return path;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Archive to experiment: every chamber read, converted and thresholded, one population per channel.
void BM_ZavDataImportFullRun(benchmark::State& state)
{
    const auto path = QString::fromStdString(fullRunArchive().string());
    for (auto _ : state) {
        auto content = Korvan::LibLumetQt::IO::loadZavData(path);
        benchmark::DoNotOptimize(content.experiment.chamberCount());
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_ZavDataImportFullRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole road: archive to experiment, then the data set's pipelines and population statistics.
// Run alone (--benchmark_filter) for a peak memory of this road only.
void BM_ZavDataRoadFullRun(benchmark::State& state)
{
    ensureGuiApplication();
    Korvan::LibElectronicRecords::Testing::InstalledStub stub{false};
    const auto path = QString::fromStdString(fullRunArchive().string());
    for (auto _ : state) {
        Korvan::LibLumetQt::Data::ExperimentDataSet dataSet;
        dataSet.loadExperiment(Korvan::LibLumetQt::IO::loadZavData(path));
        benchmark::DoNotOptimize(dataSet.chamberCount());
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_ZavDataRoadFullRun)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

/*
 * Times writing a reader template with six-channel pictures to an archive and importing that
 * archive back, for one and three holders, each in a single iteration. fullTemplate builds the
 * experiment; the write benchmark times only the write, and the import benchmark writes the
 * archive first, outside the timed loop. Memory is read as the process's peak resident size, which
 * only rises, so the growth figures count only what goes beyond the earlier peak.
 */
#include "liblumetqt/io/lmx/lmxfilewrite.h"
#include "liblumetqt/io/lmx/lmximport.h"
#include "liblumetqt/readerexperiment/experiment.h"

#include "support/readerexperimentfixtures.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>


namespace {

using namespace Korvan::TestSupport;
namespace Reader = Korvan::LibLumetQt::ReaderExperiment;

constexpr int imageSide = 1024;
const std::vector<std::uint64_t> allChannels{0, 1, 2, 3, 4, 5};

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// `holders` holders of three 16-chamber chips, every chamber read in six channels.
Reader::Experiment fullTemplate(std::uint64_t holders)
{
    Reader::Experiment experiment = readerExperiment(1, allChannels);
    // The guard lives until the return, so every holder and result below is added while it holds.
    const auto suspension = experiment.suspendRecording();
    while (experiment.holderCount() < holders)
        experiment.addHolder();
    for (const auto& coord : experiment.allChamberCoords()) {
        auto results = readerChamberResults(allChannels, 2000, 1);
        results.images = sharedChamberPictures(allChannels.size(), imageSide);
        experiment.setChamberResults(coord, std::move(results));
    }
    return experiment;
}

// Template to archive through the save sequence; the archive's size is reported.
void BM_LmxTemplateWrite(benchmark::State& state)
{
    SaveServices services(false, nullptr);
    TempFolder folder;
    const auto path = folder.file("template.lmx");
    Reader::Experiment experiment = fullTemplate(static_cast<std::uint64_t>(state.range(0)));
    const double before = peakMegabytes();
    for (auto _ : state)
        Korvan::LibLumetQt::IO::LmxFileWrite::write(experiment, QString::fromStdString(path.string()));
    state.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_rss_MB"] = peakMegabytes();
    // Zero unless the write climbs above the peak that building the template already reached.
    state.counters["peak_rss_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_LmxTemplateWrite)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Archive to experiment. The imported chambers keep their pictures (8-bit, one per channel).
void BM_LmxImport(benchmark::State& state)
{
    SaveServices services(false, nullptr);
    TempFolder folder;
    const auto path = folder.file("template.lmx");
    {
        // The template is built and dropped in this block before the baseline, yet its peak stays
        // in ru_maxrss, so the import's growth is measured above it.
        Reader::Experiment experiment = fullTemplate(static_cast<std::uint64_t>(state.range(0)));
        Korvan::LibLumetQt::IO::LmxFileWrite::write(experiment, QString::fromStdString(path.string()));
    }
    const double before = peakMegabytes();
    for (auto _ : state) {
        auto loaded = Korvan::LibLumetQt::IO::loadLmxArchive(QString::fromStdString(path.string()));
        benchmark::DoNotOptimize(loaded.experiment.chamberCount());
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
    state.counters["peak_rss_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_LmxImport)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The 3D dot plot's extraction: the droplets of 16 chambers of 30,000 each sorted into the zone
// colour classes, one task per chamber, joined in selection order.
#include "visualization/dotplots/dotplot3dextraction.h"

#include "support/datasetfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace Extraction = Korvan::Gui::Visualization::Dotplots::Dotplot3dExtraction;

void BM_Dotplot3dClassesOf16ChambersOf30000Droplets(benchmark::State& state)
{
    // The platform has to be chosen before the application object is created, so it is set here
    // first unless the environment already names one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Korvan::TestSupport::ensureGuiApplication();
    Korvan::LibElectronicRecords::Testing::InstalledStub stub(false);
    std::vector<Korvan::TestSupport::PatternChamber> chambers(16);
    for (auto& chamber : chambers)
        chamber.counts = {{0, 20000}, {1, 4000}, {3, 3000}, {5, 2000}, {7, 1000}};
    Korvan::LibLumetQt::Data::ExperimentDataSet dataSet;
    dataSet.loadExperiment(Korvan::TestSupport::patternRun(chambers, {0, 2, 4}, {}));
    std::vector<Korvan::LibLumet::Index> selection;
    for (std::size_t c = 0; c < chambers.size(); ++c)
        selection.emplace_back(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(Extraction::selectionClasses(dataSet, selection, {0, 2, 4}));
}
// Real time is used because the work is spread across tasks. CPU time of the calling thread alone
// would miss most of it.
BENCHMARK(BM_Dotplot3dClassesOf16ChambersOf30000Droplets)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

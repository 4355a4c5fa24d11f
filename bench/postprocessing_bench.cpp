#include "support/stubuserservice.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/postprocessing/postprocessor.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"

#include "support/datasetfixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::Data::ExperimentDataSet;
using PopIndex = LibLumetQt::Population::Index;
namespace PP = LibLumetQt::PostProcessors;

constexpr std::size_t chamberCount = 96;
constexpr std::size_t dropletsPerChamber = 2'000;

// 96 chambers whose droplets show random patterns of the channels.
std::unique_ptr<ExperimentDataSet> dataSetOver(const std::vector<std::uint64_t>& channels,
                                               const std::vector<LibLumetQt::Population::Population>& populations)
{
    std::mt19937 engine(7);
    std::uniform_int_distribution<std::uint64_t> pattern(0, (std::uint64_t{1} << channels.size()) - 1);
    std::vector<TestSupport::PatternChamber> chambers(chamberCount);
    for (auto& chamber : chambers) {
        for (std::size_t d = 0; d < dropletsPerChamber; ++d)
            ++chamber.counts[pattern(engine)];
    }
    auto dataSet = std::make_unique<ExperimentDataSet>();
    dataSet->loadExperiment(TestSupport::patternRun(chambers, channels, populations));
    return dataSet;
}

// The linkage table: every chamber and every fragment row, concentration and relative abundance,
// and the total fragment of every chamber, each asked for on its own as the result cells do.
void BM_LinkageTable(benchmark::State& state)
{
    LibElectronicRecords::Testing::InstalledStub stub(false);
    const std::vector<std::uint64_t> channels{0, 1, 2, 3, 4, 5, 6};
    auto dataSet = dataSetOver(channels, {});
    dataSet->setTemporaryPostProcessor(PP::LinkageAnalysis{channels});
    dataSet->applyTemporaryPostProcessor();
    const auto rows = PP::targetCount(dataSet->postProcessorManager().appliedPostProcessor());
    const bool cold = state.range(0) == 1;
    for (auto _ : state) {
        if (cold) {
            // Statistics recomputed: nothing kept from the previous table holds.
            state.PauseTiming();
            dataSet->populationStatisticsComputer().computeAll();
            state.ResumeTiming();
        }
        double sum = 0;
        for (std::size_t chamber = 0; chamber < chamberCount; ++chamber) {
            for (PP::TargetIndex row = 0; row < rows; ++row) {
                sum += dataSet->postProcessingValue(row, Index(chamber)).value;
                sum += dataSet->relativeAbundance(row, Index(chamber)).value;
            }
            sum += dataSet->totalFragment(Index(chamber)).value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = static_cast<double>(chamberCount * (2 * rows + 1));
}
// Argument "cold" 1: the statistics are recomputed before every table, as after a change.
BENCHMARK(BM_LinkageTable)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The CNV table: 96 chambers by 10 targets against one reference, chamber cells and one pooling
// of all chambers per target.
void BM_PostProcessingTable(benchmark::State& state)
{
    LibElectronicRecords::Testing::InstalledStub stub(false);
    const std::vector<std::uint64_t> channels{0, 1, 2, 3};
    std::vector<LibLumetQt::Population::Population> populations;
    for (std::size_t zone = 1; zone < 12; ++zone)
        populations.emplace_back(std::vector<std::size_t>{zone % 16, (zone + 3) % 16}, "P", Qt::red);
    auto dataSet = dataSetOver(channels, populations);
    PP::Cnv cnv;
    for (std::size_t target = 1; target <= 10; ++target)
        cnv.targets.push_back({{PopIndex(0), 2.0}, Qt::blue, PopIndex(target)});
    dataSet->setPostProcessor(cnv);
    std::vector<Index> all;
    for (std::size_t chamber = 0; chamber < chamberCount; ++chamber)
        all.emplace_back(chamber);
    for (auto _ : state) {
        double sum = 0;
        for (PP::TargetIndex target = 0; target < 10; ++target) {
            for (std::size_t chamber = 0; chamber < chamberCount; ++chamber)
                sum += dataSet->postProcessingValue(target, Index(chamber)).upperBound;
            sum += dataSet->postProcessingValueForChambers(target, all).upperBound;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PostProcessingTable)->Unit(benchmark::kMillisecond);

} // namespace

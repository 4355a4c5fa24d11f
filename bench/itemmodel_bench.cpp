#include "support/randomdataset.h"

#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Korvan::LibLumetQt::Data::ExperimentDataSet;

// 384 chambers of 7 channels and 13 populations: 9 first, 21 reference and 104 population columns.
ExperimentDataSet& wideRun()
{
    static std::unique_ptr<ExperimentDataSet> dataSet;
    if (!dataSet)
        dataSet = Korvan::TestSupport::randomDataSet(384, 1000, 7, 13);
    return *dataSet;
}

// The same run with 64 poolings of two chambers: 320 top-level rows, 128 rows under them.
ExperimentDataSet& pooledRun()
{
    static std::unique_ptr<ExperimentDataSet> dataSet;
    if (!dataSet) {
        dataSet = Korvan::TestSupport::randomDataSet(384, 1000, 7, 13);
        for (std::size_t p = 0; p < 64; ++p)
            dataSet->experiment().addPooling({Korvan::LibLumet::Index(6 * p + 1), Korvan::LibLumet::Index(6 * p + 4)});
        dataSet->modelSet().resetModels(false);
    }
    return *dataSet;
}

// One display value of every cell, as a table view painting the whole model asks for it.
// Argument: 0 the experiment model, 1 the sorting model over it.
void BM_ExperimentModelData(benchmark::State& state)
{
    auto& sets = wideRun().modelSet();
    QAbstractItemModel* model = state.range(0) == 0 ? static_cast<QAbstractItemModel*>(sets.experimentModel())
                                                    : static_cast<QAbstractItemModel*>(sets.sortingModel());
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    if (rows != 384 || columns != 134) {
        state.SkipWithError("the model is not 384 x 134");
        return;
    }
    for (auto _ : state) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(model->data(model->index(row, column)));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * columns);
}
BENCHMARK(BM_ExperimentModelData)->ArgName("sorted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every cell of the pooled run, pooling rows (whose concentrations pool their chambers) and the
// rows under them included.
void BM_PooledExperimentModelData(benchmark::State& state)
{
    auto* model = pooledRun().modelSet().experimentModel();
    const int columns = model->columnCount();
    std::int64_t cells = 0;
    for (auto _ : state) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto parent = model->index(row, 0);
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(model->data(model->index(row, column)));
            for (int child = 0; child < model->rowCount(parent); ++child) {
                for (int column = 0; column < columns; ++column)
                    benchmark::DoNotOptimize(model->data(model->index(child, column, parent)));
            }
        }
        cells += 384 * columns;
    }
    state.SetItemsProcessed(cells);
}
BENCHMARK(BM_PooledExperimentModelData)->Unit(benchmark::kMillisecond);

} // namespace

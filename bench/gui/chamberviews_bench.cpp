// The result tables of a full plate: 384 rows of 134 columns. Measures copying a whole selection
// (target under 0.5 s), collapsing and expanding the columns (target under 50 ms), and rebuilding
// the row keys from a full-row selection that holds one index per cell.
#include "experimentmvc/resultstable.h"

#include <QApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Korvan::Gui::ExperimentMvc::ResultsTable;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_chamberviews_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

class BenchTable : public ResultsTable
{
public:
    explicit BenchTable(QAbstractItemModel* model)
        : ResultsTable(model, nullptr, QStringLiteral("button"), QStringLiteral("tip"))
    {
    }

protected:
    GroupLayout collapsedLayout() const override { return {6, 3, 5}; }
};

std::unique_ptr<QStandardItemModel> plate(int rows, int columns)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QString::number(r * 1000 + c)));
    }
    return model;
}

void selectAllThenCopy(benchmark::State& state)
{
    ensureApplication();
    const auto model = plate(384, 134);
    BenchTable table(model.get());
    table.resize(1200, 800);
    table.show();
    for (auto _ : state) {
        table.selectAll();
        table.copySelectionToClipboard();
        state.PauseTiming();
        table.clearSelection();
        state.ResumeTiming();
    }
}
BENCHMARK(selectAllThenCopy)->Unit(benchmark::kMillisecond);

void collapseThenExpand(benchmark::State& state)
{
    ensureApplication();
    const auto model = plate(384, 134);
    BenchTable table(model.get());
    table.resize(1200, 800);
    table.show();
    for (auto _ : state) {
        table.collapseColumns();
        table.expandColumns();
    }
}
BENCHMARK(collapseThenExpand)->Unit(benchmark::kMillisecond);

// One index per cell of n full rows, as a row selection reports them.
void keysFromFullRows(benchmark::State& state)
{
    ensureApplication();
    const int rows = static_cast<int>(state.range(0));
    const auto model = plate(rows, 134);
    BenchTable table(model.get());
    QModelIndexList cells;
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < 134; ++c)
            cells << model->index(r, c);
    }
    for (auto _ : state) {
        table.setCurrentSelectionFromRows(cells);
        benchmark::DoNotOptimize(table.currentSelection().size());
    }
    state.SetComplexityN(rows * 134);
}
BENCHMARK(keysFromFullRows)->RangeMultiplier(4)->Range(24, 384)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

} // namespace

// The fluorescence histogram of one channel over 16 chambers of 30,000 droplets (480,000
// droplets): the counting alone, and the plot's whole redraw (counting, bars, axes, threshold,
// replot) on a hidden plot. Target: the redraw under 30 ms.
#include "visualization/dotplots/histogramplot.h"

#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>
#include <QList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Korvan::Gui::Visualization::Dotplots::HistogramPlot;
using Korvan::LibLumet::Index;

// 16 chambers of 30,000 droplets each gives the 480,000 droplets counted per iteration.
constexpr std::size_t chamberCount = 16;
constexpr std::size_t dropletsPerChamber = 30000;

// Built once and shared by both benchmarks: the application is created only if none exists, and
// the random data set is created on the first call.
Korvan::LibLumetQt::Data::ExperimentDataSet& histogramDataSet()
{
    static int argc = 1;
    static char name[] = "korvan_gui_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
    static auto data = Korvan::TestSupport::randomDataSet(chamberCount, dropletsPerChamber, 3, 3);
    return *data;
}

std::vector<Index> allChambers()
{
    std::vector<Index> chambers;
    for (std::size_t c = 0; c < chamberCount; ++c)
        chambers.emplace_back(c);
    return chambers;
}

void histogramCounting(benchmark::State& state)
{
    auto& data = histogramDataSet();
    const auto chambers = allChambers();
    // The read lock is held across every timed counting call and released only after the loop.
    data.lock().lockForRead();
    for (auto _ : state)
        benchmark::DoNotOptimize(HistogramPlot::histogramOf(&data, chambers, 0));
    data.lock().unlock();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chamberCount * dropletsPerChamber));
}

void histogramRedraw(benchmark::State& state)
{
    auto& data = histogramDataSet();
    // The plot is never shown. The axes and the selection of all 16 chambers are set before
    // timing, so each redraw covers the full selection.
    HistogramPlot plot(&data, 0, nullptr);
    plot.resize(640, 480);
    plot.updateAxis(Korvan::LibLumetQt::Data::axisParametersOf(&data));
    const auto chambers = allChambers();
    plot.onChamberSelectionChanged(QList<Index>(chambers.begin(), chambers.end()), {});
    for (auto _ : state)
        plot.redraw();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chamberCount * dropletsPerChamber));
}

} // namespace

// Each benchmark runs ten times, and only the aggregates of those runs are reported.
BENCHMARK(histogramCounting)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(histogramRedraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

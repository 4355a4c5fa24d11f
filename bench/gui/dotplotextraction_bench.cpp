// The per-chamber extraction of a one-channel dot plot: 1, 4, 16 and 64 chambers of 30,000
// droplets, one task per chamber on the private pool joined in selection order, against the same
// chambers done one after the other on the calling thread. No painting: the curves only receive
// their samples. Target: 16 chambers within about 100 ms on 8 cores, and a clear speed-up over
// one thread.
#include "visualization/dotplots/abstractdotplot.h"
#include "visualization/dotplots/dotplot1dextraction.h"

#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <qwt_plot_curve.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Korvan::Gui::Visualization::Dotplots::AbstractDotplot;
using Korvan::Gui::Visualization::Dotplots::colorClassCount;
using Korvan::Gui::Visualization::Dotplots::CurveSet;
using Korvan::Gui::Visualization::Dotplots::Dotplot1dExtraction;
using Korvan::LibLumet::Index;

constexpr std::size_t chamberCount = 64;
constexpr std::size_t dropletsPerChamber = 30000;

Korvan::LibLumetQt::Data::ExperimentDataSet& dataSet()
{
    static int argc = 1;
    static char name[] = "korvan_gui_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
    static auto data = Korvan::TestSupport::randomDataSet(chamberCount, dropletsPerChamber, 3, 3);
    return *data;
}

class BenchDotplot : public AbstractDotplot
{
public:
    explicit BenchDotplot(Korvan::LibLumetQt::Data::ExperimentDataSet* data)
        : AbstractDotplot(data, false, nullptr)
        , extraction(data)
    {
        createCurves();
    }
    void extractDataForCurves(const std::vector<Index>& chambers) override
    {
        const auto points = extraction.computeDataPoints(chambers, extraction.chamberOffsets(chambers));
        for (std::size_t k = 0; k < colorClassCount; ++k)
            curve(k)->setSamples(points[k]);
    }
    std::size_t curveCount() const override { return colorClassCount; }
    QColor curveColor(std::size_t colorClass) const override { return extraction.curveColor(colorClass); }
    QString fileNamePrefix() const override { return QStringLiteral("bench"); }

    Dotplot1dExtraction extraction;
};

std::vector<Index> firstChambers(std::int64_t count)
{
    std::vector<Index> chambers;
    for (std::int64_t c = 0; c < count; ++c)
        chambers.emplace_back(static_cast<std::size_t>(c));
    return chambers;
}

void extractDataForCurves(benchmark::State& state)
{
    auto& data = dataSet();
    BenchDotplot plot(&data);
    const auto chambers = firstChambers(state.range(0));
    data.lock().lockForRead();
    for (auto _ : state)
        plot.extractDataForCurves(chambers);
    data.lock().unlock();
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<std::int64_t>(dropletsPerChamber));
}

// The same chambers one after the other on this thread, joined the same way.
void extractOnOneThread(benchmark::State& state)
{
    auto& data = dataSet();
    Dotplot1dExtraction extraction(&data);
    const auto chambers = firstChambers(state.range(0));
    data.lock().lockForRead();
    for (auto _ : state) {
        const auto totals = extraction.chamberOffsets(chambers);
        CurveSet joined;
        for (std::size_t c = 0; c < chambers.size(); ++c) {
            const auto points = extraction.chamberPoints(chambers[c], c == 0 ? 0 : totals[c - 1]);
            for (std::size_t k = 0; k < colorClassCount; ++k)
                joined[k] += points[k];
        }
        benchmark::DoNotOptimize(joined);
    }
    data.lock().unlock();
}

} // namespace

BENCHMARK(extractDataForCurves)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(extractOnOneThread)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(10)->ReportAggregatesOnly(true);

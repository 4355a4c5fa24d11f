// The plot pages of the ANALYZE DATA section over 96 chambers of 20,000 droplets in 6 channels:
// the redraw of each page's three plots after a selection change, painted as the window would
// paint them (target under 300 ms), with the longest time the window's thread went without turning
// its event loop meanwhile ("longest_stall_ms"); also the first one after the page was made, and the
// 1D page's per-chamber export as the plot exporter runs it, 96 chambers x 6 channels = 576 PNG
// images with events processed between images.
// Run with QT_QPA_PLATFORM=offscreen.
#include "pages/analyze/histogramplotswidget.h"
#include "visualization/plotexporter.h"
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplot2dwidget.h"
#include "visualization/dotplots/abstractplot.h"
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/dotplots/dotplot2d.h"
#include "visualization/dotplots/histogramplot.h"

#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/rowid.h"

#include <qwt_plot_renderer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace Korvan;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_analyzepages_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

LibLumetQt::Data::ExperimentDataSet& largeDataSet()
{
    static const auto dataSet = TestSupport::randomDataSet(96, 20000, 6, 6);
    return *dataSet;
}

// The 1D plots draw in later turns of the event loop, a share of the chambers a turn: the page is
// drawn once none is pending.
void processEventsUntilDrawn()
{
    QApplication::processEvents();
    while (Gui::Visualization::Dotplots::AbstractPlot::redrawsPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void loadPages(Gui::Dotplot1dWidget& page, const LibLumetQt::Data::PlotSets& sets)
{
    page.loadNewPlotSets(sets.dotplots1D);
}

void loadPages(Gui::Dotplot2dWidget& page, const LibLumetQt::Data::PlotSets& sets)
{
    page.loadNewPlotSets(sets.dotplots2D);
}

void loadPages(Gui::HistogramPlotsWidget& page, const LibLumetQt::Data::PlotSets& sets)
{
    page.loadNewPlotSets(sets);
}

template <typename Page>
struct ShownPage
{
    explicit ShownPage(LibLumetQt::Data::ExperimentDataSet& dataSet)
        : exporter(&dataSet)
        , page(&dataSet, &exporter, nullptr)
    {
        page.resize(1400, 900);
        loadPages(page, dataSet.plotSets());
        page.processNewChannelConfiguration(dataSet.axisParameters());
        page.show();
        processEventsUntilDrawn();
    }
    Gui::PlotExporter exporter;
    Page page;
};

struct Selection
{
    QList<LibLumet::Index> chambers;
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
};

Selection firstChambers(std::size_t count)
{
    Selection selection;
    for (std::size_t c = 0; c < count; ++c) {
        selection.chambers << LibLumet::Index(c);
        selection.rows << LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(c));
    }
    return selection;
}

// Every iteration changes the selection, between all chambers and all but the last, and paints
// the page, events included: the time from the click in the chamber table to the page on screen.
template <typename Page>
void redrawAfterSelectionChange(benchmark::State& state)
{
    ensureApplication();
    auto& dataSet = largeDataSet();
    ShownPage<Page> shown(dataSet);
    const Selection selections[] = {firstChambers(dataSet.chamberCount()), firstChambers(dataSet.chamberCount() - 1)};
    std::size_t turn = 0;
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    for (auto _ : state) {
        const auto& selection = selections[turn++ % 2];
        sinceTick.start();
        ticker.start();
        shown.page.onChamberSelectionChanged(selection.chambers, selection.rows);
        processEventsUntilDrawn();
        const QPixmap painted = shown.page.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        // The paint of the page as the window paints it once drawn.
        longest = std::max(longest, sinceTick.elapsed());
        ticker.stop();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
}
// The first selection a page shows after it was made: its plots take their point memory from the
// system, as they do when an experiment has just been opened.
template <typename Page>
void firstRedraw(benchmark::State& state)
{
    ensureApplication();
    auto& dataSet = largeDataSet();
    const auto selection = firstChambers(dataSet.chamberCount());
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownPage<Page>>(dataSet);
        state.ResumeTiming();
        shown->page.onChamberSelectionChanged(selection.chambers, selection.rows);
        processEventsUntilDrawn();
        const QPixmap painted = shown->page.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(firstRedraw, Gui::Dotplot1dWidget)->Name("firstRedraw/1D")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(firstRedraw, Gui::Dotplot2dWidget)->Name("firstRedraw/2D")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_TEMPLATE(redrawAfterSelectionChange, Gui::Dotplot1dWidget)->Name("redrawAfterSelectionChange/1D")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(redrawAfterSelectionChange, Gui::HistogramPlotsWidget)->Name("redrawAfterSelectionChange/Histogram")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(redrawAfterSelectionChange, Gui::Dotplot2dWidget)->Name("redrawAfterSelectionChange/2D")->Unit(benchmark::kMillisecond);

void exportEveryChamber(benchmark::State& state)
{
    ensureApplication();
    auto& dataSet = largeDataSet();
    ShownPage<Gui::Dotplot1dWidget> shown(dataSet);
    QwtPlotRenderer renderer;
    for (auto _ : state) {
        QTemporaryDir folder;
        for (std::size_t c = 0; c < dataSet.chamberCount(); ++c)
            shown.page.exportChamberImages(&renderer, {LibLumet::Index(c)}, folder.path() + "/", QStringLiteral("C%1").arg(c));
    }
    state.counters["images"] = double(dataSet.chamberCount() * dataSet.channelCount());
}
BENCHMARK(exportEveryChamber)->Unit(benchmark::kSecond)->Iterations(1);

void exportChambersOf2dPage(benchmark::State& state)
{
    ensureApplication();
    auto& dataSet = largeDataSet();
    ShownPage<Gui::Dotplot2dWidget> shown(dataSet);
    QwtPlotRenderer renderer;
    constexpr std::size_t chambers = 32;
    for (auto _ : state) {
        QTemporaryDir folder;
        for (std::size_t c = 0; c < chambers; ++c)
            shown.page.exportChamberImages(&renderer, {LibLumet::Index(c)}, folder.path() + "/", QStringLiteral("C%1").arg(c));
    }
    state.counters["images"] = double(chambers * shown.page.pages().size() * 3);
}
BENCHMARK(exportChambersOf2dPage)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

// The plot pages of the ANALYZE DATA section over 96 chambers of 20,000 droplets in 6 channels:
// the redraw of the 1D page's three plots after a selection change (all chambers selected), and
// the 1D page's per-chamber export as the plot exporter runs it, 96 chambers x 6 channels = 576
// PNG images with events processed between images, and the 2D page's per-chamber export of its
// three plots over 32 chambers (96 images). Run with QT_QPA_PLATFORM=offscreen.
#include "shell/plotexporter.h"
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplot2dwidget.h"
#include "visualization/dotplots/dotplot2d.h"

#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/rowid.h"

#include <qwt_plot_renderer.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>

namespace {

using namespace Korvan;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_analyzepages_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

LibLumetQt::Data::ExperimentDataSet& largeDataSet()
{
    static const auto dataSet = TestSupport::randomDataSet(96, 20000, 6, 6);
    return *dataSet;
}

template <typename Page>
struct ShownPage
{
    explicit ShownPage(LibLumetQt::Data::ExperimentDataSet& dataSet)
        : exporter(&dataSet)
        , page(&dataSet, &exporter, nullptr)
    {
        page.resize(1400, 900);
        if constexpr (std::is_same_v<Page, Gui::Dotplot1dWidget>)
            page.loadNewPlotSets(dataSet.plotSets().dotplots1D);
        else
            page.loadNewPlotSets(dataSet.plotSets().dotplots2D);
        page.processNewChannelConfiguration(dataSet.axisParameters());
        page.show();
        QApplication::processEvents();
    }
    Gui::PlotExporter exporter;
    Page page;
};

void redrawAfterSelectionChange(benchmark::State& state)
{
    ensureApplication();
    auto& dataSet = largeDataSet();
    ShownPage<Gui::Dotplot1dWidget> shown(dataSet);
    QList<LibLumet::Index> all;
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
    for (std::size_t c = 0; c < dataSet.chamberCount(); ++c) {
        all << LibLumet::Index(c);
        rows << LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(c));
    }
    for (auto _ : state) {
        // The visible plots redraw at once, all three, over every chamber.
        shown.page.onChamberSelectionChanged(all, rows);
    }
}
BENCHMARK(redrawAfterSelectionChange)->Unit(benchmark::kMillisecond);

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

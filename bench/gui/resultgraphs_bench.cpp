// The result graphs on 96 chambers: one redraw of the uncertainty curves of one selected chamber
// (the grey curve of every chamber: about a million logarithms; target under 100 ms), the same
// redraw painted into a 600 by 400 image, and the export of every result plot (96 per-chamber
// uncertainty images and the all-chambers ones), reported per image. Run with
// QT_QPA_PLATFORM=offscreen on a machine without a display.
#include "pages/results/viewresultsgraphs.h"
#include "pages/results/viewresultsuncertaintygraph.h"
#include "visualization/plotexporter.h"
#include "visualization/dotplots/udotplot.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"
#include "support/datasetfixtures.h"
#include "support/populationfixtures.h"
#include "support/stubuserservice.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace Korvan;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_resultgraphs_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

// 96 chambers of 2000 droplets, 50 to 1000 of them positive in the first channel.
std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSetOf96()
{
    std::vector<TestSupport::PatternChamber> chambers;
    for (std::size_t c = 0; c < 96; ++c) {
        TestSupport::PatternChamber chamber;
        const std::size_t positives = 50 + 10 * c;
        chamber.counts = {{1, positives}, {0, 2000 - positives}};
        chambers.push_back(chamber);
    }
    auto population = TestSupport::withZones({1, 3, 5, 7});
    population.name = QStringLiteral("Target A");
    auto dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
    dataSet->loadExperiment(TestSupport::patternRun(chambers, {0, 2, 4}, {population}));
    return dataSet;
}

void uncertaintyRedraw(benchmark::State& state)
{
    ensureApplication();
    const LibElectronicRecords::Testing::InstalledStub stub(false);
    const auto dataSet = dataSetOf96();
    Gui::Visualization::Dotplots::UDotPlot plot(dataSet.get());
    plot.resize(600, 400);
    plot.changePopulationId(LibLumetQt::Population::Index(0));
    plot.onChamberSelectionChanged({LibLumet::Index(10)}, {LibLumet::Index(10)});
    const bool paint = state.range(0) != 0;
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plot.forceRedraw();
        if (paint) {
            QPainter painter(&image);
            plot.render(&painter);
        }
    }
    state.SetLabel(paint ? "redraw and paint" : "redraw");
}
BENCHMARK(uncertaintyRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void exportAllResultPlots(benchmark::State& state)
{
    ensureApplication();
    const LibElectronicRecords::Testing::InstalledStub stub(false);
    const auto dataSet = dataSetOf96();
    Gui::PlotExporter exporter(dataSet.get());
    Gui::ViewResultsGraphs page(dataSet.get(), exporter);
    page.resize(1600, 900);
    std::size_t images = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempFolder folder;
        state.ResumeTiming();
        exporter.exportAll(QString::fromStdString(folder.path().string()));
        state.PauseTiming();
        images = 0;
        for (QDirIterator files(QString::fromStdString(folder.path().string()), {"*.png"}, QDir::Files,
                                QDirIterator::Subdirectories);
             files.hasNext(); files.next())
            ++images;
        state.ResumeTiming();
    }
    state.counters["images"] = static_cast<double>(images);
    state.counters["ms_per_image"] = benchmark::Counter(static_cast<double>(images) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(exportAllResultPlots)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The image step of the export: every chamber's image of every channel, 2048 x 2048, with the
// scale bar painted and written as PNG into a temporary folder. 1, 2, 4 and 8 chambers of 4
// channels; the time per image ("ms_per_image") should stay flat, the total linear in chambers.
#include "pages/export/exportwidgetadaptor.h"
#include "visualization/plotexporter.h"

#include "support/experimentfixtures.h"
#include "support/tempfolder.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"
#include "liblumetqt/model/experiment.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/ruoservice.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

using namespace Korvan;

// Fills a 2048 x 2048 16-bit grayscale image with values from 0 to 3999 drawn from a seeded
// generator, so the same seed always gives the same image. Each scan line is read as quint16 to
// match the format.
QImage noisyImage(std::uint32_t seed)
{
    QImage image(2048, 2048, QImage::Format_Grayscale16);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = static_cast<quint16>(random.bounded(4000));
    }
    return image;
}

LibLumetQt::IO::LoadedExperiment experiment(std::size_t chambers)
{
    const std::vector<std::uint64_t> channels{0, 1, 2, 3};
    LibLumetQt::Data::Experiment result(L"Bench", TestSupport::experimentChannels(channels), {}, L"",
                                        LibLumet::ImageAnalysisConfig{}, L"e.lmr", std::nullopt, {});
    // Each chamber gets one data entry and one image per channel. The seed c * 4 + channel differs
    // for every chamber and channel, e.g. chamber 1, channel 2 gives seed 6. The chamber names run
    // A1, A2 and so on.
    for (std::size_t c = 0; c < chambers; ++c) {
        LibLumetQt::Data::Chamber::ChannelData channelData;
        std::vector<QImage> images;
        for (const auto channel : channels) {
            channelData.emplace(channel, LibLumetQt::Data::ChamberChannelData{});
            images.push_back(noisyImage(static_cast<std::uint32_t>(c * 4 + channel)));
        }
        result.addChamber(LibLumetQt::Data::Chamber(L"C1", L"A" + std::to_wstring(c + 1), L"S", L"", {}, std::move(channelData),
                                                    {}, std::move(images), L"run.zavdata",
                                                    LibLumetQt::Data::ChamberQuality{L"Green", {}}, {}, std::nullopt,
                                                    std::nullopt));
    }
    return LibLumetQt::IO::LoadedExperiment(std::move(result), {}, {});
}

void exportImages(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)application;

    // Static, so the published service outlives every run of the benchmark, even though it is
    // published again on each run.
    static LibElectronicRecords::RuoService research;
    LibElectronicRecords::publishRegulatoryServices(&research, nullptr, nullptr);

    const auto chambers = static_cast<std::size_t>(state.range(0));
    LibLumetQt::Data::ExperimentDataSet dataSet;
    dataSet.loadExperiment(experiment(chambers));
    Gui::PlotExporter plotExporter(&dataSet);
    Gui::ExportWidgetAdaptor adaptor(&dataSet, plotExporter);
    TestSupport::TempFolder folder;
    const QDir target(QString::fromStdString(folder.path().string()));
    for (auto _ : state)
        adaptor.exportImages(target);
    const double images = static_cast<double>(chambers * 4);
    // A rate divides the value by the elapsed seconds, and kInvert then flips the result. With 8
    // chambers (32 images), 2 iterations and 6.4 s in total: 64 / 1000 = 0.064, divided by 6.4
    // gives 0.01, and inverted gives 100 ms per image.
    state.counters["ms_per_image"] =
        benchmark::Counter(images * static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A fixed count of two iterations, since each one writes every image of every chamber.
BENCHMARK(exportImages)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

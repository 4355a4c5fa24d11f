// The chamber image: one contrast step on a 2048 × 2048 picture (the step converts the whole raw
// image; target under 50 ms) and one refresh of a chamber of 30,000 droplet marks (target under
// 50 ms). Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"

#include "liblumetgui/image/imagelabel.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "support/experimentfixtures.h"
#include "support/stubuserservice.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Makes the QApplication only when none exists yet; the static argc and argv stay valid for the
// application's whole life, as QApplication requires.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_chamberimage_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

// A fixed pattern, so every run converts the same pixels: pixel (x, y) holds (7x + 13y) mod 200,
// for example 20 at (1, 1), and no value reaches 200.
QImage noisyImage(int side)
{
    QImage image(side, side, QImage::Format_Grayscale8);
    for (int y = 0; y < side; ++y) {
        auto* line = image.scanLine(y);
        for (int x = 0; x < side; ++x)
            line[x] = static_cast<uchar>((x * 7 + y * 13) % 200);
    }
    return image;
}

void contrastStep(benchmark::State& state)
{
    ensureApplication();
    Korvan::LibLumetGui::ImageLabel label;
    label.setChannelImages({{0, QPixmap::fromImage(noisyImage(2048))}});
    // Alternating more and less contrast keeps the level swinging between two steps instead of
    // climbing with every iteration.
    bool more = true;
    for (auto _ : state) {
        if (more)
            label.moreContrast();
        else
            label.lessContrast();
        more = !more;
    }
}
BENCHMARK(contrastStep)->Unit(benchmark::kMillisecond);

void refreshMarks(benchmark::State& state)
{
    ensureApplication();
    // The stub stays installed until the benchmark returns, covering the data set's load and every
    // refresh.
    const Korvan::LibElectronicRecords::Testing::InstalledStub stub(false);
    Korvan::LibLumetQt::Data::ExperimentDataSet dataSet;
    const std::vector<std::uint64_t> channels{0, 2, 4};
    auto experiment = Korvan::TestSupport::experimentOver(channels);
    auto droplets = Korvan::TestSupport::twoGroupDroplets(30000, {0, 2, 4}, 7);
    for (std::size_t d = 0; d < droplets.size(); ++d) {
        // Lays the droplets on a grid of 200 per row, 10 pixels apart from (10, 10): droplet 201
        // lands at (20, 20), and 30,000 droplets fill 150 rows.
        droplets[d].x = static_cast<std::int32_t>(10 + (d % 200) * 10);
        droplets[d].y = static_cast<std::int32_t>(10 + (d / 200) * 10);
    }
    auto chamber = Korvan::TestSupport::chamberWithDroplets(L"C1", L"A1", channels, std::move(droplets));
    experiment.addChamber(std::move(chamber));
    dataSet.loadExperiment(Korvan::LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {}));
    Korvan::Gui::Visualization::ChamberWidgets::ChamberWithAnnotationsWidget widget(&dataSet, 0);
    widget.resize(800, 800);
    widget.show();
    // Chamber 0 is selected before the loop, so each refresh has its 30,000 marks to draw.
    widget.onChamberSelectionChanged({Korvan::LibLumet::Index(0)});
    for (auto _ : state) {
        widget.refresh();
        benchmark::DoNotOptimize(widget.numberOfAnnotations());
    }
    state.counters["marks"] = widget.numberOfAnnotations();
}
BENCHMARK(refreshMarks)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The pixel work of a step alone, without putting the picture on screen.
void contrastConversion(benchmark::State& state)
{
    // The image is built once, outside the loop, so only the conversion is timed.
    const QImage image = noisyImage(2048);
    for (auto _ : state)
        benchmark::DoNotOptimize(Korvan::LibLumetGui::applyContrastBrightness(image, 1.6, 10.0));
}
BENCHMARK(contrastConversion)->Unit(benchmark::kMillisecond);

} // namespace

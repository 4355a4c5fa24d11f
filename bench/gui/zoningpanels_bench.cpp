// The click handlers of the thresholds panel on 24 chambers of 20,000 droplets over 3 channels:
// Auto (automatic thresholds computed, applied and audited) and Apply (a changed threshold applied
// to every chamber), each run as a click runs it, between the heavy-processing signals.
#include "visualization/thresholdswidget.h"

#include "support/randomdataset.h"

#include "liblumetqt/zoning/zoning.h"

#include <QApplication>
#include <QMetaObject>

#include <benchmark/benchmark.h>

namespace {

using Korvan::Gui::ThresholdsWidget;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_zoningpanels_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

void autoClicked(benchmark::State& state)
{
    ensureApplication();
    const auto dataSet = Korvan::TestSupport::randomDataSet(24, 20000, 3, 3);
    ThresholdsWidget panel(dataSet.get(), Korvan::LibLumetQt::ColorModes::Full);
    for (auto _ : state)
        QMetaObject::invokeMethod(&panel, "onAutoClicked");
}
BENCHMARK(autoClicked)->Unit(benchmark::kMillisecond);

void applyClicked(benchmark::State& state)
{
    ensureApplication();
    const auto dataSet = Korvan::TestSupport::randomDataSet(24, 20000, 3, 3);
    ThresholdsWidget panel(dataSet.get(), Korvan::LibLumetQt::ColorModes::Full);
    std::size_t threshold = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        threshold = threshold == 1000 ? 1500 : 1000;
        Korvan::LibLumetQt::Zoning::setZoningThreshold(dataSet->experiment().temporaryZoning(), 0,
                                                       Korvan::LibLumet::Index(0), threshold);
        state.ResumeTiming();
        QMetaObject::invokeMethod(&panel, "onApplyClicked");
    }
}
BENCHMARK(applyClicked)->Unit(benchmark::kMillisecond);

} // namespace

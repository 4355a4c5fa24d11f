// The GUI thread of a 2D dot plot over 96 chambers of 25,000 droplets (2.4 million dots) while the
// user drags its vertical threshold line across the plot and releases it. Every pointer event is
// delivered and the event loop run until it is idle, as the window would; the longest of these
// turns is the event-loop stall (target under 100 ms). After the release, the time until the
// threshold is written and the plot repainted is reported as the redraw after release.
#include "visualization/dotplots/dotplot2d.h"

#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotitemthreshold.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using Korvan::Gui::Visualization::Dotplots::Dotplot2d;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_dotplot2d_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

// The time to deliver the event and let the loop finish what it set off (paints included).
double deliver(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QElapsedTimer timer;
    timer.start();
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void thresholdDrag(benchmark::State& state)
{
    ensureApplication();
    const auto dataSet = Korvan::TestSupport::randomDataSet(96, 25000, 3, 3);
    Dotplot2d plot(dataSet.get(), 0, 1, nullptr);
    plot.resize(800, 600);
    plot.updateAxis(Korvan::LibLumetQt::Data::axisParametersOf(dataSet.get()));
    plot.show();
    std::vector<Korvan::LibLumet::Index> chambers;
    for (std::size_t c = 0; c < 96; ++c)
        chambers.emplace_back(c);
    plot.setSelection(chambers, {});
    QElapsedTimer first;
    first.start();
    plot.redraw();
    QApplication::processEvents();
    const double firstDraw = static_cast<double>(first.nsecsElapsed()) / 1e6;

    double longest = 0;
    double release = 0;
    double moves = 0;
    int steps = 0;
    bool right = true;
    for (auto _ : state) {
        const auto* line = plot.xThresholdItem();
        const auto y = plot.canvas()->height() / 2;
        const auto from = QPoint(static_cast<int>(plot.canvasMap(QwtPlot::xBottom).transform(line->value())), y);
        const auto to = from + QPoint(right ? 120 : -120, 0);
        right = !right;
        QElapsedTimer whole;
        whole.start();
        longest = std::max(longest, deliver(plot.canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton));
        for (int i = 1; i <= 10; ++i) {
            const double turn = deliver(plot.canvas(), QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
            longest = std::max(longest, turn);
            moves += turn;
            ++steps;
        }
        const double released = deliver(plot.canvas(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        longest = std::max(longest, released);
        release = std::max(release, released);
        state.SetIterationTime(static_cast<double>(whole.nsecsElapsed()) / 1e9);
    }
    state.counters["first_draw_ms"] = firstDraw;
    state.counters["longest_stall_ms"] = longest;
    state.counters["mean_move_ms"] = steps > 0 ? moves / steps : 0;
    state.counters["redraw_after_release_ms"] = release;
}
BENCHMARK(thresholdDrag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

// Pointer moves over a plot full of zoning items: hit tests and hover, without painting (the plot
// is never shown, so its replots draw nothing).
#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitempolygon.h"
#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotitemzone.h"

#include <QApplication>
#include <QMouseEvent>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace Korvan::ZoningEditor;

void ensureApplication()
{
    // Qt needs argc and argv to stay valid for the application's lifetime, hence statics.
    static int argc = 1;
    static char name[] = "korvan_bench";
    static char* argv[] = {name, nullptr};
    // Offscreen is only a default; a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

void BM_ZoningEditorMouseMovesOverFiftyItems(benchmark::State& state)
{
    ensureApplication();
    QwtPlot plot;
    plot.resize(400, 300);
    plot.setAxisScale(QwtPlot::xBottom, 0.0, 65535.0);
    plot.setAxisScale(QwtPlot::yLeft, 0.0, 65535.0);
    plot.updateLayout();
    plot.replot();
    auto* editor = new PlotItemEditor(&plot);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(2000.0, 60000.0);
    // 20 thresholds, 15 zones and 15 polygons make the fifty items; thresholds alternate vertical
    // and horizontal.
    for (int i = 0; i < 20; ++i)
        new PlotItemThreshold(&plot, coordinate(random), Qt::blue, i % 2 == 0 ? Qt::Vertical : Qt::Horizontal, false);
    for (int i = 0; i < 15; ++i) {
        const QPointF c(coordinate(random), coordinate(random));
        // Squares of 4000 units: with corners from 2000 to 60000 they end by 64000, inside the
        // 65535 axis.
        new PlotItemZone(&plot, {c, c + QPointF(4000, 0), c + QPointF(4000, 4000), c + QPointF(0, 4000)}, Qt::green);
    }
    for (int i = 0; i < 15; ++i) {
        QList<QPointF> vertices;
        const QPointF c(coordinate(random), coordinate(random));
        // Eight steps of 0.785 radians go nearly once round, giving an octagon of radius 3000.
        for (int k = 0; k < 8; ++k)
            vertices.append(c + QPointF(3000.0 * std::cos(k * 0.785), 3000.0 * std::sin(k * 0.785)));
        new PlotItemPolygon(&plot, vertices, Qt::red, false, false);
    }
    // The positions are canvas pixels drawn before timing, so every iteration replays the same
    // 1000 moves.
    std::uniform_int_distribution<int> x(0, plot.canvas()->width() - 1);
    std::uniform_int_distribution<int> y(0, plot.canvas()->height() - 1);
    std::vector<QPoint> positions;
    for (int i = 0; i < 1000; ++i)
        positions.emplace_back(x(random), y(random));
    for (auto _ : state) {
        for (const QPoint& p : positions) {
            QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once, so each hit test and hover update runs inside the timed
            // loop.
            QApplication::sendEvent(plot.canvas(), &move);
        }
    }
    // Using the hover result keeps the moves from being optimised away.
    benchmark::DoNotOptimize(editor->hoveredItems().size());
    // The rate multiplies 1000 by the iterations and divides by the time; inverted, it gives time
    // per move, e.g. 5 ms per iteration is 5 µs per move.
    state.counters["per_move"] = benchmark::Counter(static_cast<double>(positions.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ZoningEditorMouseMovesOverFiftyItems)->Unit(benchmark::kMillisecond);

} // namespace

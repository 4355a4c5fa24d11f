// One cluster of 480,000 droplets handed to the 3D view: mapping into the cube, clipping, and the
// upload into the billboard's buffer (the window is never shown, so nothing is drawn).
#include "threedee/renderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void ensureThreeDeeApplication()
{
    static int argc = 1;
    static char name[] = "korvan_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (QCoreApplication::instance() == nullptr)
        new QGuiApplication(argc, argv);
}

void BM_ThreeDeeAddClusterOf480000Points(benchmark::State& state)
{
    ensureThreeDeeApplication();
    Korvan::ThreeDee::Renderer renderer;
    renderer.resize(800, 600);
    renderer.udpdateAxis({{0, "A", {}, 0, 60000}, {1, "B", {}, 0, 60000}, {2, "C", {}, 0, 60000}});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0.0F, 65535.0F);
    std::vector<QVector3D> points(480000);
    for (QVector3D& p : points)
        p = QVector3D(value(random), value(random), value(random));
    for (auto _ : state) {
        renderer.addCluster(points, Qt::red);
        state.PauseTiming();
        renderer.clearClusters();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThreeDeeAddClusterOf480000Points)->Unit(benchmark::kMillisecond);

} // namespace

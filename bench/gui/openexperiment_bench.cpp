// Opening a large run archive in the real main window, the way File > Open does it: 96 chambers
// (six chips of sixteen) of 20,000 droplets over six channels. Reports the total open time (from
// the call to the end of the result's handling: pages told, selection broadcast) and the longest
// event-loop stall meanwhile (target under 100 ms), as counter "longest_stall_ms": the longest gap
// between two ticks of a 10 ms timer of the GUI thread, less the timer's own 10 ms.
//
// An open writes the recent-file list to the user settings on the GUI thread, and the settings
// file is synced to disk. The settings go to a temporary folder (the user's own are left alone):
// with argument 0 on the disk that holds /tmp, with argument 1 on /dev/shm, where the sync costs
// nothing, which shows the stall of the open's own work.
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"

#include "largerun.h"

#include "guisupport/scripteddialogs.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace Korvan;

void BM_MainWindowOpenOf96x20000x6(benchmark::State& state)
{
    const QString path = QString::fromStdString(Bench::largeRunArchive().string());
    const bool inMemory = state.range(0) == 1;
    QTemporaryDir settingsFolder(inMemory ? QStringLiteral("/dev/shm/korvan-bench-XXXXXX") : QString());
    if (!settingsFolder.isValid()) {
        state.SkipWithError("no folder for the settings");
        return;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    if (!Bench::setUpShell()) {
        state.SkipWithError("no research-edition service");
        return;
    }
    TestSupport::ScriptedDialogs dialogs;

    qint64 longest = 0;
    std::size_t chambers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Gui::MainWindow> window(std::in_place);
        window->resize(1600, 1000);
        window->show();
        QApplication::processEvents();

        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart() - 10); });
        QEventLoop loop;
        // Queued: the loop quits once the section screen has handled the task's result.
        QObject::connect(window->centralScreen(), &Gui::CentralScreen::heavyProcessingFinished, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        sinceTick.start();
        ticker.start();
        state.ResumeTiming();

        window->openExperiment(path);
        loop.exec();

        state.PauseTiming();
        ticker.stop();
        chambers = window->dataSet()->chamberCount();
        if (chambers != Bench::largeRunChips * Bench::largeRunChambersPerChip ||
            dialogs.count(TestSupport::ScriptedDialogs::Kind::Message) != 0) {
            state.SkipWithError("the archive did not open");
            break;
        }
        window->dataSet()->setModified(false);
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
    state.counters["chambers"] = static_cast<double>(chambers);
}
BENCHMARK(BM_MainWindowOpenOf96x20000x6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Opening a large run archive in the real main window, the way File > Open does it: 96 chambers
// (six chips of sixteen) of 20,000 droplets over six channels. Reports the total open time (from
// the call to the end of the result's handling: pages told, selection broadcast, and the plots of
// the page shown drawn, which are queued for later turns of the event loop) and the longest
// event-loop stall meanwhile (target under 100 ms), as counter "longest_stall_ms": the longest gap
// between two ticks of a 10 ms timer of the GUI thread, less the timer's own 10 ms.
//
// An open records the file in the recent-file list of the user settings, which are synced to
// disk. The settings go to a temporary folder (the user's own are left alone): with the first
// argument 0 on the disk that holds /tmp, with 1 on /dev/shm, where the sync costs nothing. With
// the second argument 1 the list is also stored on the GUI thread right after the open starts, as
// opens did before the list was stored in the background: the figures to compare against.
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "visualization/dotplots/abstractplot.h"

#include "largerun.h"

#include "guisupport/scripteddialogs.h"

#include "liblumetgui/shell/applicationsettings.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libutils/log.h"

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

// The list stored as an open used to store it: on the calling thread, synced before it returns.
void storeRecentFilesHere(const QString& path)
{
    QStringList files = Gui::readRecentFileList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > 10)
        files.removeLast();
    auto settings = Gui::applicationSettings();
    settings.beginGroup(QStringLiteral("recent"));
    settings.setValue(QStringLiteral("recent_files_list"), files);
}

void BM_MainWindowOpenOf96x20000x6(benchmark::State& state)
{
    const QString path = QString::fromStdString(Bench::largeRunArchive().string());
    const bool inMemory = state.range(0) == 1;
    const bool storeOnGuiThread = state.range(1) == 1;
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
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.restart() - 10;
            if (Bench::traceStalls() && gap > 20)
                LibUtils::log(L"Event loop stalled " + std::to_wstring(gap) + L"ms", LibUtils::Severity::info);
            longest = std::max(longest, gap);
        });
        QEventLoop loop;
        // Queued: the loop quits once the section screen has handled the task's result.
        QObject::connect(window->centralScreen(), &Gui::CentralScreen::heavyProcessingFinished, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        sinceTick.start();
        ticker.start();
        state.ResumeTiming();

        window->openExperiment(path);
        if (storeOnGuiThread)
            storeRecentFilesHere(path);
        loop.exec();
        // The page shown queues the redraws of its plots for later turns: the open ends once they
        // are drawn.
        while (Gui::Visualization::Dotplots::AbstractPlot::redrawsPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);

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
BENCHMARK(BM_MainWindowOpenOf96x20000x6)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"shm", "sync_store"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The GUI thread's share of recording one opened file, with the settings on the disk that holds
// /tmp: argument 0 stores the list here as opens used to, 1 hands it to the background.
void BM_RecentFileRecordedOnTheGuiThread(benchmark::State& state)
{
    if (!Bench::setUpShell()) {
        state.SkipWithError("no research-edition service");
        return;
    }
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    const bool here = state.range(0) == 0;
    int file = 0;
    for (auto _ : state) {
        const QString path = QStringLiteral("/runs/run%1.zavdata").arg(file++ % 12);
        if (here)
            storeRecentFilesHere(path);
        else
            Gui::updateRecentFiles(path);
    }
    Gui::waitForRecentFiles();
}
BENCHMARK(BM_RecentFileRecordedOnTheGuiThread)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

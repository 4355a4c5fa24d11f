// APPLY of the post-processing set-up page for a 4-channel linkage analysis (15 fragments) on 96
// chambers, clicked the way a user clicks it: the time from the click to the end of the task's
// handling, and the longest time the event loop was held meanwhile (target under 100 ms), as
// counter "longest_stall_ms". The stall is the longest gap between two ticks of a 1 ms timer of
// the GUI thread, less the timer's own millisecond.
#include "pages/postprocessing/postproclinkageanalysisedition.h"
#include "pages/postprocessing/postprocsetup.h"
#include "pages/postprocessing/postprocsetupsettings.h"
#include "pages/postprocessing/postprocsetuptypes.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/randomdataset.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

using namespace Korvan;

// Arguments: droplets per chamber.
void BM_PostProcSetupLinkageApplyOf96Chambers(benchmark::State& state)
{
    TestSupport::ensureWidgetApplication();
    TestSupport::ScriptedDialogs dialogs;
    const auto droplets = static_cast<std::size_t>(state.range(0));
    qint64 longest = 0;
    std::size_t populationsAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Four single-positive populations over four channels: 15 linkage fragments.
        auto dataSet = TestSupport::randomDataSet(96, droplets, 4, 4);
        Gui::PostProcSetup page(dataSet.get());
        page.resize(1400, 800);
        page.show();
        QCoreApplication::processEvents();
        page.typesBox()->radioButton(4)->click();
        const auto& combos = page.settingsBox()->linkageEditor()->comboBoxes();
        if (combos.size() != 4) {
            state.SkipWithError("the linkage editor does not offer four channels");
            break;
        }
        for (std::size_t i = 0; i < combos.size(); ++i)
            combos[i]->setCurrentIndex(static_cast<int>(i) + 1);

        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart() - 1); });
        QEventLoop loop;
        // Queued: the loop quits once the page has handled the end of the task.
        QObject::connect(&page, &Gui::PostProcSetup::heavyProcessingFinished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        sinceTick.start();
        ticker.start();
        state.ResumeTiming();

        page.applyButton()->click();
        loop.exec();

        state.PauseTiming();
        ticker.stop();
        populationsAfter = dataSet->populationCount();
        if (dialogs.count(TestSupport::ScriptedDialogs::Kind::Message) != 0) {
            state.SkipWithError("APPLY showed a message");
            break;
        }
        page.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
    state.counters["populations_after"] = static_cast<double>(populationsAfter);
}
BENCHMARK(BM_PostProcSetupLinkageApplyOf96Chambers)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Clicks on the "Valid Sample" and "Invalid Sample" boxes of the VIEW RESULTS result table in the
// real main window of the regulated edition, with the large run open (96 chambers of 20,000
// droplets over six channels): a press and a release on a box, then one turn of the event loop,
// which paints what the click changed. Reports the clicks handled per second (items_per_second)
// and the longest click, as counter "longest_click_ms". Each click sets the validity of its chamber,
// or of every chamber when every row is selected, and writes one audit sentence per chamber.
#include "pages/results/viewresultstablewithheader.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "largerun.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace Korvan;

void BM_ValidityClicksOnTheResultTableOf96x20000x6(benchmark::State& state)
{
    const QString path = QString::fromStdString(Bench::largeRegulatedRunArchive().string());
    TestSupport::ensureWidgetApplication();
    Gui::registerMetaTypes();
    Gui::initShellResources();
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    LibLumetQt::RegulatoryDataService::FakeRegulatoryService service;
    LibElectronicRecords::UserManagement holder;
    LibElectronicRecords::publishRegulatoryServices(&service, &service, &holder);
    // The administrator's profile, who may validate samples.
    if (!holder.login(L"ann", L"kelpo").get()) {
        state.SkipWithError("no login");
        return;
    }
    TestSupport::ScriptedDialogs dialogs;
    {
        auto window = std::make_unique<Gui::MainWindow>();
        window->resize(1600, 1000);
        window->show();
        QApplication::processEvents();
        window->openExperiment(path);
        window->centralScreen()->waitForTask();
        QApplication::processEvents();
        window->centralScreen()->openTab(3, 0);
        QApplication::processEvents();
        auto* page = window->centralScreen()->findChild<Gui::ViewResultsTableWithHeader*>();
        auto* table = page != nullptr ? page->table() : nullptr;
        if (table == nullptr || !table->isVisible() || window->dataSet()->chamberCount() == 0 ||
            table->model()->headerData(2, Qt::Horizontal).toString() != QStringLiteral("Valid Sample")) {
            state.SkipWithError("the result table of the regulated edition is not shown");
        } else {
            const bool everyRowSelected = state.range(0) == 1;
            const std::size_t chambers = window->dataSet()->chamberCount();
            const std::size_t trailBefore = window->dataSet()->experiment().auditTrail().size();
            if (!everyRowSelected) {
                table->clearSelection();
                QApplication::processEvents();
            }
            qint64 longest = 0;
            int click = 0;
            for (auto _ : state) {
                QModelIndex cell;
                if (everyRowSelected) {
                    // The selection an open leaves: the click is spread to every chamber.
                    state.PauseTiming();
                    table->selectAll();
                    QApplication::processEvents();
                    state.ResumeTiming();
                    cell = table->model()->index(0, 2 + click % 2);
                } else {
                    // Down the visible rows, each click on a row of its own, so that it selects
                    // that row alone; Valid boxes on the first pass, Invalid on the second.
                    cell = table->model()->index(click % 12, 2 + (click / 12) % 2);
                }
                ++click;
                QElapsedTimer timer;
                timer.start();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
                QApplication::processEvents();
                longest = std::max(longest, timer.elapsed());
            }
            const std::size_t sentences = window->dataSet()->experiment().auditTrail().size() - trailBefore;
            const std::size_t expected = static_cast<std::size_t>(click) * (everyRowSelected ? chambers : 1);
            if (sentences != expected) {
                const std::string text = "clicks " + std::to_string(click) + ", sentences " + std::to_string(sentences);
                state.SkipWithError(text.c_str());
            }
            state.SetItemsProcessed(click);
            state.counters["longest_click_ms"] = static_cast<double>(longest);
        }
        window->dataSet()->setModified(false);
    }
    QApplication::processEvents();
    LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
}
// Argument: 0 for a click on a row alone, 1 for a click in a selection of every row.
BENCHMARK(BM_ValidityClicksOnTheResultTableOf96x20000x6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

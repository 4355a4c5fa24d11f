// Clicks on the "Valid Sample" and "Invalid Sample" boxes of the VIEW RESULTS result table in the
// real main window of the regulated edition, with the large run open (96 chambers of 20,000
// droplets over six channels): a press and a release on a box, then one turn of the event loop,
// which paints what the click changed. Reports the clicks handled per second (items_per_second)
// and the longest click, as counter "longest_click_ms". Each click sets the chamber's validity and
// writes its audit sentence.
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
            const std::size_t trailBefore = window->dataSet()->experiment().auditTrail().size();
            qint64 longest = 0;
            int click = 0;
            for (auto _ : state) {
                // Down the visible rows, on the Valid box then the Invalid box of each.
                const int row = (click / 2) % 12;
                const QModelIndex cell = table->model()->index(row, 2 + click % 2);
                ++click;
                QElapsedTimer timer;
                timer.start();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
                QApplication::processEvents();
                longest = std::max(longest, timer.elapsed());
            }
            const std::size_t sentences = window->dataSet()->experiment().auditTrail().size() - trailBefore;
            if (sentences != static_cast<std::size_t>(click))
                state.SkipWithError("a click was not applied");
            state.SetItemsProcessed(click);
            state.counters["longest_click_ms"] = static_cast<double>(longest);
        }
        window->dataSet()->setModified(false);
    }
    QApplication::processEvents();
    LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_ValidityClicksOnTheResultTableOf96x20000x6)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

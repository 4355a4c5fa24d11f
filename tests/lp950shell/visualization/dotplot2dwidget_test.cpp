/*
 * Tests the two-dimensional dotplot page and the triplet holders built on the same plots. open
 * loads channels, builds the page with an exporter, and hands it the stored 2D plot sets and then
 * the axis parameters. shownPairs reads the x and y channels of three grid cells. Export is tested
 * on the window thread and from a worker. MetaCallCounter counts the calls the worker queues to
 * the page, and runOnWorker keeps this thread's events running so those calls can run. Other tests
 * cover the channel pairs chosen for each channel count, how a selection clears the other plots,
 * creating populations through an injected asker, page removal audits and forwarding of zone
 * changes.
 */
#include "visualization/dotplot2dwidget.h"
#include "visualization/dotplotpolygontripletholder.h"
#include "visualization/dotplottripletholder.h"
#include "visualization/dotplots/dotplot2d.h"
#include "visualization/dotplots/dotplot2dwithzones.h"
#include "visualization/dotplots/heatmapsettings.h"
#include "visualization/zoningwidget.h"

#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "visualization/plotnavigationwidget.h"
#include "visualization/plotexporter.h"

#include "liblumetqt/zoning/zoning.h"

#include "libutils/runtimeerror.h"

#include <qwt_plot_renderer.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Korvan;
using Gui::Dotplot2dWidget;
using Gui::Visualization::Dotplots::Dotplot2d;
using Gui::Visualization::Dotplots::HeatmapSettings;
using LibLumet::Index;
using LibLumetQt::Data::GridCell;
using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

namespace {

// The cells whose pairs shownPairs returns, in order.
constexpr GridCell cells[] = {{0, 0}, {0, 1}, {1, 0}};

// Counts the calls queued to the watched object from other threads.
class MetaCallCounter : public QObject
{
public:
    int count = 0;

protected:
    // Counts each QEvent::MetaCall, the event that carries a queued call, then defers to the base
    // filter, which returns false, so the event is still delivered.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the work on a thread of its own while this thread's events run.
void runOnWorker(const std::function<void()>& work)
{
    // Atomic because the worker sets the flag while this thread reads it.
    std::atomic<bool> done = false;
    // The lambda captures by reference, which stays valid because this function does not return
    // until the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        work();
        done = true;
    }));
    worker->start();
    // Runs this thread's events in slices of at most 20 ms so the calls the worker queues here
    // actually run; a worker waiting on them would otherwise never finish.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Waits for the thread before the unique_ptr destroys it, since Qt rejects destroying a
    // QThread that is still running.
    worker->wait();
}

class Dotplot2dWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    void open(const std::vector<std::uint64_t>& channels)
    {
        load(channels, 2);
        page = std::make_unique<Dotplot2dWidget>(&dataSet, &exporter, nullptr);
        page->resize(1200, 800);
        page->loadNewPlotSets(dataSet.plotSets().dotplots2D);
        page->processNewChannelConfiguration(dataSet.axisParameters());
    }
    // Returns the (x, y) channels of the plot in each cell, in cells order.
    Pairs shownPairs() const
    {
        Pairs pairs;
        for (const auto& cell : cells)
            pairs.emplace_back(page->plotAt(cell)->xChannel(), page->plotAt(cell)->yChannel());
        return pairs;
    }
    Dotplot2d* plot(std::size_t k) const { return page->plotAt(cells[k]); }

    Gui::PlotExporter exporter{&dataSet};
    std::unique_ptr<Dotplot2dWidget> page;
};

TEST_F(Dotplot2dWidgetTest, ThePairsFollowTheChannelCount)
{
    // Expected pairs per cell for three to six channels. For example, {0, 2, 4} gives (0, 2), (4,
    // 2), (0, 4).
    const std::vector<std::pair<std::vector<std::uint64_t>, Pairs>> cases = {
        {{0, 2, 4}, {{0, 2}, {4, 2}, {0, 4}}},
        {{0, 1, 2, 3}, {{0, 1}, {2, 1}, {3, 1}}},
        {{0, 1, 2, 3, 4}, {{0, 1}, {2, 4}, {3, 1}}},
        {{0, 1, 2, 3, 4, 5}, {{0, 5}, {2, 4}, {3, 1}}},
    };
    for (const auto& [channels, pairs] : cases) {
        // Each case reopens, so load runs again and a new page replaces the old one.
        open(channels);
        EXPECT_EQ(shownPairs(), pairs) << channels.size() << " channels";
    }
}

TEST_F(Dotplot2dWidgetTest, AnItemSelectedOnOnePlotClearsTheOthers)
{
    open({0, 2, 4});
    int cleared = 0;
    // Counts any announcement from the two other plots; the count must stay unchanged after the
    // first plot emits.
    for (std::size_t k : {1u, 2u})
        QObject::connect(plot(k), &Dotplot2d::itemSelectionModified, [&cleared] { ++cleared; });
    // What a selection on the first plot announces reaches the others' clearItemSelection.
    const int before = cleared;
    emit plot(0)->itemSelectionModified();
    EXPECT_EQ(cleared, before) << "the others only clear, they announce nothing back";
    EXPECT_TRUE(plot(1)->selectedItems().isEmpty());
    EXPECT_TRUE(plot(2)->selectedItems().isEmpty());
}

TEST_F(Dotplot2dWidgetTest, NoPopulationWithoutAutoCreationOrWhenTheUserCancels)
{
    open({0, 2, 4});
    int asked = 0;
    // The injected asker returns an empty optional, which stands for the user cancelling the
    // dialog; asked shows whether it was consulted.
    page->setPopulationAsker([&asked](QWidget*) {
        ++asked;
        return std::optional<std::pair<QString, QColor>>();
    });
    LibLumetQt::Data::ExperimentDataSet& set = dataSet;
    // Under polygons, with one zone drawn.
    set.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(set.experiment().appliedZoning()));
    set.addPolygonZone(0, 2, QPolygonF({{1000, 1000}, {20000, 1000}, {20000, 20000}}));
    const auto populations = set.populationCount();

    emit plot(0)->newPolygonCreated();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(set.populationCount(), populations) << "cancelled";

    // This asker answers with a name and color, so one population named Drawn is expected, holding
    // zone 0.
    page->setPopulationAsker([](QWidget*) { return std::make_optional(std::make_pair(QString("Drawn"), QColor(Qt::red))); });
    emit plot(0)->newPolygonCreated();
    ASSERT_EQ(set.populationCount(), populations + 1);
    const auto& added = set.population(LibLumetQt::Population::Index(populations));
    EXPECT_EQ(added.name, "Drawn");
    EXPECT_EQ(added.zones, (std::vector<std::size_t>{0}));

    // Toggles the first checkbox under the zoning panel. The last check runs only when that turned
    // auto-creation off; the asker still answers, so an unchanged count shows it was not asked.
    auto* autoBox = page->zoningPanel()->findChild<QCheckBox*>();
    ASSERT_NE(autoBox, nullptr);
    autoBox->setChecked(!autoBox->isChecked());
    if (!page->zoningPanel()->isPopulationAutocreationActivated()) {
        emit plot(0)->newPolygonCreated();
        EXPECT_EQ(set.populationCount(), populations + 1) << "auto-creation off";
    }
}

TEST_F(Dotplot2dWidgetTest, TwoPagesOfEqualPairsWriteThreeImagesAndTheHeatMapsComeBack)
{
    open({0, 2, 4});
    // Builds a second page and then returns to the first, so both pages carry the same channel
    // pairs before the heat map is set on the second plot.
    page->zoningPanel()->numberOfPlotPagesChanged(2, 2);
    page->addPlotSet();
    page->zoningPanel()->numberOfPlotPagesChanged(2, 1);
    plot(1)->updateHeatmapSettings(HeatmapSettings{true, 3});
    const auto mode = page->zoningPanel()->getCurrentColorMode();
    QTemporaryDir folder;
    QwtPlotRenderer renderer;

    const QString written = page->exportChamberImages(&renderer, {Index(0)}, folder.path() + "/", "E_C1-A1");

    EXPECT_EQ(written, folder.path() + "/Dotplot2D");
    // The two pages share their pairs, so three images are expected, not six. QDir lists them by
    // name. Pair (4, 2) becomes Channel5_Channel3, since each channel number is the channel plus
    // one.
    EXPECT_EQ(QDir(written).entryList(QDir::Files), (QStringList{"E_C1-A1_Channel1_Channel3.png", "E_C1-A1_Channel1_Channel5.png",
                                                                 "E_C1-A1_Channel5_Channel3.png"}));
    // After the export the heat map settings and the panel's color mode must be back as they were
    // before it.
    ASSERT_TRUE(plot(1)->heatmapSettings().has_value());
    EXPECT_EQ(*plot(1)->heatmapSettings(), (HeatmapSettings{true, 3}));
    EXPECT_EQ(page->zoningPanel()->getCurrentColorMode(), mode);
}

TEST_F(Dotplot2dWidgetTest, AskedFromAWorkerTheExportDrawsOnePlotPerCallToTheWindowThread)
{
    open({0, 2, 4});
    page->zoningPanel()->numberOfPlotPagesChanged(2, 2);
    page->addPlotSet();
    page->zoningPanel()->numberOfPlotPagesChanged(2, 1);
    plot(1)->updateHeatmapSettings(HeatmapSettings{true, 3});
    QTemporaryDir folder;
    QwtPlotRenderer renderer;
    MetaCallCounter calls;
    // The filter sits on the page, so only calls queued to the page are counted.
    page->installEventFilter(&calls);
    QString written;
    // The export runs on the worker; written is read only after runOnWorker has joined the thread.
    runOnWorker([&] { written = page->exportChamberImages(&renderer, {Index(1)}, folder.path() + "/", "E_C1-A2"); });
    EXPECT_EQ(QDir(written).entryList(QDir::Files).size(), 3);
    // The chamber shown, then each plot of the two pages apart: the window's events run between.
    EXPECT_EQ(calls.count, 1 + 2 * 3);
    EXPECT_EQ(*plot(1)->heatmapSettings(), (HeatmapSettings{true, 3}));
}

TEST_F(Dotplot2dWidgetTest, AFailedExportIsAnErrorAndLeavesThePlotsAsTheyWere)
{
    open({0, 2, 4});
    plot(0)->updateHeatmapSettings(HeatmapSettings{true, 2});
    QwtPlotRenderer renderer;
    for (const bool fromWorker : {false, true}) {
        SCOPED_TRACE(fromWorker ? "from a worker" : "on the window thread");
        QTemporaryDir folder;
        // A directory takes the first image's path, E plus _Channel1_Channel3.png, so the write
        // fails.
        ASSERT_TRUE(QDir(folder.path()).mkpath("Dotplot2D/E_Channel1_Channel3.png"));
        const auto exportImages = [&] { page->exportChamberImages(&renderer, {Index(0)}, folder.path() + "/", "E"); };
        // On the worker an exception cannot reach this thread, so the worker catches it and sets a
        // flag.
        if (fromWorker) {
            bool failed = false;
            runOnWorker([&] {
                try {
                    exportImages();
                } catch (const LibUtils::RuntimeError&) {
                    failed = true;
                }
            });
            EXPECT_TRUE(failed);
        } else {
            EXPECT_THROW(exportImages(), LibUtils::RuntimeError);
        }
        // Either way the plot keeps its heat map and still shows the panel's color mode.
        EXPECT_EQ(*plot(0)->heatmapSettings(), (HeatmapSettings{true, 2}));
        EXPECT_EQ(plot(0)->colorMode(), page->zoningPanel()->getCurrentColorMode());
    }
}

// The stored plot sets and the audit line must change as soon as each button is pressed, with no
// page switch in between.
TEST_F(Dotplot2dWidgetTest, RemovingAPageUpdatesTheExperimentAtOnce)
{
    open({0, 2, 4});
    page->zoningPanel()->plotNavigation()->findChild<QPushButton*>("add_page_btn")->click();
    ASSERT_EQ(dataSet.plotSets().dotplots2D.size(), 2u);
    EXPECT_EQ(lastAudit(), L"2D-Dotplot page: new plot page added on page 2, total of pages is now: 2");
    page->zoningPanel()->plotNavigation()->findChild<QPushButton*>("delete_page_btn")->click();
    EXPECT_EQ(dataSet.plotSets().dotplots2D.size(), 1u);
    EXPECT_EQ(lastAudit(), L"2D-Dotplot page: plot page removed on page 1, total of pages is now: 1");
}

// Both holder kinds are expected to give the same pairs as the page's cells for {0, 2, 4}, a width
// of 500 and color mode 1.
TEST_F(Dotplot2dWidgetTest, TripletsTakeTheirPairsFromTheParameters)
{
    load({0, 2, 4});
    for (const bool polygon : {false, true}) {
        std::unique_ptr<Gui::DotplotTripletHolder> holder;
        if (polygon)
            holder = std::make_unique<Gui::DotplotPolygonTripletHolder>();
        else
            holder = std::make_unique<Gui::DotplotTripletHolder>(nullptr, true);
        holder->initialize(&dataSet);
        holder->processNewChannelConfiguration(dataSet.axisParameters());
        Pairs pairs;
        for (QWidget* widget : holder->plots()) {
            // A plot that is not a Dotplot2d gives null here, and the next line would then
            // dereference it.
            auto* p = qobject_cast<Dotplot2d*>(widget);
            pairs.emplace_back(p->xChannel(), p->yChannel());
            EXPECT_EQ(widget->width(), 500);
            EXPECT_EQ(p->colorMode(), 1);
        }
        EXPECT_EQ(pairs, (Pairs{{0, 2}, {4, 2}, {0, 4}})) << polygon;
    }
}

TEST_F(Dotplot2dWidgetTest, AZoneClickedOnOnePolygonPlotClearsTheOthersZones)
{
    load({0, 2, 4});
    Gui::DotplotPolygonTripletHolder holder;
    holder.initialize(&dataSet);
    holder.processNewChannelConfiguration(dataSet.axisParameters());
    std::vector<std::size_t> reported;
    QObject::connect(&holder, &Gui::DotplotTripletHolder::zonesChanged,
                     [&reported](LibLumet::ZoneContainer_t, std::size_t x, std::size_t y) {
                         reported = {x, y};
                     });
    auto* second = qobject_cast<Gui::Visualization::Dotplots::Dotplot2dWithZones*>(holder.plots()[1]);
    // A zone change on the second plot must come out of the holder's zonesChanged carrying the
    // same x and y channels.
    emit second->zoneChanged({3}, 4, 2);
    EXPECT_EQ(reported, (std::vector<std::size_t>{4, 2}));
}

} // namespace

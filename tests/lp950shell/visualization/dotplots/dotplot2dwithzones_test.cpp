/*
 * Tests Dotplot2dWithZones, which outlines each threshold zone of a channel pair and reports
 * clicked zones through zoneChanged. It also tests Dotplot2dWithZonesAndPolygon, which swaps the
 * zone items for a single user polygon. SetUp loads every pattern in both chambers; each test then
 * shows a plot and checks the zone items, the selection, the emitted signals and the deferred
 * deletion of replaced polygons.
 */
#include "lp950shell/visualization/dotplots/dotplot2dfixture.h"

#include "visualization/dotplots/dotplot2dwithzones.h"
#include "visualization/dotplots/dotplot2dwithzonesandpolygon.h"
#include "visualization/dotplots/polygoncreator2d.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotitempolygon.h"
#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotitemzone.h"

#include <qwt_plot_canvas.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QReadLocker>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Zones = LibLumet::ZoneContainer_t;

class ZonePlotsTest : public Testing::Dotplot2dFixture
{
protected:
    void SetUp() override { load(allPatterns()); }

    // Every zoneChanged of the plot, with its channels.
    struct Reports
    {
        std::vector<Zones> zones;
        std::vector<std::pair<std::size_t, std::size_t>> channels;
    };
    static void record(Dotplot2dWithZones& plot, Reports& reports)
    {
        // Appends each emission's zone list and channel pair; reports is held by reference.
        QObject::connect(&plot, &Dotplot2dWithZones::zoneChanged, &plot, [&reports](Zones zones, std::size_t x, std::size_t y) {
            reports.zones.push_back(std::move(zones));
            reports.channels.emplace_back(x, y);
        });
    }
    // Runs the deletions queued with deleteLater, so a QPointer to a replaced polygon reads null.
    static void sendDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(ZonePlotsTest, EveryZoneOfThreeChannelThresholdsIsOutlinedOnEachPair)
{
    for (const auto& [x, y] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 2}, {0, 4}, {4, 2}}) {
        auto plot = show<Dotplot2dWithZones>(x, y);
        // Three thresholded channels give 2^3 = 8 zones, all outlined on every pair.
        EXPECT_EQ(plot->zoneItems().size(), 8u);
        EXPECT_EQ(plot->polygonCreator(), nullptr);
        // Zone plots lock their lines and have no polygon creator.
        EXPECT_TRUE(plot->xThresholdItem()->isLocked());
    }
}

TEST_F(ZonePlotsTest, AClickReportsTheSelectedZonesAscendingAndDisplayOfTheSameListIsSilent)
{
    auto plot = show<Dotplot2dWithZones>(0, 2);
    Reports reports;
    record(*plot, reports);
    // Bright in channels 0 and 2: zones 3 and 7 share that rectangle of the pair.
    press(*plot, canvasPoint(*plot, 5000, 5000), Qt::LeftButton, Qt::NoModifier);
    ASSERT_FALSE(reports.zones.empty());
    EXPECT_EQ(reports.zones.back(), (Zones{3, 7}));
    EXPECT_EQ(reports.channels.back(), (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(plot->selectedZones(), (Zones{3, 7}));

    const auto count = reports.zones.size();
    // The same zones in another order, then again as they are: display never emits zoneChanged in
    // these calls.
    plot->display({7, 3});
    plot->display({3, 7});
    EXPECT_EQ(reports.zones.size(), count);
    EXPECT_EQ(plot->selectedZones(), (Zones{3, 7}));

    // Repeated indices select each zone once; unknown ones are ignored.
    plot->display({1, 1, 5, 42});
    // {1, 1, 5, 42} selects {1, 5}: the duplicate is dropped and 42 is beyond the eight zones.
    EXPECT_EQ(plot->selectedZones(), (Zones{1, 5}));
    EXPECT_EQ(reports.zones.size(), count);
}

TEST_F(ZonePlotsTest, ARedrawKeepingTheZoneCountKeepsTheSelection)
{
    auto plot = show<Dotplot2dWithZones>(0, 2);
    plot->display({2, 6});
    plot->setSelection({Index(1)}, {});
    // The redraw for chamber 1 rebuilds eight items again, so the selection {2, 6} survives.
    plot->redraw();
    EXPECT_EQ(plot->zoneItems().size(), 8u);
    EXPECT_EQ(plot->selectedZones(), (Zones{2, 6}));
}

TEST_F(ZonePlotsTest, AWriterWaitingDuringARebuildLeavesNoZonesAndBlocksNothing)
{
    auto plot = show<Dotplot2dWithZones>(0, 2);
    ASSERT_EQ(plot->zoneItems().size(), 8u);
    auto& lock = dataSet->lock();
    std::thread writer;
    {
        // As a redraw does: the GUI thread holds the read lock while the zones are rebuilt.
        QReadLocker reading(&lock);
        // The writer blocks on the read lock held here.
        writer = std::thread([&lock] {
            lock.lockForWrite();
            lock.unlock();
        });
        // Until the writer waits, a second reader still gets in.
        for (int attempt = 0; attempt < 500; ++attempt) {
            // Polls every 2 ms, up to 500 times, until a second read fails, the sign that the
            // writer is queued.
            if (!lock.tryLockForRead())
                break;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Rebuilding while a writer waits is expected to return with no zone items rather than
        // wait for the lock.
        plot->rebuildZoneItems();
        EXPECT_TRUE(plot->zoneItems().empty());
    }
    writer.join();
    // Once the writer is done, a rebuild brings all eight back.
    plot->rebuildZoneItems();
    EXPECT_EQ(plot->zoneItems().size(), 8u);
}

TEST_F(ZonePlotsTest, ASecondPolygonReplacesTheFirstWithoutRemovalAndARightClickOutsideBringsTheZonesBack)
{
    auto plot = show<Dotplot2dWithZonesAndPolygon>(0, 2);
    QSignalSpy created(plot.get(), &Dotplot2dWithZonesAndPolygon::polygonCreated);
    QSignalSpy removed(plot.get(), &Dotplot2dWithZonesAndPolygon::polygonRemoved);
    QSignalSpy without(plot.get(), &Dotplot2dWithZonesAndPolygon::rightClickWithoutPolygon);
    std::vector<LibLumetQt::PopulationSelection> selections;
    QObject::connect(plot.get(), &Dotplot2dWithZonesAndPolygon::updatePolygonVertices, plot.get(),
            [&selections](const LibLumetQt::PopulationSelection& selection) { selections.push_back(selection); });

    // Shift+right makes a four-vertex polygon that replaces the zone items and is sent as a
    // polygon selection, not a zone list.
    press(*plot, canvasPoint(*plot, 3000, 3000), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_NE(plot->userPolygon(), nullptr);
    QPointer<const ZoningEditor::PlotItemPolygon> first(plot->userPolygon());
    EXPECT_TRUE(plot->zoneItems().empty());
    EXPECT_TRUE(plot->zoneItemsDisabled());
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_FALSE(selections[0].isZoneList());
    EXPECT_EQ(selections[0].polygon().size(), 4);
    EXPECT_EQ(selections[0].xChannel(), 0u);
    EXPECT_EQ(selections[0].yChannel(), 2u);

    // Drawn with the gesture: three vertices.
    const std::vector<QPoint> presses{canvasPoint(*plot, 10000, 10000), canvasPoint(*plot, 15000, 10000),
                                      canvasPoint(*plot, 15000, 15000)};
    press(*plot, presses[0], Qt::RightButton, Qt::ControlModifier);
    press(*plot, presses[1], Qt::RightButton, Qt::ControlModifier);
    // The plain press closes a three-vertex polygon, which replaces the first one without emitting
    // polygonRemoved.
    press(*plot, presses[2], Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(created.count(), 2);
    EXPECT_EQ(removed.count(), 0);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1].polygon().size(), 3);
    sendDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // Inside the polygon: it stays.
    const auto inside = (presses[0] + presses[1] + presses[2]) / 3;
    // A right press inside keeps the polygon and still emits rightClickWithoutPolygon.
    press(*plot, inside, Qt::RightButton, Qt::NoModifier);
    EXPECT_NE(plot->userPolygon(), nullptr);
    EXPECT_EQ(without.count(), 1);

    QPointer<const ZoningEditor::PlotItemPolygon> second(plot->userPolygon());
    // A right press outside removes the polygon and restores the eight zone items.
    press(*plot, canvasPoint(*plot, 1000, 1000), Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(plot->userPolygon(), nullptr);
    EXPECT_FALSE(plot->zoneItemsDisabled());
    EXPECT_EQ(plot->zoneItems().size(), 8u);
    sendDeferredDeletes();
    EXPECT_TRUE(second.isNull());

    // With no polygon left, a right press only emits rightClickWithoutPolygon.
    press(*plot, canvasPoint(*plot, 1000, 1000), Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(without.count(), 2);
}

TEST_F(ZonePlotsTest, UnselectingRemovesThePolygonAndCancellingDropsADrawing)
{
    auto plot = show<Dotplot2dWithZonesAndPolygon>(0, 2);
    press(*plot, canvasPoint(*plot, 3000, 3000), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_NE(plot->userPolygon(), nullptr);
    // Unselecting drops the user polygon and brings the zone items back.
    plot->unselectZones();
    EXPECT_EQ(plot->userPolygon(), nullptr);
    EXPECT_EQ(plot->zoneItems().size(), 8u);

    press(*plot, canvasPoint(*plot, 3000, 3000), Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(plot->polygonCreator()->isCreatingPolygon());
    // Cancels the drawing started by the Ctrl+right press.
    plot->cancelPolygonCreation();
    EXPECT_FALSE(plot->polygonCreator()->isCreatingPolygon());
    plot->cancelPolygonCreation(); // idle: nothing to cancel
    EXPECT_EQ(plot->userPolygon(), nullptr);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

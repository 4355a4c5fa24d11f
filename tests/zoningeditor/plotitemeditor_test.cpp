/*
 * Drives PlotItemEditor, thresholds and zones on a real plot through synthetic mouse events,
 * checking hover, press, drag, selection, locking and reference lines. Each test gets a fresh plot
 * with an editor made on it. Items are created with new on that plot and never deleted by the
 * tests; one test expects them all to go when the plot does. Positions are given in plot units and
 * turned into canvas pixels with at, so the pixel offsets used here depend on the current axis
 * scales. The contract tests at the end expect a null plot, or selecting a zone twice, to stop the
 * program.
 */
#include "zoningeditor/plotfixture.h"
#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotitemzone.h"

#include <QApplication>
#include <QSignalSpy>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <gtest/gtest.h>

namespace Korvan::ZoningEditor {
namespace {

using namespace Korvan::ZoningEditor::Test;

class PlotItemEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plot = makePlot();
        // The editor is made from the plot only after the plot exists, and the fixture never
        // deletes it.
        editor = new PlotItemEditor(plot.get());
    }

    PlotItemThreshold* verticalThreshold(double value, bool locked = false)
    {
        // A vertical threshold is a blue line at an x value; passing true for locked turns off all
        // interaction with it.
        return new PlotItemThreshold(plot.get(), value, Qt::blue, Qt::Vertical, locked);
    }
    PlotItemZone* square(double from, double to)
    {
        // The corners run (from,from), (to,from), (to,to), (from,to) in plot units, so
        // square(20000, 40000) spans 20000 to 40000 on both axes.
        return new PlotItemZone(plot.get(), {{from, from}, {to, from}, {to, to}, {from, to}}, Qt::green);
    }
    QPoint at(double x, double y) const { return toCanvas(*plot, {x, y}); }

    std::unique_ptr<QwtPlot> plot;
    PlotItemEditor* editor = nullptr;
};

TEST_F(PlotItemEditorTest, HoveringNearAThresholdHighlightsItAndShowsTheMoveCursor)
{
    PlotItemThreshold* threshold = verticalThreshold(1000);
    // The y value only picks a point along the line; 30000 lies well inside the 0-65535 range.
    const QPoint line = at(1000, 30000);

    // Eight pixels off the line counts as near and thirty does not, so the hover tolerance lies
    // somewhere between the two.
    move(*plot, line + QPoint(8, 0));
    EXPECT_EQ(plot->canvas()->cursor().shape(), Qt::SizeAllCursor);
    // Hovering widens the pen from 1 to 3 and changes the canvas cursor from a cross to the move
    // cursor.
    EXPECT_DOUBLE_EQ(threshold->pen().widthF(), 3.0);
    EXPECT_TRUE(threshold->isHovered());

    move(*plot, line + QPoint(30, 0));
    EXPECT_EQ(plot->canvas()->cursor().shape(), Qt::CrossCursor);
    EXPECT_DOUBLE_EQ(threshold->pen().widthF(), 1.0);
    EXPECT_FALSE(threshold->isHovered());
}

TEST_F(PlotItemEditorTest, DraggingAThresholdMovesItByThePlotDeltaAndLeavesAReferenceLine)
{
    PlotItemThreshold* threshold = verticalThreshold(1000);
    QSignalSpy started(editor, &PlotItemEditor::startItemMoving);
    QSignalSpy ended(editor, &PlotItemEditor::endItemMoving);
    const QPoint from = at(1000, 30000);
    const QPoint to = at(2000, 30000);

    // The press alone makes the threshold Pressed; the small move and then the larger one turn it
    // into a drag.
    press(*plot, from);
    EXPECT_EQ(threshold->state(), Pressed);
    move(*plot, from + QPoint(2, 0), Qt::LeftButton);
    move(*plot, to, Qt::LeftButton);
    release(*plot, to);

    // The new value is the old one plus the plot distance between the pressed and released pixels,
    // not exactly 2000. A pixel covers well over a hundred plot units here, hence the tolerance of
    // 300.
    EXPECT_DOUBLE_EQ(threshold->value(), 1000 + toPlot(*plot, to).x() - toPlot(*plot, from).x());
    EXPECT_NEAR(threshold->value(), 2000, 300);
    EXPECT_EQ(threshold->state(), Selected);
    // After the move, a dashed reference line stays at the old value 1000, and the reference value
    // records it.
    ASSERT_NE(threshold->referenceLine(), nullptr);
    EXPECT_EQ(threshold->referenceLine()->pen().style(), Qt::DashLine);
    EXPECT_DOUBLE_EQ(threshold->referenceLine()->boundingRect().left(), 1000);
    EXPECT_DOUBLE_EQ(threshold->referenceValue(), 1000);
    // The start and end signals each fire once per drag rather than once per move, and each
    // carries the list of moved items.
    ASSERT_EQ(started.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    using Items = QList<PlotItemAbstract*>;
    // The items travel in the signal arguments as a QVariant holding a QList of item pointers.
    EXPECT_EQ(started.at(0).at(0).value<Items>(), Items{threshold});
    EXPECT_EQ(ended.at(0).at(0).value<Items>(), Items{threshold});
}

TEST_F(PlotItemEditorTest, ALockedThresholdIsNeverHitNorHighlightedNorMoved)
{
    PlotItemThreshold* threshold = verticalThreshold(1000, true);
    const QPoint line = at(1000, 30000);
    // A locked threshold fails its hit test even exactly on the line, so hovering, pressing and
    // dragging all pass it by.
    EXPECT_FALSE(threshold->hitTest(line));
    move(*plot, line);
    EXPECT_DOUBLE_EQ(threshold->pen().widthF(), 1.0);
    press(*plot, line);
    move(*plot, line + QPoint(20, 0), Qt::LeftButton);
    release(*plot, line + QPoint(20, 0));
    EXPECT_EQ(threshold->state(), Idle);
    EXPECT_DOUBLE_EQ(threshold->value(), 1000);
    // Even asked directly, it refuses to be selected or moved.
    threshold->highlight(line);
    EXPECT_DOUBLE_EQ(threshold->pen().widthF(), 1.0);
    EXPECT_FALSE(threshold->processEvent(Selected, line, Qt::LeftButton));
}

TEST_F(PlotItemEditorTest, ARightPressLeavesThresholdsAndZonesAsTheyWere)
{
    PlotItemThreshold* threshold = verticalThreshold(30000);
    PlotItemZone* zone = square(20000, 40000);
    // The point lies on the threshold and inside the zone, so both could answer a press there.
    const QPoint p = at(30000, 30000);
    ASSERT_TRUE(threshold->hitTest(p));
    ASSERT_TRUE(zone->hitTest(p));
    // The right button leaves both items Idle, on press and on release alike.
    press(*plot, p, Qt::RightButton);
    EXPECT_EQ(threshold->state(), Idle);
    EXPECT_EQ(zone->state(), Idle);
    release(*plot, p, Qt::RightButton);
    EXPECT_EQ(threshold->state(), Idle);
    EXPECT_EQ(zone->state(), Idle);
}

TEST_F(PlotItemEditorTest, ClicksToggleAZoneAndEmitOnceWhileSelectAndUnselectStaySilent)
{
    PlotItemZone* zone = square(20000, 40000);
    QSignalSpy checked(zone, &PlotItemZone::checkStateModified);
    const QPoint inside = at(30000, 30000);

    // The zone becomes Pressed on press and turns Selected only on release, which is when
    // checkStateModified fires.
    press(*plot, inside);
    EXPECT_EQ(zone->state(), Pressed);
    EXPECT_EQ(checked.count(), 0);
    release(*plot, inside);
    EXPECT_EQ(zone->state(), Selected);
    EXPECT_EQ(checked.count(), 1);
    // A selected zone is filled with this orange colour.
    EXPECT_EQ(zone->brush().color(), QColor("#f78c3e"));

    // A second click unselects the zone and emits again, so each completed click toggles the zone
    // and emits exactly once.
    click(*plot, inside);
    EXPECT_EQ(zone->state(), Idle);
    EXPECT_EQ(checked.count(), 2);

    // select and unselect change the state without emitting, and each returns whether it changed
    // anything; unselecting an Idle zone returns false.
    EXPECT_TRUE(zone->select());
    EXPECT_EQ(zone->state(), Selected);
    EXPECT_TRUE(zone->unselect());
    EXPECT_EQ(zone->state(), Idle);
    EXPECT_FALSE(zone->unselect());
    EXPECT_EQ(checked.count(), 2);
}

TEST_F(PlotItemEditorTest, AZoneIsHitWithinTenPixelsOfItsOutline)
{
    PlotItemZone* zone = square(20000, 40000);
    const QPoint corner = at(40000, 40000);
    // (6,-6) is about 8.5 pixels from the corner, inside the ten-pixel band; 14 pixels to the
    // right is outside it, and a point far from the zone is never a hit.
    EXPECT_TRUE(zone->hitTest(corner + QPoint(6, -6)));
    EXPECT_FALSE(zone->hitTest(corner + QPoint(14, 0)));
    EXPECT_FALSE(zone->hitTest(at(60000, 60000)));
}

TEST_F(PlotItemEditorTest, APlainClickKeepsOnlyTheClickedThresholdAndACtrlClickKeepsBoth)
{
    PlotItemThreshold* first = verticalThreshold(10000);
    PlotItemThreshold* second = verticalThreshold(50000);
    const QPoint onFirst = at(10000, 30000);
    // Runs once without Ctrl and once with it. Both thresholds are selected directly first, so
    // each round starts from the same two-item selection.
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control ? "Ctrl" : "plain");
        // processEvent with Selected and an empty position selects the item without any mouse
        // event.
        first->processEvent(Selected, {}, Qt::LeftButton);
        second->processEvent(Selected, {}, Qt::LeftButton);
        // A plain click on the first threshold drops the second from the selection; with Ctrl, the
        // second stays selected.
        click(*plot, onFirst, Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(first->state(), Selected);
        EXPECT_EQ(second->state(), control ? Selected : Idle);
        EXPECT_EQ(editor->selectedItems().size(), control ? 2 : 1);
        editor->clearSelection();
        EXPECT_TRUE(editor->selectedItems().isEmpty());
    }
}

TEST_F(PlotItemEditorTest, DraggingASelectedThresholdDragsTheWholeSelection)
{
    PlotItemThreshold* first = verticalThreshold(10000);
    PlotItemThreshold* second = verticalThreshold(50000);
    first->processEvent(Selected, {}, Qt::LeftButton);
    second->processEvent(Selected, {}, Qt::LeftButton);
    QSignalSpy started(editor, &PlotItemEditor::startItemMoving);
    QSignalSpy ended(editor, &PlotItemEditor::endItemMoving);
    const QPoint from = at(10000, 30000);
    // The drag goes forty pixels right and then five more, so it spans two moves.
    const QPoint to = from + QPoint(40, 0);

    press(*plot, from);
    move(*plot, to, Qt::LeftButton);
    move(*plot, to + QPoint(5, 0), Qt::LeftButton);
    release(*plot, to + QPoint(5, 0));

    // Both thresholds shift by the same plot delta, measured from the press pixel to the release
    // pixel, and both stay selected.
    const double delta = toPlot(*plot, to + QPoint(5, 0)).x() - toPlot(*plot, from).x();
    EXPECT_DOUBLE_EQ(first->value(), 10000 + delta);
    EXPECT_DOUBLE_EQ(second->value(), 50000 + delta);
    EXPECT_EQ(first->state(), Selected);
    EXPECT_EQ(second->state(), Selected);
    EXPECT_EQ(started.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    // A single start signal and a single end signal cover the whole group, and the end signal
    // carries both items.
    EXPECT_EQ(ended.at(0).at(0).value<QList<PlotItemAbstract*>>().size(), 2);
}

TEST_F(PlotItemEditorTest, AReleaseOnEmptyCanvasClearsTheSelection)
{
    PlotItemThreshold* threshold = verticalThreshold(10000);
    PlotItemZone* zone = square(20000, 30000);
    threshold->processEvent(Selected, {}, Qt::LeftButton);
    zone->select();
    // A right click on empty canvas changes nothing; a left click there clears both selected
    // items.
    click(*plot, at(60000, 60000), Qt::RightButton);
    EXPECT_EQ(threshold->state(), Selected);
    EXPECT_EQ(zone->state(), Selected);
    click(*plot, at(60000, 60000));
    EXPECT_EQ(threshold->state(), Idle);
    EXPECT_EQ(zone->state(), Idle);
}

TEST_F(PlotItemEditorTest, LeavingThePlotRemovesHighlightsAndClearHoverRestoresTheCursor)
{
    PlotItemThreshold* threshold = verticalThreshold(1000);
    move(*plot, at(1000, 30000));
    ASSERT_TRUE(threshold->isHovered());
    // A Leave event on the plot widget removes the highlight but keeps the move cursor; only
    // clearHover puts the cross back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot.get(), &leave);
    EXPECT_FALSE(threshold->isHovered());
    EXPECT_DOUBLE_EQ(threshold->pen().widthF(), 1.0);
    EXPECT_EQ(plot->canvas()->cursor().shape(), Qt::SizeAllCursor);
    editor->clearHover();
    EXPECT_EQ(plot->canvas()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(PlotItemEditorTest, FarOutHoverAndDragStillWork)
{
    // Ten pixels now span far more than 32,768 plot units.
    plot->setAxisScale(QwtPlot::xBottom, -2.0e9, 2.0e9);
    plot->setAxisScale(QwtPlot::yLeft, -2.0e9, 2.0e9);
    plot->replot();
    PlotItemThreshold* threshold = verticalThreshold(1000);
    PlotItemZone* zone = square(-1.0e9, 1.0e9);
    // The line spans only +-65536 along y, a fraction of a pixel here.
    const QPoint line = at(1000, 0);
    // Three pixels off still counts as hovering while the axes span four billion units, so the hit
    // distance is measured in pixels, not plot units.
    move(*plot, line + QPoint(3, 0));
    EXPECT_TRUE(threshold->isHovered());
    // The zone's edge at x = 1e9 is hit from five pixels out.
    EXPECT_TRUE(zone->hitTest(at(1.0e9, 0) + QPoint(5, 0)));
    press(*plot, line);
    move(*plot, line + QPoint(10, 0), Qt::LeftButton);
    release(*plot, line + QPoint(10, 0));
    // Ten pixels here cover far more than 32,768 plot units, and the threshold still moves by
    // exactly that plot delta.
    EXPECT_DOUBLE_EQ(threshold->value(), 1000 + toPlot(*plot, line + QPoint(10, 0)).x() - toPlot(*plot, line).x());
}

TEST_F(PlotItemEditorTest, SetColorAlwaysLeavesAReferenceLineAtTheReferenceValue)
{
    PlotItemThreshold* threshold = verticalThreshold(1000);
    // A fresh threshold has no reference line; setColor creates one at the reference value, which
    // is 0 until set.
    EXPECT_EQ(threshold->referenceLine(), nullptr);
    threshold->setColor(Qt::red);
    ASSERT_NE(threshold->referenceLine(), nullptr);
    EXPECT_DOUBLE_EQ(threshold->referenceLine()->boundingRect().left(), 0);
    EXPECT_EQ(threshold->referenceLine()->pen().color(), QColor(Qt::red));
    // Setting the reference value moves the existing line, and hiding the threshold hides the line
    // with it.
    threshold->setReferenceValue(500);
    EXPECT_DOUBLE_EQ(threshold->referenceLine()->boundingRect().left(), 500);
    threshold->setVisible(false);
    EXPECT_FALSE(threshold->referenceLine()->isVisible());
}

TEST_F(PlotItemEditorTest, ItemsAndTheirReferenceShapesDieWithThePlot)
{
    PlotItemThreshold* threshold = verticalThreshold(1000);
    threshold->setReferenceValue(10);
    verticalThreshold(2000)->setReferenceValue(20);
    // Destroying the plot must take both thresholds and their reference lines with it without
    // crashing, so reaching SUCCEED is the pass condition.
    plot.reset();
    SUCCEED();
}

TEST(ZoningItemContracts, ANullPlotStopsTheProgram)
{
    // The threadsafe style re-runs the test program for each death test instead of only forking,
    // which suits a process that has already started Qt.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ensureApplication();
    // Each construction with a null plot must end the process; the empty pattern accepts any
    // message.
    EXPECT_DEATH(PlotItemThreshold(nullptr, 1, Qt::red, Qt::Vertical, false), "");
    EXPECT_DEATH(PlotItemZone(nullptr, {{0, 0}}, Qt::red), "");
    EXPECT_DEATH(PlotItemEditor(nullptr), "");
}

TEST(ZoningItemContracts, SelectingASelectedZoneStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto plot = makePlot();
    // The first select on this triangle zone succeeds; a second select on the now Selected zone
    // must stop the program.
    auto* zone = new PlotItemZone(plot.get(), {{0, 0}, {10, 0}, {10, 10}}, Qt::red);
    zone->select();
    EXPECT_DEATH(zone->select(), "");
}

} // namespace
} // namespace Korvan::ZoningEditor

/*
 * Drives Dotplot2d through the fixture. Each test loads a plot data set, shows a plot for one
 * channel pair and a chamber selection, then acts on it in one of two ways: mouse events on the
 * canvas, or emitting itemDoneBeingMoved as the end of a move would. It then checks the temporary
 * zoning, the applied zoning and the audit trail. The threshold lines, zone-class curves, heat
 * map, polygon items and their creator, the dot layer's cached rendering and the vertex text are
 * covered, with and without the right to analyse. Edits are expected in the temporary zoning, and
 * the applied zoning is checked to keep its loaded value.
 */
#include "lp950shell/visualization/dotplots/dotplot2dfixture.h"

#include "visualization/dotplots/dotlayer.h"
#include "visualization/dotplots/heatmap.h"
#include "visualization/dotplots/polygoncreator2d.h"

#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitempolygon.h"
#include "zoningeditor/plotitemthreshold.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Items = QList<ZoningEditor::PlotItemAbstract*>;
namespace Zoning = LibLumetQt::Zoning;
using Fixture = TestSupport::PlotFixture;

// Adds helpers over the fixture for polygon zoning, for reading a temporary threshold and for
// mapping canvas presses to plot points.
class Dotplot2dTest : public Testing::Dotplot2dFixture
{
protected:
    void loadPolygons()
    {
        auto fixture = allPatterns();
        // Same droplets as allPatterns(), but zoned by polygons instead of thresholds, so the
        // plots carry polygon items and hide their threshold lines.
        fixture.zoning = Fixture::Zoning::Polygon;
        load(fixture);
    }
    std::size_t temporaryThreshold(std::uint64_t channel, std::size_t chamber = 0)
    {
        // Reads from the temporary zoning, the one the plot writes to; chamber 0 unless another is
        // given.
        return Zoning::zoningThresholdOfChannel(temporary(), channel, Index(chamber));
    }
    // A QList of the polygon's points, so it compares directly against a polygon item's
    // vertices().
    QList<QPointF> vertices(const QPolygonF& polygon) { return {polygon.begin(), polygon.end()}; }
    // The plot point under a press on the canvas, as the plot maps it.
    static QPointF plotPoint(const Dotplot2d& plot, QPoint onCanvas)
    {
        // The press is in canvas pixels, so it is first mapped into the plot widget's coordinates
        // before mapFromScreen turns it into plot values.
        return plot.mapFromScreen(plot.canvas()->mapTo(&plot, onCanvas));
    }
};

TEST_F(Dotplot2dTest, EachPairShowsItsLinesAtTheTemporaryThresholdsDashedAtTheAppliedOnes)
{
    load(allPatterns());
    // A distinct value per channel, so a line showing another channel's threshold would fail the
    // checks below.
    const std::map<std::uint64_t, std::size_t> values{{0, 1500}, {2, 2500}, {4, 3500}};
    for (const auto& [channel, value] : values)
        Zoning::setZoningThreshold(temporary(), channel, Index(0), value);
    // (4, 2) puts the higher channel on x and (0, 4) uses channel 4 on y, so each channel is
    // checked on either axis.
    for (const auto& [x, y] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 2}, {4, 2}, {0, 4}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        auto plot = show<Dotplot2d>(x, y);
        const auto* vertical = plot->xThresholdItem();
        const auto* horizontal = plot->yThresholdItem();
        EXPECT_TRUE(vertical->isVisible());
        EXPECT_TRUE(horizontal->isVisible());
        EXPECT_EQ(vertical->orientation(), Qt::Vertical);
        EXPECT_EQ(vertical->value(), double(values.at(x)));
        EXPECT_EQ(horizontal->value(), double(values.at(y)));
        // The reference is the applied threshold, still at its loaded 1000 since only the
        // temporary zoning was changed above.
        EXPECT_EQ(vertical->referenceValue(), 1000.0);
        EXPECT_EQ(horizontal->referenceValue(), 1000.0);
        ASSERT_NE(vertical->referenceLine(), nullptr);
        EXPECT_TRUE(vertical->referenceLine()->isVisible());
        // Under threshold zoning the plot carries no polygon items.
        EXPECT_TRUE(plot->polygonItems().empty());
        // Built from the display names with x first; for the pair (0, 2) it is 2Dplot_ then
        // channel 0's name, an underscore, then channel 2's name.
        EXPECT_EQ(plot->fileNamePrefix(), QString::fromStdWString(L"2Dplot_" + channelName(x) + L"_" + channelName(y)));
    }
}

TEST_F(Dotplot2dTest, DotsFallInTheirZoneClassesAndTheHeatMapGreysThem)
{
    load(allPatterns(3));
    // Three droplets of each of the eight patterns per chamber, both chambers selected.
    auto plot = show<Dotplot2d>(0, 2, {Index(0), Index(1)});
    // Channels {0, 2, 4}: class 1 + zone, six droplets per zone over the two chambers.
    for (std::size_t k = 1; k < 9; ++k)
        EXPECT_EQ(plot->curve(k)->dataSize(), 6u) << k;
    // Curves 1 to 8 hold 3 droplets x 2 chambers = 6 each, 48 in all, which is every droplet, so
    // class 0 is left empty.
    EXPECT_EQ(plot->curve(0)->dataSize(), 0u);
    // The first droplet bright in channel 0 alone is the fourth of the chamber.
    EXPECT_EQ(plot->curve(2)->sample(0), QPointF(5003, 103));

    // Heat map on with setting 2: it is shown, the right axis is enabled, polygon fills turn faint
    // and every curve's dots are greyed.
    plot->updateHeatmapSettings({true, 2});
    EXPECT_TRUE(plot->heatmap().isShown());
    EXPECT_EQ(plot->heatmapSettings(), (HeatmapSettings{true, 2}));
    EXPECT_TRUE(plot->axisEnabled(QwtPlot::yRight));
    EXPECT_TRUE(plot->faintPolygonFill());
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(plot->curve(k)->symbol()->brush().color().rgb(), QColor(Qt::lightGray).rgb()) << k;
    // Turning it off gives the curves their own colours back; curve 1's is checked.
    plot->updateHeatmapSettings({false, 1});
    EXPECT_EQ(plot->curve(1)->symbol()->brush().color().rgb(), QColor("#4B4F5D").rgb());
}

TEST_F(Dotplot2dTest, ALineDraggedBelowZeroRecordsZeroOrTheAxisLowerBound)
{
    struct Case
    {
        double lower;
        std::size_t recorded;
    };
    // Both cases drag to -50. With the axis from -2000 the value is raised to 0; with the axis
    // from 300 it is raised to 300, the lower bound.
    for (const auto& c : {Case{-2000, 0}, Case{300, 300}}) {
        SCOPED_TRACE(c.lower);
        load(allPatterns());
        auto plot = show<Dotplot2d>(0, 2);
        // Replot so the new lower bound is in force before the line is moved.
        plot->setAxisScale(QwtPlot::xBottom, c.lower, 20000);
        plot->replot();
        auto* line = plot->xThresholdItem();
        // Set directly and announced with itemDoneBeingMoved, as a finished drag would be, so the
        // plot records it.
        line->setPosition(-50);
        emit plot->itemDoneBeingMoved({line});
        EXPECT_EQ(temporaryThreshold(0), c.recorded);
        EXPECT_EQ(temporaryThreshold(0, 1), c.recorded); // values locked together
        // A move never reaches the applied zoning.
        EXPECT_EQ(Zoning::zoningThresholdOfChannel(applied(), 0, Index(0)), 1000u);
        EXPECT_EQ(lastAudit(), L"Threshold of channel " + channelName(0) + L" for chamber " + chamberName(0) +
                                   L" has a new position: " + std::to_wstring(c.recorded));
        // Once pending events are handled, the line is expected to follow the recorded value, away
        // from the -50 it was set to.
        QApplication::processEvents();
        EXPECT_EQ(line->value(), double(c.recorded));
    }
}

TEST_F(Dotplot2dTest, DraggingALineWithThePointerWritesItsValue)
{
    load(allPatterns());
    auto plot = show<Dotplot2d>(0, 2);
    // The press starts at x = 1000, where channel 0's line is loaded, half way up the y axis.
    const double y = plot->axisScaleDiv(QwtPlot::yLeft).upperBound() / 2;
    drag(*plot, canvasPoint(*plot, 1000, y), canvasPoint(*plot, 3000, y));
    const auto written = temporaryThreshold(0);
    // The pointer goes through whole pixels, so the written value may miss 3000; 200 is the
    // tolerance allowed.
    EXPECT_NEAR(double(written), 3000.0, 200.0);
    EXPECT_EQ(lastAudit(), L"Threshold of channel " + channelName(0) + L" for chamber " + chamberName(0) +
                               L" has a new position: " + std::to_wstring(written));
}

TEST_F(Dotplot2dTest, WithoutTheRightToAnalyseNothingMovesNothingIsWrittenAndDrawingIsDenied)
{
    loadPolygons();
    auto plot = show<Dotplot2d>(0, 2);
    // Replaces the stub with one where nobody is logged in, taking away the right to analyse.
    logOut();
    // Trail size taken now, to show that none of the denied actions below adds an entry.
    const auto trail = auditTrail().size();
    const auto before = Zoning::polygonZoning(temporary())->polygon(0, Index(0), {0, 2});

    // The polygon zone is locked: a drag over it moves nothing.
    drag(*plot, canvasPoint(*plot, 10000, 10000), canvasPoint(*plot, 15000, 15000));
    auto* zone = plot->polygonItems().at(0);
    EXPECT_TRUE(zone->isLocked());
    EXPECT_EQ(zone->vertices(), vertices(before));
    // A move that got through anyway writes nothing.
    zone->setVertices({{0, 0}, {100, 0}, {0, 100}});
    emit plot->itemDoneBeingMoved({zone});
    EXPECT_EQ(Zoning::polygonZoning(temporary())->polygon(0, Index(0), {0, 2}), before);

    // A Ctrl+right press would start a polygon; here it is refused and a help dialog is shown
    // instead.
    press(*plot, canvasPoint(*plot, 3000, 3000), Qt::RightButton, Qt::ControlModifier);
    EXPECT_FALSE(plot->polygonCreator()->isCreatingPolygon());
    ASSERT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Help), 1u);
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Help).help.title, "Action denied");
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Help).help.text, "Permission denied to create a new Polygon.");

    // Without the right, removing the current polygons leaves zone 0 defined.
    plot->removeCurrentPolygons();
    EXPECT_TRUE(Zoning::isZoneDefined(temporary(), 0));
    EXPECT_EQ(auditTrail().size(), trail);
}

TEST_F(Dotplot2dTest, WithoutTheRightToAnalyseTheLinesCannotBeGrabbed)
{
    load(allPatterns());
    auto plot = show<Dotplot2d>(0, 2);
    logOut();
    const double y = plot->axisScaleDiv(QwtPlot::yLeft).upperBound() / 2;
    // The same drag that moves the line in the test above when a user is logged in.
    drag(*plot, canvasPoint(*plot, 1000, y), canvasPoint(*plot, 3000, y));
    EXPECT_TRUE(plot->xThresholdItem()->isLocked());
    EXPECT_EQ(temporaryThreshold(0), 1000u);
    // Announcing a move directly is refused as well, and the threshold stays at 1000.
    plot->xThresholdItem()->setPosition(2000);
    emit plot->itemDoneBeingMoved({plot->xThresholdItem()});
    EXPECT_EQ(temporaryThreshold(0), 1000u);
    EXPECT_TRUE(auditTrail().empty());
}

TEST_F(Dotplot2dTest, AReadOnlyPlotLocksItsLinesAndShowsNoPolygonZone)
{
    loadPolygons();
    // The trailing false makes the plot read-only; prepare is called directly because show() does
    // not pass that argument.
    Dotplot2d plot(dataSet.get(), 0, 2, nullptr, false);
    prepare(plot, {Index(0)});
    EXPECT_TRUE(plot.polygonItems().empty());
    EXPECT_TRUE(plot.xThresholdItem()->isLocked());
}

TEST_F(Dotplot2dTest, UnderPolygonsOnlyTheZonesOfThePairShowAndTheLinesHide)
{
    loadPolygons();
    // (2, 0) is the pair swapped and still shows zone 0; (0, 4) is another pair, so the zone's
    // item exists there but is hidden.
    for (const auto& [x, y, shown] : std::vector<std::tuple<std::uint64_t, std::uint64_t, bool>>{
             {0, 2, true}, {2, 0, true}, {0, 4, false}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        auto plot = show<Dotplot2d>(x, y);
        EXPECT_FALSE(plot->xThresholdItem()->isVisible());
        EXPECT_FALSE(plot->yThresholdItem()->isVisible());
        // One item per polygon zone on every pair, whether or not it is visible.
        ASSERT_EQ(plot->polygonItems().size(), 1u);
        auto* zone = plot->polygonItems().at(0);
        EXPECT_EQ(zone->isVisible(), shown);
        if (shown) {
            EXPECT_EQ(zone->vertices(), vertices(Zoning::polygonZoning(temporary())->polygon(0, Index(0), {x, y})));
            // With nothing moved, the reference vertices match the current ones.
            EXPECT_EQ(zone->referenceVertices(), zone->vertices());
        }
    }
}

TEST_F(Dotplot2dTest, ThreeCtrlRightPressesAndARightPressAddAFourVertexPolygon)
{
    loadPolygons();
    auto plot = show<Dotplot2d>(0, 2);
    // Each spy should fire once for the whole gesture, not once per press.
    QSignalSpy started(plot.get(), &Dotplot2d::heavyProcessingStarted);
    QSignalSpy created(plot.get(), &Dotplot2d::newPolygonCreated);
    const std::vector<QPoint> presses{canvasPoint(*plot, 2000, 2000), canvasPoint(*plot, 8000, 2000),
                                      canvasPoint(*plot, 8000, 8000), canvasPoint(*plot, 2000, 8000)};
    QList<QPointF> expected;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        // Ctrl on all but the last press: three Ctrl+right presses add vertices and the plain
        // right press closes the polygon.
        press(*plot, presses[i], Qt::RightButton, i + 1 < presses.size() ? Qt::ControlModifier : Qt::NoModifier);
        expected.append(plotPoint(*plot, presses[i]));
        if (i == 0) {
            // After the first press there is already a temporary polygon, holding two vertices.
            ASSERT_NE(plot->polygonCreator()->temporaryPolygon(), nullptr);
            EXPECT_EQ(plot->polygonCreator()->vertices().size(), 2);
        }
    }
    EXPECT_FALSE(plot->polygonCreator()->isCreatingPolygon());
    EXPECT_EQ(plot->polygonCreator()->temporaryPolygon(), nullptr);
    auto* polygons = Zoning::polygonZoning(temporary());
    // Zone 0 from loadPolygons plus the new zone at index 1, stored with the pressed points in
    // press order.
    ASSERT_EQ(polygons->zoneCount(), 2u);
    EXPECT_EQ(vertices(polygons->polygon(1, Index(0), {0, 2})), expected);
    EXPECT_EQ(polygons->zoneChannels(1), (Zoning::Polygons::ChannelPair{0, 2}));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(lastAudit(), L"New polygon defined in channels " + channelName(0) + L"/" + channelName(2) +
                               L" with position:\n" + Dotplot2d::vertexListText(expected));
}

TEST_F(Dotplot2dTest, ACtrlRightPressThenARightPressMakeNothing)
{
    loadPolygons();
    auto plot = show<Dotplot2d>(0, 2);
    press(*plot, canvasPoint(*plot, 2000, 2000), Qt::RightButton, Qt::ControlModifier);
    // Closing right after a single Ctrl press adds no zone and drops the temporary polygon.
    press(*plot, canvasPoint(*plot, 8000, 2000), Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(Zoning::polygonZoning(temporary())->zoneCount(), 1u);
    EXPECT_EQ(plot->polygonCreator()->temporaryPolygon(), nullptr);
    // A plain press while idle starts nothing.
    press(*plot, canvasPoint(*plot, 2000, 2000), Qt::RightButton, Qt::NoModifier);
    EXPECT_FALSE(plot->polygonCreator()->isCreatingPolygon());
}

TEST_F(Dotplot2dTest, ShiftRightMakesADiamondSixtyPixelsAroundThePointer)
{
    loadPolygons();
    auto plot = show<Dotplot2d>(0, 2);
    const auto centre = canvasPoint(*plot, 5000, 5000);
    press(*plot, centre, Qt::RightButton, Qt::ShiftModifier);
    // Expected vertices are top, left, bottom and right of the press, 60 canvas pixels away,
    // mapped back to plot values. The first keeps px and sits at py - 60, above the press, since
    // canvas y grows downward.
    const auto xMap = plot->canvasMap(QwtPlot::xBottom);
    const auto yMap = plot->canvasMap(QwtPlot::yLeft);
    const auto at = plotPoint(*plot, centre);
    const double px = xMap.transform(at.x());
    const double py = yMap.transform(at.y());
    const QList<QPointF> expected{{xMap.invTransform(px), yMap.invTransform(py - 60)},
                                  {xMap.invTransform(px - 60), yMap.invTransform(py)},
                                  {xMap.invTransform(px), yMap.invTransform(py + 60)},
                                  {xMap.invTransform(px + 60), yMap.invTransform(py)}};
    const auto drawn = vertices(Zoning::polygonZoning(temporary())->polygon(1, Index(0), {0, 2}));
    ASSERT_EQ(drawn.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Compared with a tolerance because the vertices pass through pixel maps in both
        // directions.
        EXPECT_NEAR(drawn[i].x(), expected[i].x(), 1e-6) << i;
        EXPECT_NEAR(drawn[i].y(), expected[i].y(), 1e-6) << i;
    }
}

TEST_F(Dotplot2dTest, DeletingZoneOneOfThreeKeepsTheThirdUnderIndexTwo)
{
    loadPolygons();
    // Zones 1 and 2 are added as triangles on the pair {0, 2}, far from zone 0.
    dataSet->addPolygonZone(0, 2, QPolygonF({{30000, 30000}, {40000, 30000}, {40000, 40000}}));
    dataSet->addPolygonZone(0, 2, QPolygonF({{50000, 50000}, {60000, 50000}, {60000, 60000}}));
    auto plot = show<Dotplot2d>(0, 2);
    ASSERT_EQ(plot->polygonItems().size(), 3u);
    auto* second = plot->polygonItems().at(1);
    // Pressed then Selected makes the second item the current polygon, the one
    // removeCurrentPolygons deletes.
    second->processEvent(ZoningEditor::Pressed, QPoint(), Qt::LeftButton);
    second->processEvent(ZoningEditor::Selected, QPoint(), Qt::LeftButton);
    plot->removeCurrentPolygons();
    EXPECT_EQ(lastAudit(), L"Delete polygon #1");
    EXPECT_FALSE(Zoning::isZoneDefined(temporary(), 1));
    // Lets the plot handle events posted by the removal before the items are read again.
    QApplication::processEvents();

    // Still three items: zone indices are not shifted, so the third zone stays at index 2 after
    // zone 1 is removed.
    ASSERT_EQ(plot->polygonItems().size(), 3u);
    auto* third = plot->polygonItems().at(2);
    const QList<QPointF> moved{{51000, 51000}, {61000, 51000}, {61000, 61000}};
    third->setVertices(moved);
    // The item is passed twice; the write still lands on zone 2, and the audit names #2.
    emit plot->itemDoneBeingMoved({third, third});
    EXPECT_EQ(vertices(Zoning::polygonZoning(temporary())->polygon(2, Index(0), {0, 2})), moved);
    EXPECT_EQ(lastAudit(), L"Polygon #2 defined in channels " + channelName(0) + L"/" + channelName(2) + L" for chamber " +
                               chamberName(0) + L" has a new position:\n(51000;51000); (61000;51000); (61000;61000)");
}

TEST_F(Dotplot2dTest, AVertexRemovedWithARightClickIsWrittenLikeADrag)
{
    loadPolygons();
    auto plot = show<Dotplot2d>(0, 2);
    // A plain right press on zone 0's vertex at (1000, 1000) removes it. The three vertices left
    // are written and audited as a drag's new position would be.
    press(*plot, canvasPoint(*plot, 1000, 1000), Qt::RightButton, Qt::NoModifier);
    const QList<QPointF> left{{20000, 1000}, {20000, 20000}, {1000, 20000}};
    EXPECT_EQ(vertices(Zoning::polygonZoning(temporary())->polygon(0, Index(0), {0, 2})), left);
    EXPECT_EQ(lastAudit(), L"Polygon #0 defined in channels " + channelName(0) + L"/" + channelName(2) + L" for chamber " +
                               chamberName(0) + L" has a new position:\n(20000;1000); (20000;20000); (1000;20000)");
}

TEST_F(Dotplot2dTest, AZoneOfExactlyOnePopulationTakesItsColourOtherwiseOrange)
{
    loadPolygons();
    dataSet->addPolygonZone(0, 2, QPolygonF({{30000, 30000}, {40000, 30000}, {40000, 40000}}));
    dataSet->addPolygonZone(0, 2, QPolygonF({{50000, 50000}, {60000, 50000}, {60000, 60000}}));
    // Adds a population made of the given zones, in the given colour.
    const auto add = [this](std::vector<std::size_t> zones, QColor color) {
        const auto index = dataSet->addPopulation();
        dataSet->experiment().population(index).zones = std::move(zones);
        dataSet->experiment().population(index).color = color;
    };
    // Zone 0 belongs to the red population alone; zone 1 belongs to both populations and zone 2 to
    // none, so both of those are drawn orange.
    add({0, 1}, Qt::red);
    add({1}, Qt::blue);
    auto plot = show<Dotplot2d>(0, 2);
    const QColor orange(246, 161, 25);
    EXPECT_EQ(plot->polygonItems().at(0)->pen().color().rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(plot->polygonItems().at(1)->pen().color().rgb(), orange.rgb());
    EXPECT_EQ(plot->polygonItems().at(2)->pen().color().rgb(), orange.rgb());
    // The fill alpha is 120 normally and 15 once the heat map is on.
    EXPECT_EQ(plot->polygonItems().at(0)->brush().color().alpha(), 120);

    plot->updateHeatmapSettings({true, 1});
    EXPECT_EQ(plot->polygonItems().at(0)->brush().color().alpha(), 15);
}

TEST_F(Dotplot2dTest, TwoChambersWithValuesPerChamberShowNoZoningAndWriteNothing)
{
    load(allPatterns());
    // With values no longer locked together across chambers, a plot of two chambers hides its
    // lines and a move records nothing.
    Zoning::setValuesLockedTogether(temporary(), false);
    Zoning::setValuesLockedTogether(applied(), false);
    auto plot = show<Dotplot2d>(0, 2, {Index(0), Index(1)});
    EXPECT_FALSE(plot->xThresholdItem()->isVisible());
    EXPECT_FALSE(plot->yThresholdItem()->isVisible());
    plot->xThresholdItem()->setPosition(4000);
    emit plot->itemDoneBeingMoved({plot->xThresholdItem()});
    EXPECT_EQ(temporaryThreshold(0, 0), 1000u);
    EXPECT_EQ(temporaryThreshold(0, 1), 1000u);
    EXPECT_TRUE(auditTrail().empty());

    // One chamber of them is shown and written alone.
    plot->setSelection({Index(1)}, {});
    // With one chamber the lines show again, and a move is written to chamber 1 only.
    plot->redraw();
    EXPECT_TRUE(plot->xThresholdItem()->isVisible());
    plot->xThresholdItem()->setPosition(4000);
    emit plot->itemDoneBeingMoved({plot->xThresholdItem()});
    EXPECT_EQ(temporaryThreshold(0, 0), 1000u);
    EXPECT_EQ(temporaryThreshold(0, 1), 4000u);
}

TEST_F(Dotplot2dTest, MovingALineRepaintsTheDotsFromTheirImageUntilTheyChange)
{
    load(allPatterns());
    auto plot = show<Dotplot2d>(0, 2);
    // repaint paints at once, so the dot layer has rendered before its count is read.
    plot->canvas()->repaint();
    const auto rendered = plot->dotLayer().renderings();
    EXPECT_GT(rendered, 0);
    const auto before = plot->canvas()->grab().toImage();

    plot->xThresholdItem()->setPosition(3000);
    plot->replot();
    plot->canvas()->repaint();
    // Moving a line and replotting repaints from the cached image, so the count is unchanged.
    EXPECT_EQ(plot->dotLayer().renderings(), rendered);
    // Images for saving draw the dots themselves.
    (void)plot->renderImage();
    EXPECT_EQ(plot->dotLayer().renderings(), rendered);

    // A new x scale changes where the dots fall, so the next paint renders once more; redraw then
    // forces one more.
    plot->setAxisScale(QwtPlot::xBottom, 0, 50000);
    plot->replot();
    plot->canvas()->repaint();
    EXPECT_EQ(plot->dotLayer().renderings(), rendered + 1);
    plot->redraw();
    plot->canvas()->repaint();
    EXPECT_EQ(plot->dotLayer().renderings(), rendered + 2);
    EXPECT_NE(plot->canvas()->grab().toImage(), before);
    // The hidden curves still give the automatic scales their extent.
    plot->setAxisAutoScale(QwtPlot::xBottom, true);
    plot->updateAxes();
    EXPECT_LE(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 100.0);
    EXPECT_GE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 5000.0);
}

TEST_F(Dotplot2dTest, AVertexListOutsideTheIntRangeIsRefused)
{
    EXPECT_EQ(Dotplot2d::vertexListText({}), L"");
    // Each coordinate is rounded to the nearest whole number (1.4 to 1, -2.6 to -3, 3.5 to 4) and
    // the pairs are joined as (x;y) with "; ".
    EXPECT_EQ(Dotplot2d::vertexListText({{1.4, -2.6}, {3.5, 4}}), L"(1;-3); (4;4)");
    // 3e9 is beyond the int range, so the narrowing check throws.
    EXPECT_THROW((void)Dotplot2d::vertexListText({{3e9, 0}}), gsl::narrowing_error);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

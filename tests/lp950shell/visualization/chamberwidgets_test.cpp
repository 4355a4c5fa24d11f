/*
 * Tests the chamber image widgets: overlay marks and their sizes, the chamber and channel shown,
 * exclusion polygons drawn with right clicks, applying, cancelling and clearing them against the
 * data set and its audit trail, the permission check under records, and the population overlay.
 * load fills the data set with an image run. When the options ask for records, it first swaps in
 * the regulated stub and may log a user in. show sizes and shows a widget, then selects chamber 0.
 * Helpers simulate a right click at an image pixel and count overlay shapes by kind and pen
 * colour.
 */
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::Gui::Visualization::ChamberWidgets {
namespace {

using LibLumet::Index;
using Shape = DrawableGraphicsItem::DrawableShape;
using ShapeKind = DrawableGraphicsItem::ShapeKind;

class ChamberWidgetsTest : public ::testing::Test
{
protected:
    // Called from each test rather than SetUp, so a test can first set options or loggedIn.
    void load(TestSupport::ImageRunOptions options = {})
    {
        TestSupport::ensureWidgetApplication();
        if (options.withRecords) {
            // The research stub must be gone before the regulated one is published.
            stub.reset();
            stub = std::make_unique<LibElectronicRecords::Testing::InstalledStub>(true);
            // loggedIn is read only here, so a test that wants no user must clear it before load.
            if (loggedIn)
                stub->logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {}, L"Analyst"});
        }
        dataSet.loadExperiment(TestSupport::imageRun(options));
    }

    template <typename Widget>
    void show(Widget& widget)
    {
        widget.resize(640, 480);
        widget.show();
        // The chamber is selected after the widget is shown and sized.
        widget.onChamberSelectionChanged({Index(0)});
    }

    // A right click released at the image pixel, with Ctrl or not.
    static void rightClick(AbstractChamberVisualizationWidgetWithPixmap& widget, QPointF pixel, bool ctrl = false)
    {
        // The pixel is given in scene coordinates and mapped into the view. Press and release go
        // to the viewport, which receives a graphics view's mouse events.
        const QPoint at = widget.mapFromScene(pixel);
        QTest::mousePress(widget.viewport(), Qt::RightButton, Qt::NoModifier, at);
        // Ctrl is pressed between press and release, and the release carries the modifier. With
        // Ctrl a click adds a vertex to the polygon in progress; without it a click ends the
        // polygon, and a lone plain click makes one polygon.
        if (ctrl)
            QTest::keyPress(&widget, Qt::Key_Control, Qt::ControlModifier);
        QTest::mouseRelease(widget.viewport(), Qt::RightButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, at);
        if (ctrl)
            QTest::keyRelease(&widget, Qt::Key_Control);
    }

    static std::size_t countOf(const DrawableGraphicsItem& overlay, ShapeKind kind, QColor colour)
    {
        // A shape counts only if both its kind and its pen colour match.
        return static_cast<std::size_t>(std::count_if(overlay.shapes().begin(), overlay.shapes().end(), [&](const Shape& shape) {
            return shape.kind == kind && shape.pen.color() == colour;
        }));
    }

    bool loggedIn = true;
    // Starts with the non-regulated stub; load replaces it when records are asked for.
    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub =
        std::make_unique<LibElectronicRecords::Testing::InstalledStub>(false);
    TestSupport::ScriptedDialogs dialogs;
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

TEST_F(ChamberWidgetsTest, AnnotationsMarkArtefactsDropletsAndThePopulation)
{
    load();
    ChamberWithAnnotationsWidget widget(&dataSet, 0);
    show(widget);
    widget.displayPopulation(LibLumetQt::Population::Index(0));
    const auto& overlay = widget.overlay();
    // The fixture's chamber gives 12 green crosses, 2 red crosses and 4 blue population circles,
    // 18 in all. Circles get radius 7 and crosses radius 5.
    EXPECT_EQ(countOf(overlay, ShapeKind::Cross, Qt::green), 12u);
    EXPECT_EQ(countOf(overlay, ShapeKind::Cross, Qt::red), 2u);
    EXPECT_EQ(countOf(overlay, ShapeKind::Circle, Qt::blue), 4u);
    EXPECT_EQ(widget.numberOfAnnotations(), 18);
    for (const auto& shape : overlay.shapes())
        EXPECT_EQ(shape.radius, shape.kind == ShapeKind::Circle ? 7 : 5);

    // Hiding all annotations empties the overlay, and turning artefacts back on shows just the two
    // red crosses.
    widget.toggleShowAllAnnotations(0);
    EXPECT_EQ(widget.numberOfAnnotations(), 0);
    widget.toggleArtefactDisplay(2);
    EXPECT_EQ(widget.numberOfAnnotations(), 2);
    EXPECT_EQ(countOf(overlay, ShapeKind::Cross, Qt::red), 2u);
}

TEST_F(ChamberWidgetsTest, OtherChipTypesDrawSmallerMarks)
{
    TestSupport::ImageRunOptions options;
    // Chip type 1 shrinks the marks to radius 4 for circles and 3 for crosses.
    options.chipType = 1;
    load(options);
    ChamberWithAnnotationsWidget widget(&dataSet, 0);
    show(widget);
    widget.displayPopulation(LibLumetQt::Population::Index(0));
    ASSERT_GT(widget.numberOfAnnotations(), 0);
    for (const auto& shape : widget.overlay().shapes())
        EXPECT_EQ(shape.radius, shape.kind == ShapeKind::Circle ? 4 : 3);
}

TEST_F(ChamberWidgetsTest, ShowsTheFirstSelectedChamberInTheChosenChannel)
{
    load();
    ChamberWithAnnotationsWidget widget(&dataSet, 0);
    widget.resize(640, 480);
    widget.show();
    widget.onChamberSelectionChanged({Index(1), Index(0)});
    // Of several selected chambers, the first one listed is shown.
    EXPECT_EQ(widget.shownChamber(), Index(1));
    // The blue value of the corner pixel tells which channel's image is shown.
    EXPECT_EQ(qBlue(widget.shownPixmap().toImage().pixel(0, 0)), 10);
    widget.onChannelChanged(4);
    EXPECT_EQ(widget.currentChannelIndex(), 4);
    EXPECT_EQ(qBlue(widget.shownPixmap().toImage().pixel(0, 0)), 30);
    widget.onChamberSelectionChanged({});
    // An empty selection shows no chamber and drops every annotation.
    EXPECT_FALSE(widget.shownChamber());
    EXPECT_EQ(widget.numberOfAnnotations(), 0);
}

TEST_F(ChamberWidgetsTest, ExcludeWritesTheDrawnPolygonsWithTheirAuditSentence)
{
    TestSupport::ImageRunOptions options;
    options.withRecords = true;
    load(options);
    ChamberWithAnnotationsWidget widget(&dataSet, 0);
    show(widget);
    QSignalSpy changed(&widget, &AbstractChamberVisualizationWidgetWithPixmap::exclusionChanged);
    rightClick(widget, QPointF(10, 10));
    // The polygon stays local to the widget until it is applied.
    EXPECT_EQ(widget.exclusionPolygons().size(), 1u);
    EXPECT_TRUE(dataSet.exclusionPolygons(Index(0)).empty());

    // Applying writes the widget's polygons to the data set, emits once and adds an audit entry
    // with the droplet counts before and after.
    widget.onApplyExclusions();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(dataSet.exclusionPolygons(Index(0)), widget.exclusionPolygons());
    ASSERT_FALSE(dataSet.experiment().auditTrail().empty());
    EXPECT_EQ(dataSet.experiment().auditTrail().back().message,
              L"Drop exclusion performed on chamber C1-A1_S. Number of excluded droplet before: 0 and after: 1");
    // The excluded droplet loses its mark.
    EXPECT_EQ(countOf(widget.overlay(), ShapeKind::Cross, Qt::green), 11u);

    // Cancel drops what was drawn since and shows the stored polygons again.
    rightClick(widget, QPointF(25, 10));
    // A second polygon is drawn after the apply, so the widget holds two while the data set holds
    // one.
    EXPECT_EQ(widget.exclusionPolygons().size(), 2u);
    // Cancelling restores the stored polygon and still emits, raising the count to 2.
    widget.onResetExclusions();
    EXPECT_EQ(widget.exclusionPolygons(), dataSet.exclusionPolygons(Index(0)));
    EXPECT_EQ(changed.count(), 2);

    // Clearing empties both the data set and the widget and emits a third time.
    widget.onClearExclusions();
    EXPECT_TRUE(dataSet.exclusionPolygons(Index(0)).empty());
    EXPECT_TRUE(widget.exclusionPolygons().empty());
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ChamberWidgetsTest, CtrlRightClicksDrawAPolygonAndEscapeCancelsIt)
{
    load();
    ChamberWithAnnotationsWidget widget(&dataSet, 0);
    show(widget);
    // Three Ctrl clicks add vertices and the plain click closes the polygon, keeping all four
    // points in click order.
    rightClick(widget, QPointF(30, 30), true);
    rightClick(widget, QPointF(50, 30), true);
    rightClick(widget, QPointF(50, 45), true);
    rightClick(widget, QPointF(30, 45));
    ASSERT_EQ(widget.exclusionPolygons().size(), 1u);
    EXPECT_EQ(widget.exclusionPolygons().front(),
              LibUtils::Polygon(std::vector<LibUtils::Polygon::Point>{{30, 30}, {50, 30}, {50, 45}, {30, 45}}));

    // Two Ctrl clicks leave a polygon open; Escape discards it, and the finished polygon is kept.
    rightClick(widget, QPointF(2, 2), true);
    rightClick(widget, QPointF(6, 2), true);
    EXPECT_TRUE(widget.isCreatingPolygon());
    // A channel change keeps the polygon in progress.
    widget.onChannelChanged(2);
    EXPECT_TRUE(widget.isCreatingPolygon());
    QTest::keyClick(&widget, Qt::Key_Escape);
    EXPECT_FALSE(widget.isCreatingPolygon());
    EXPECT_EQ(widget.exclusionPolygons().size(), 1u);
}

TEST_F(ChamberWidgetsTest, RightClicksDoNothingWithoutChamberOrWithExclusionsOff)
{
    load();
    // Chamber 0 already holds one stored polygon, which the edits below must leave unchanged.
    dataSet.setExlusionPolygons(Index(0), {LibUtils::Polygon(std::vector<LibUtils::Polygon::Point>{{0, 0}, {5, 0}, {5, 5}})});
    // A widget built with 1 as its second argument adds no polygon on a right click but still
    // shows annotations.
    ChamberWithAnnotationsWidget disabled(&dataSet, 1);
    show(disabled);
    rightClick(disabled, QPointF(10, 10));
    EXPECT_TRUE(disabled.exclusionPolygons().empty());
    EXPECT_GT(disabled.numberOfAnnotations(), 0);

    // This one is shown without any chamber selected, so the click, apply and clear that follow
    // change nothing.
    ChamberWithAnnotationsWidget empty(&dataSet, 0);
    empty.resize(300, 300);
    empty.show();
    rightClick(empty, QPointF(10, 10));
    empty.onApplyExclusions();
    empty.onClearExclusions();
    EXPECT_TRUE(empty.exclusionPolygons().empty());
    EXPECT_EQ(dataSet.exclusionPolygons(Index(0)).size(), 1u);
}

TEST_F(ChamberWidgetsTest, ExclusionEditsNeedTheAnalysisPermission)
{
    // Must be set before load: the regulated stub is then installed with nobody logged in.
    loggedIn = false;
    TestSupport::ImageRunOptions options;
    options.withRecords = true;
    load(options);
    ChamberWithPopulationWidget widget(&dataSet);
    show(widget);
    dataSet.setExlusionPolygons(Index(0), {LibUtils::Polygon(std::vector<LibUtils::Polygon::Point>{{0, 0}, {5, 0}, {5, 5}})});
    widget.onPopulationSelected(LibLumetQt::PopulationSelection(dataSet.population(LibLumetQt::Population::Index(0)).zones,
                                                                QColor(Qt::magenta)));
    QSignalSpy changed(&widget, &AbstractChamberVisualizationWidgetWithPixmap::exclusionChanged);
    // Each of the three edits is refused with a message dialog, so nothing is emitted and no
    // polygon changes.
    widget.excludeCurrentPopulation();
    widget.onApplyExclusions();
    widget.onClearExclusions();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(widget.exclusionPolygons().size(), 1u);
    EXPECT_EQ(dataSet.exclusionPolygons(Index(0)).size(), 1u);
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 3u);
}

TEST_F(ChamberWidgetsTest, PopulationOverlayColoursTheSelectedDroplets)
{
    load();
    ChamberWithPopulationWidget widget(&dataSet);
    show(widget);
    EXPECT_EQ(widget.numberOfAnnotations(), 0);

    // The alpha is set before any selection, and the later selections' brushes take it.
    widget.setPopulationAlphaValue(90);
    widget.onPopulationSelected(LibLumetQt::PopulationSelection(QPolygonF({{4000, 0}, {6000, 0}, {6000, 200}, {4000, 200}}), 0, 2));
    // Four droplets fall in the selection; each is drawn as a filled radius-7 mark without a pen.
    ASSERT_EQ(widget.numberOfAnnotations(), 4);
    for (const auto& shape : widget.overlay().shapes()) {
        EXPECT_EQ(shape.brush.color(), QColor(200, 150, 0, 90));
        EXPECT_EQ(shape.pen.style(), Qt::NoPen);
        EXPECT_EQ(shape.radius, 7);
    }

    // A selection with its own colour keeps the alpha of 90 set earlier.
    widget.onPopulationSelected(LibLumetQt::PopulationSelection(dataSet.population(LibLumetQt::Population::Index(0)).zones,
                                                                QColor(Qt::magenta)));
    ASSERT_EQ(widget.numberOfAnnotations(), 4);
    EXPECT_EQ(widget.overlay().shapes().front().brush.color(), QColor(255, 0, 255, 90));
    // Clearing the population selection removes its marks.
    widget.onClearPopulationSelection();
    EXPECT_EQ(widget.numberOfAnnotations(), 0);
}

TEST_F(ChamberWidgetsTest, ExcludingTheDisplayedPopulationTwiceAddsNoDuplicate)
{
    load();
    ChamberWithPopulationWidget widget(&dataSet);
    show(widget);
    widget.onPopulationSelected(LibLumetQt::PopulationSelection(dataSet.population(LibLumetQt::Population::Index(0)).zones,
                                                                QColor(Qt::magenta)));
    widget.excludeCurrentPopulation();
    EXPECT_EQ(widget.exclusionPolygons().size(), 4u);
    // Excluding the same population again adds no polygon, so the count stays at four.
    widget.excludeCurrentPopulation();
    EXPECT_EQ(widget.exclusionPolygons().size(), 4u);
    widget.onApplyExclusions();
    EXPECT_EQ(dataSet.exclusionPolygons(Index(0)).size(), 4u);
    // After the apply the pipeline counts four excluded droplets in chamber 0, one per stored
    // polygon.
    EXPECT_EQ(dataSet.pipeline().excludedDropletCount(0), 4u);
}

} // namespace
} // namespace Korvan::Gui::Visualization::ChamberWidgets

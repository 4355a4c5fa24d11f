/*
 * Checks PlotItemPolygon editing on a live plot: right clicks that remove or insert vertices,
 * dragging a single vertex or the whole outline, the dashed reference outline, hit testing limited
 * to the outline and vertices, locking, fill colour and very wide scales. Vertices are built from
 * whole canvas pixels with onPixels, so a synthetic click lands exactly on a vertex and expected
 * values go through the same conversion. Each test gets a fresh plot and editor, and its shapes
 * are laid out in pixel space, with the square spanning 100-250 by 50-200.
 */
#include "zoningeditor/plotfixture.h"
#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitempolygon.h"
#include "zoningeditor/plotitemzone.h"

#include <QSignalSpy>
#include <qwt_plot.h>

#include <gtest/gtest.h>

namespace Korvan::ZoningEditor {
namespace {

using namespace Korvan::ZoningEditor::Test;

class PlotItemPolygonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plot = makePlot();
        editor = new PlotItemEditor(plot.get());
    }

    // Vertices placed on whole canvas pixels, so that a click lands exactly on them.
    QList<QPointF> onPixels(const QList<QPoint>& pixels) const
    {
        QList<QPointF> vertices;
        for (const QPoint& pixel : pixels)
            vertices.append(toPlot(*plot, pixel));
        return vertices;
    }
    PlotItemPolygon* polygon(const QList<QPoint>& pixels, bool withoutReference = false)
    {
        // With withoutReference true, the polygon never keeps a dashed reference outline; the last
        // argument is false in every fixture-made polygon.
        return new PlotItemPolygon(plot.get(), onPixels(pixels), Qt::red, withoutReference, false);
    }
    void drag(QPoint from, QPoint to)
    {
        press(*plot, from);
        // Stopping halfway means the drag passes through two move events before the release.
        move(*plot, from + (to - from) / 2, Qt::LeftButton);
        move(*plot, to, Qt::LeftButton);
        release(*plot, to);
    }

    std::unique_ptr<QwtPlot> plot;
    PlotItemEditor* editor = nullptr;
    // Screen y grows downward, so in plot terms these pixel corners run bottom-left, bottom-right,
    // top-right, top-left.
    const QList<QPoint> squarePixels{{100, 200}, {250, 200}, {250, 50}, {100, 50}};
    const QList<QPoint> trianglePixels{{100, 200}, {250, 200}, {175, 50}};
};

TEST_F(PlotItemPolygonTest, ARightClickOnAVertexOfASquareRemovesIt)
{
    PlotItemPolygon* square = polygon(squarePixels);
    QSignalSpy updated(square, &PlotItemPolygon::polygonUpdatedVertices);
    // Right clicking the third of four vertices removes it, emits polygonUpdatedVertices once, and
    // keeps all four original vertices as the reference.
    click(*plot, squarePixels[2], Qt::RightButton);
    EXPECT_EQ(square->vertices(), onPixels({squarePixels[0], squarePixels[1], squarePixels[3]}));
    EXPECT_EQ(updated.count(), 1);
    ASSERT_NE(square->referenceOutline(), nullptr);
    EXPECT_EQ(square->referenceVertices(), onPixels(squarePixels));
}

TEST_F(PlotItemPolygonTest, ARightClickOnAVertexOfATriangleInsertsTheMidpointOfTheFirstNearEdge)
{
    PlotItemPolygon* triangle = polygon(trianglePixels);
    const QList<QPointF> before = triangle->vertices();
    // A triangle keeps all three vertices; instead, the midpoint of the first edge near the click,
    // the one from vertex 0 to vertex 1, is inserted between those two.
    click(*plot, trianglePixels[1], Qt::RightButton);
    EXPECT_EQ(triangle->vertices(), (QList<QPointF>{before[0], (before[0] + before[1]) / 2, before[1], before[2]}));
}

TEST_F(PlotItemPolygonTest, ARightClickWithMovementEditsNothing)
{
    PlotItemPolygon* square = polygon(squarePixels);
    press(*plot, squarePixels[2], Qt::RightButton);
    // A release one pixel from the press is not a click, so no vertex is removed.
    release(*plot, squarePixels[2] + QPoint(1, 0), Qt::RightButton);
    EXPECT_EQ(square->vertices().size(), 4);
}

TEST_F(PlotItemPolygonTest, DraggingAVertexMovesOnlyThatVertex)
{
    PlotItemPolygon* square = polygon(squarePixels);
    const QList<QPointF> before = square->vertices();
    // The dragged vertex lands exactly on the release pixel's plot point, and the dashed reference
    // outline keeps the old vertices.
    drag(squarePixels[1], squarePixels[1] + QPoint(30, 20));
    const QList<QPointF> after = square->vertices();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], toPlot(*plot, squarePixels[1] + QPoint(30, 20)));
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    ASSERT_NE(square->referenceOutline(), nullptr);
    EXPECT_EQ(square->referenceOutline()->pen().style(), Qt::DashLine);
    EXPECT_EQ(square->referenceVertices(), before);
}

TEST_F(PlotItemPolygonTest, DraggingTheOutlineMovesTheWholePolygon)
{
    PlotItemPolygon* square = polygon(squarePixels);
    const QList<QPointF> before = square->vertices();
    // (175,200) is the middle of the bottom edge, away from every vertex, so the press grabs the
    // outline rather than a vertex.
    const QPoint onEdge(175, 200);
    drag(onEdge, onEdge + QPoint(-40, 25));
    const QPointF delta = toPlot(*plot, onEdge + QPoint(-40, 25)) - toPlot(*plot, onEdge);
    const QList<QPointF> after = square->vertices();
    ASSERT_EQ(after.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The 1e-6 tolerance allows for rounding when the same delta is added to each vertex.
        EXPECT_NEAR(after[i].x(), before[i].x() + delta.x(), 1e-6);
        EXPECT_NEAR(after[i].y(), before[i].y() + delta.y(), 1e-6);
    }
    EXPECT_EQ(square->state(), Selected);
}

TEST_F(PlotItemPolygonTest, APolygonWithoutReferenceNeverShowsADashedOutline)
{
    PlotItemPolygon* square = polygon(squarePixels, true);
    // A vertex drag, a drag on the top edge and a right-click removal all happen, yet no reference
    // outline is ever made.
    drag(squarePixels[1], squarePixels[1] + QPoint(30, 20));
    drag(QPoint(175, 50), QPoint(175, 70));
    click(*plot, squarePixels[3], Qt::RightButton);
    EXPECT_EQ(square->referenceOutline(), nullptr);
    EXPECT_EQ(square->vertices().size(), 3);
}

TEST_F(PlotItemPolygonTest, APressOnAPolygonEdgeInsideAZonePressesOnlyThePolygon)
{
    // This zone covers the whole range, so it also contains the edge point, yet the press goes
    // only to the polygon.
    auto* zone = new PlotItemZone(plot.get(), {{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}}, Qt::green);
    PlotItemPolygon* square = polygon(squarePixels);
    ASSERT_TRUE(zone->hitTest(QPointF(175, 200)));
    press(*plot, QPoint(175, 200));
    EXPECT_EQ(square->state(), Pressed);
    EXPECT_EQ(zone->state(), Idle);
}

TEST_F(PlotItemPolygonTest, OnlyTheOutlineAndTheVerticesAreHit)
{
    PlotItemPolygon* square = polygon(squarePixels);
    // A point 15 pixels right of and below the corner (250,200) still hits, while the centre
    // (175,125) and a point 30 pixels below the bottom edge do not.
    EXPECT_TRUE(square->hitTest(QPointF(175, 205)));
    EXPECT_TRUE(square->hitTest(QPointF(265, 215)));
    EXPECT_FALSE(square->hitTest(QPointF(175, 125)));
    EXPECT_FALSE(square->hitTest(QPointF(175, 230)));

    // A polygon with no vertices is never hit, so hovering on the square's edge hovers only the
    // square.
    auto* empty = new PlotItemPolygon(plot.get(), {}, Qt::red, false, false);
    EXPECT_FALSE(empty->hitTest(QPointF(175, 200)));
    move(*plot, QPoint(175, 200));
    EXPECT_TRUE(square->isHovered());
    EXPECT_FALSE(empty->isHovered());
}

TEST_F(PlotItemPolygonTest, AFaintColourOnlyThinsTheFill)
{
    PlotItemPolygon* square = polygon(squarePixels);
    // The faint flag lowers only the fill alpha, from 120 to 15; the pen keeps the full colour at
    // width 1.
    square->setColor(Qt::blue, true);
    EXPECT_EQ(square->brush().color().alpha(), 15);
    EXPECT_EQ(square->pen().color(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(square->pen().widthF(), 1.0);
    square->setColor(Qt::blue, false);
    EXPECT_EQ(square->brush().color().alpha(), 120);
}

TEST_F(PlotItemPolygonTest, FarOutTheOutlineIsStillHitAndDragged)
{
    plot->setAxisScale(QwtPlot::xBottom, -2.0e9, 2.0e9);
    plot->setAxisScale(QwtPlot::yLeft, -2.0e9, 2.0e9);
    plot->replot();
    PlotItemPolygon* square = polygon(squarePixels);
    const QList<QPointF> before = square->vertices();
    // With axes four billion units wide, pixel positions still hover and drag, and the first
    // vertex shifts by the drag delta to within one unit.
    move(*plot, QPoint(175, 203));
    EXPECT_TRUE(square->isHovered());
    drag(QPoint(175, 200), QPoint(185, 200));
    EXPECT_NEAR(square->vertices()[0].x() - before[0].x(),
                toPlot(*plot, QPoint(185, 200)).x() - toPlot(*plot, QPoint(175, 200)).x(), 1.0);
}

TEST_F(PlotItemPolygonTest, ALockedPolygonIsNeitherHitNorDraggedUntilUnlocked)
{
    PlotItemPolygon* square = polygon(squarePixels);
    // A locked polygon ignores hits, drags and right-click removal; once unlocked, the same drag
    // moves it.
    square->setLocked(true);
    EXPECT_FALSE(square->hitTest(QPointF(squarePixels[0])));
    drag(squarePixels[0], squarePixels[0] + QPoint(30, 0));
    EXPECT_EQ(square->vertices(), onPixels(squarePixels));
    click(*plot, squarePixels[2], Qt::RightButton);
    EXPECT_EQ(square->vertices().size(), 4);

    square->setLocked(false);
    drag(squarePixels[0], squarePixels[0] + QPoint(30, 0));
    EXPECT_NE(square->vertices(), onPixels(squarePixels));
}

TEST(PolygonContract, ReferenceVerticesOnAPolygonWithoutReferenceStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto plot = makePlot();
    auto* polygon = new PlotItemPolygon(plot.get(), {{0, 0}, {1, 0}, {0, 1}}, Qt::red, true, false);
    // Setting reference vertices on a polygon made without a reference must end the program, and
    // so must constructing one on a null plot.
    EXPECT_DEATH(polygon->setReferenceVertices({{0, 0}}), "");
    EXPECT_DEATH(PlotItemPolygon(nullptr, {}, Qt::red, false, false), "");
}

} // namespace
} // namespace Korvan::ZoningEditor

/*
 * Exercises PlotNavigator on a plot whose autoscaled data spans 0 to 50,000: panning with and
 * without a fixed lower bound, a disabled panner, double clicks, wheel zoom, the order of the
 * bound signals, and how fixed minima override announced and default bounds. SetUp attaches an
 * autoscaling shape item before making the navigator, and the double-click test shows the defaults
 * following that data rather than the 0-65535 scale set by makePlot. The x and y helpers read each
 * axis range back from the plot's scale division.
 */
#include "zoningeditor/plotfixture.h"
#include "zoningeditor/plotnavigator.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_shapeitem.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <gtest/gtest.h>

namespace Korvan::ZoningEditor {
namespace {

using namespace Korvan::ZoningEditor::Test;

class PlotNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plot = makePlot();
        // Data for the autoscaled defaults: 0 to 50,000 on both axes.
        auto* data = new QwtPlotShapeItem();
        data->setRect(QRectF(0, 0, 50000, 50000));
        // AutoScale makes the item's rectangle count when the plot autoscales its axes.
        data->setItemAttribute(QwtPlotItem::AutoScale, true);
        data->attach(plot.get());
        navigator = std::make_unique<PlotNavigator>(plot.get(), 0.0, 0.0);
    }

    QwtInterval x() const { return plot->axisScaleDiv(QwtPlot::xBottom).interval(); }
    QwtInterval y() const { return plot->axisScaleDiv(QwtPlot::yLeft).interval(); }
    void drag(QPoint from, QPoint to)
    {
        // Unlike the fixture's drag, this one makes a single move straight from the press point to
        // the release point.
        QTest::mousePress(plot->canvas(), Qt::LeftButton, Qt::NoModifier, from);
        move(*plot, to, Qt::LeftButton);
        QTest::mouseRelease(plot->canvas(), Qt::LeftButton, Qt::NoModifier, to);
    }

    std::unique_ptr<QwtPlot> plot;
    std::unique_ptr<PlotNavigator> navigator;
};

TEST_F(PlotNavigatorTest, PanningUpwardsKeepsTheLowerYBoundAtItsFixedMinimum)
{
    // With y fixed at 0, dragging 60 pixels up keeps the lower bound at 0 and only pulls the upper
    // bound down, and xAxisDivHasChanged fires once.
    navigator->setYMinimum(0);
    navigator->resetView();
    const double upper = y().maxValue();
    QSignalSpy changed(navigator.get(), &PlotNavigator::xAxisDivHasChanged);
    const QPoint centre = plot->canvas()->rect().center();
    drag(centre, centre - QPoint(0, 60));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(y().minValue(), 0.0);
    EXPECT_LT(y().maxValue(), upper);
    EXPECT_DOUBLE_EQ(navigator->announcedBounds().yMin, 0.0);
}

TEST_F(PlotNavigatorTest, WithoutAFixedMinimumPanningIsFree)
{
    navigator->resetView();
    const QPoint centre = plot->canvas()->rect().center();
    drag(centre, centre - QPoint(0, 60));
    // Without a fixed minimum, the same drag shifts both bounds and takes the lower one below 0.
    EXPECT_LT(y().minValue(), 0.0);
}

TEST_F(PlotNavigatorTest, ADisabledPannerIgnoresTheMouse)
{
    navigator->resetView();
    navigator->setPanningEnabled(false);
    const QwtInterval before = y();
    const QPoint centre = plot->canvas()->rect().center();
    drag(centre, centre - QPoint(0, 60));
    // With panning disabled, the range after the drag equals the range before it.
    EXPECT_EQ(y(), before);
}

TEST_F(PlotNavigatorTest, ADoubleClickInTheCanvasResetsTheViewAndOnTheLeftAxisOnlyReportsTheAxis)
{
    QSignalSpy changed(navigator.get(), &PlotNavigator::xAxisDivHasChanged);
    QSignalSpy axis(navigator.get(), &PlotNavigator::axisCliked);
    const QwtInterval before = x();

    const QPoint onLeftAxis = plot->axisWidget(QwtPlot::yLeft)->geometry().center();
    // The point is given in plot widget coordinates. On the left axis the call only emits
    // axisCliked and leaves the view alone.
    navigator->onDoubleClick(onLeftAxis);
    EXPECT_EQ(axis.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(x(), before);

    const QPoint inCanvas = plot->canvas()->geometry().center();
    // Inside the canvas, it resets the view to the default bounds, emits the change once and
    // announces those same bounds.
    navigator->onDoubleClick(inCanvas);
    EXPECT_EQ(axis.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(navigator->defaultBounds());
    const PlotBounds defaults = *navigator->defaultBounds();
    EXPECT_DOUBLE_EQ(x().minValue(), defaults.xMin);
    EXPECT_DOUBLE_EQ(x().maxValue(), defaults.xMax);
    EXPECT_DOUBLE_EQ(y().maxValue(), defaults.yMax);
    // The defaults follow the 50,000 data, which is below the 65535 set by makePlot.
    EXPECT_LT(defaults.xMax, 65535.0);
    EXPECT_EQ(navigator->announcedBounds(), defaults);
}

TEST_F(PlotNavigatorTest, OneForwardWheelStepNarrowsBothRangesByTheWheelFactor)
{
    const double width = x().width();
    const double height = y().width();
    const QPoint centre = plot->canvas()->rect().center();
    // A single forward wheel notch of 120 angle units.
    QWheelEvent wheel(centre, plot->canvas()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot->canvas(), &wheel);
    // One step divides the width of each axis by 1.05.
    EXPECT_NEAR(x().width(), width / 1.05, 1e-6);
    EXPECT_NEAR(y().width(), height / 1.05, 1e-6);
}

TEST_F(PlotNavigatorTest, SetBoundsAnnouncesVerticalThenHorizontalAndLeavesTheAxes)
{
    std::vector<std::string> order;
    QObject::connect(navigator.get(), &PlotNavigator::verticalBoundsChanged, [&](double lo, double hi) {
        order.push_back("vertical " + std::to_string(int(lo)) + " " + std::to_string(int(hi)));
    });
    QObject::connect(navigator.get(), &PlotNavigator::horizontalBoundsChanged, [&](double lo, double hi) {
        order.push_back("horizontal " + std::to_string(int(lo)) + " " + std::to_string(int(hi)));
    });
    navigator->setBounds({1, 2, 3, 4});
    // PlotBounds holds xMin, xMax, yMin, yMax, so 3-4 is announced as vertical and 1-2 as
    // horizontal, in that order.
    EXPECT_EQ(order, (std::vector<std::string>{"vertical 3 4", "horizontal 1 2"}));
    // setBounds only announces the bounds; the axes keep their 0-65535 scale.
    EXPECT_DOUBLE_EQ(x().maxValue(), 65535.0);
    EXPECT_DOUBLE_EQ(y().maxValue(), 65535.0);
}

TEST_F(PlotNavigatorTest, FixedMinimaReplaceAnnouncedAndDefaultMinima)
{
    // Here the fixed x minimum comes out as 0 and the y minimum is pinned at 5. The announced
    // minima -100 and -7 therefore become 0 and 5, while the maxima pass through unchanged.
    navigator->fixXMinimum();
    navigator->setYMinimum(5);
    QSignalSpy horizontal(navigator.get(), &PlotNavigator::horizontalBoundsChanged);
    QSignalSpy vertical(navigator.get(), &PlotNavigator::verticalBoundsChanged);
    navigator->setHorizontalBounds({-100, 200, -7, 9});
    navigator->setVerticalBounds({-100, 200, -7, 9});
    // Each call emits only its own signal, and only once.
    ASSERT_EQ(horizontal.count(), 1);
    EXPECT_DOUBLE_EQ(horizontal.at(0).at(0).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(horizontal.at(0).at(1).toDouble(), 200.0);
    ASSERT_EQ(vertical.count(), 1);
    EXPECT_DOUBLE_EQ(vertical.at(0).at(0).toDouble(), 5.0);

    // Default intervals get the same treatment: -50 is replaced by 0 on x and by 5 on y.
    navigator->setDefaultHorizontalInterval(QwtInterval(-50, 1000));
    navigator->setDefaultVerticalInterval(QwtInterval(-50, 2000));
    EXPECT_EQ(*navigator->defaultBounds(), (PlotBounds{0, 1000, 5, 2000}));
    navigator->resetView();
    // After resetView the axes sit within the defaults; moving x below 0 takes them outside.
    EXPECT_TRUE(navigator->isWithinDefaultBounds());
    plot->setAxisScale(QwtPlot::xBottom, -10, 500);
    plot->updateAxes();
    EXPECT_FALSE(navigator->isWithinDefaultBounds());
}

TEST(PlotNavigatorContract, ANullPlotStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ensureApplication();
    // Constructing a navigator on a null plot must end the process.
    EXPECT_DEATH(PlotNavigator(nullptr, 0, 0), "");
}

} // namespace
} // namespace Korvan::ZoningEditor

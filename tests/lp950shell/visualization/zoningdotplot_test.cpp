/*
 * Tests the shared behaviour of two-channel dot plots through a minimal subclass that puts every
 * droplet of the selected chambers on one curve. The fixture builds a plot data set, sets the axes
 * from its parameters, shows the plot and replots so that the scale maps turn data values into
 * real canvas pixels. The tests drive the plot with real mouse, wheel and double-click events, or
 * call its settings, bounds and automation methods directly. They check panning against item
 * dragging, the settings popup and its signals, bound ordering, error logging and the settings
 * button geometry.
 */
#include "visualization/dotplots/abstractdotplot2d.h"
#include "visualization/dotplots/plotsettingswidget.h"

#include "lp950shell/visualization/testdotplot.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotitemzone.h"
#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Testing::LogCapture;
using TestSupport::ScriptedDialogs;
using Items = QList<ZoningEditor::PlotItemAbstract*>;

// A two-channel plot drawing every droplet in class 1 at (x channel, y channel).
class Test2dPlot : public AbstractDotplot2d
{
    Q_OBJECT

public:
    // Curves are created in the constructor, so curve(1) exists before the first
    // extractDataForCurves.
    Test2dPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t x, std::uint64_t y)
        : AbstractDotplot2d(dataSet, x, y, nullptr)
    {
        createCurves();
    }
    void extractDataForCurves(const std::vector<Index>& chambers) override
    {
        // The hook runs before any sample is set, so a throwing hook leaves every curve as it was.
        if (failure)
            failure();
        QVector<QPointF> points;
        // Every droplet of every chamber goes to curve(1) as (x channel, y channel) fluorescence,
        // whatever its class.
        for (const auto chamber : chambers)
            for (const auto& droplet : LibLumetQt::Data::droplets(dataSet(), chamber))
                points.append(QPointF(static_cast<double>(droplet.fluorescence(xChannel())),
                                      static_cast<double>(droplet.fluorescence(yChannel()))));
        curve(1)->setSamples(points);
    }
    std::size_t curveCount() const override { return colorClassCount; }
    QColor curveColor(std::size_t) const override { return Qt::darkGray; }
    QString fileNamePrefix() const override { return QStringLiteral("test_2d"); }
    // Counts each opening before delegating, so tests can tell whether a double click reached the
    // popup.
    void setupSettingsPopup() override
    {
        ++settingsOpened;
        AbstractDotplot2d::setupSettingsPopup();
    }

    int settingsOpened = 0;
    // When set, called at the start of each redraw, letting a test make the redraw fail.
    std::function<void()> failure;
};

class ZoningDotPlotTest : public ::testing::Test
{
protected:
    // Layout, show and replot must happen before any test maps data to canvas pixels, or the scale
    // maps would not match the drawn canvas.
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::PlotFixture fixture;
        fixture.chambers = {{0, 1, 2, 3}, {7}};
        dataSet = TestSupport::plotDataSet(fixture);
        plot = std::make_unique<Test2dPlot>(dataSet.get(), 0, 2);
        plot->resize(500, 400);
        plot->updateAxis(LibLumetQt::Data::axisParametersOf(dataSet.get()));
        plot->show();
        plot->updateLayout();
        plot->replot();
    }

    // Converts a data point to canvas pixels through the current scale maps; the fraction is
    // truncated.
    QPoint canvasPoint(double x, double y) const
    {
        return {static_cast<int>(plot->canvasMap(QwtPlot::xBottom).transform(x)),
                static_cast<int>(plot->canvasMap(QwtPlot::yLeft).transform(y))};
    }
    // Builds the move event by hand so that the held buttons travel with it, as a drag needs.
    void move(QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(QEvent::MouseMove, at, plot->canvas()->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(plot->canvas(), &event);
    }
    // Returns the axis label of the parameter for the channel, or an empty string if no parameter
    // matches.
    QString label(std::uint64_t channel) const
    {
        for (const auto& parameter : LibLumetQt::Data::axisParametersOf(dataSet.get()))
            if (parameter.channelId == channel)
                return parameter.label;
        return {};
    }
    std::pair<double, double> xInterval() const
    {
        const auto& div = plot->axisScaleDiv(QwtPlot::xBottom);
        return {div.lowerBound(), div.upperBound()};
    }

    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<Test2dPlot> plot;
};

TEST_F(ZoningDotPlotTest, DraggingAThresholdDoesNotPanAndReportsTheDraggedItems)
{
    const auto x = xInterval();
    // A vertical threshold placed exactly at the middle of the visible x range.
    auto* threshold = new ZoningEditor::PlotItemThreshold(plot.get(), (x.first + x.second) / 2, Qt::blue, Qt::Vertical, false);
    QSignalSpy done(plot.get(), &ZoningDotPlot::itemDoneBeingMoved);
    const auto from = canvasPoint((x.first + x.second) / 2, plot->axisScaleDiv(QwtPlot::yLeft).upperBound() / 2);
    const auto to = from + QPoint(60, 0);
    QTest::mousePress(plot->canvas(), Qt::LeftButton, Qt::NoModifier, from);
    // A short first step followed by a long one, then release at the end point, as a real drag
    // would do.
    move(from + QPoint(2, 0), Qt::LeftButton);
    move(to, Qt::LeftButton);
    QTest::mouseRelease(plot->canvas(), Qt::LeftButton, Qt::NoModifier, to);

    // Dragging the item moves the item and leaves the visible x range unchanged.
    EXPECT_EQ(xInterval(), x);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<Items>(), Items{threshold});
    EXPECT_GT(threshold->value(), (x.first + x.second) / 2);

    // Away from the item, the left button pans again.
    const auto empty = canvasPoint(x.first + (x.second - x.first) * 0.1, 0) - QPoint(0, 20);
    QTest::mousePress(plot->canvas(), Qt::LeftButton, Qt::NoModifier, empty);
    move(empty + QPoint(40, 0), Qt::LeftButton);
    QTest::mouseRelease(plot->canvas(), Qt::LeftButton, Qt::NoModifier, empty + QPoint(40, 0));
    EXPECT_NE(xInterval(), x);
}

TEST_F(ZoningDotPlotTest, SettingsButtonStaysInTheLowerLeftCorner)
{
    plot->resize(640, 480);
    QApplication::processEvents();
    // The button is 24 by 24 pixels at x 40 and 40 pixels above the bottom: at height 480 its top
    // is 440, at height 200 it is 160.
    EXPECT_EQ(plot->settingsButton()->geometry(), QRect(40, 480 - 40, 24, 24));
    plot->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(plot->settingsButton()->geometry(), QRect(40, 200 - 40, 24, 24));
    EXPECT_EQ(plot->settingsButton()->iconSize(), QSize(16, 16));
}

TEST_F(ZoningDotPlotTest, DoubleClickOnAnAxisOpensTheSettingsOnTheCanvasRestoresTheView)
{
    ScriptedDialogs dialogs;
    // The axis widget's geometry is in plot coordinates, so its centre can be clicked on the plot
    // itself.
    const auto axis = plot->axisWidget(QwtPlot::yLeft)->geometry().center();
    QTest::mouseDClick(plot.get(), Qt::LeftButton, Qt::NoModifier, axis);
    EXPECT_EQ(plot->settingsOpened, 1);
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Modal), 1U);

    const auto defaults = xInterval();
    // The defaults are computed at the current view before it is moved away to 10..20; a canvas
    // double click must bring that view back without opening the settings.
    plot->navigator()->computeDefaultBounds();
    plot->setAxisScale(QwtPlot::xBottom, 10, 20);
    plot->replot();
    const auto canvasCentre = plot->canvas()->geometry().center();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, canvasCentre, plot->mapToGlobal(canvasCentre), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot.get(), &doubleClick);
    EXPECT_EQ(plot->settingsOpened, 1);
    EXPECT_EQ(xInterval(), defaults);

    // The right button does nothing.
    QMouseEvent right(QEvent::MouseButtonDblClick, axis, plot->mapToGlobal(axis), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(plot.get(), &right);
    EXPECT_EQ(plot->settingsOpened, 1);
}

TEST_F(ZoningDotPlotTest, AutomationGettersAnswerBoundsTitlesAndItems)
{
    // A horizontal line at 3000 and a rectangular zone from (100, 100) to (900, 700) both count as
    // zone items.
    auto* threshold = new ZoningEditor::PlotItemThreshold(plot.get(), 3000, Qt::blue, Qt::Horizontal, false);
    new ZoningEditor::PlotItemZone(plot.get(), QList<QPointF>{{100, 100}, {900, 100}, {900, 700}, {100, 700}}, Qt::green);
    EXPECT_EQ(plot->nbOfZoneItems(), 2);
    // A line has no area: the zone is the first item with a valid rectangle.
    EXPECT_EQ(plot->itemBoundingRect(0), QRectF(QPointF(100, 100), QPointF(900, 700)));
    EXPECT_EQ(plot->xChannelName(), label(0));
    EXPECT_EQ(plot->yChannelName(), label(2));
    EXPECT_EQ(plot->xMin(), plot->navigator()->currentBounds().xMin);
    plot->removeItem(threshold);
    EXPECT_EQ(plot->nbOfZoneItems(), 1);
}

TEST_F(ZoningDotPlotTest, EqualChannelsTakeBothTitlesAndBoundsFromOneParameter)
{
    // Both axes use channel 2, whose parameter is the second one in the list.
    Test2dPlot same(dataSet.get(), 2, 2);
    auto parameters = LibLumetQt::Data::axisParametersOf(dataSet.get());
    same.updateAxis(parameters);
    same.updateAxes();
    const auto& parameter = parameters.at(1);
    ASSERT_EQ(parameter.channelId, 2U);
    EXPECT_EQ(same.axisTitle(QwtPlot::xBottom).text(), parameter.label);
    EXPECT_EQ(same.axisTitle(QwtPlot::yLeft).text(), parameter.label);
    EXPECT_EQ(same.axisScaleDiv(QwtPlot::xBottom).upperBound(), static_cast<double>(parameter.max));
    EXPECT_EQ(same.axisScaleDiv(QwtPlot::yLeft).upperBound(), static_cast<double>(parameter.max));
    EXPECT_EQ(same.axisScaleDiv(QwtPlot::yLeft).lowerBound(), static_cast<double>(parameter.min));
    // The left title may wrap anywhere.
    EXPECT_TRUE(same.axisTitle(QwtPlot::yLeft).renderFlags() & Qt::TextWrapAnywhere);
}

TEST_F(ZoningDotPlotTest, SettingsOpenNothingWithoutAParameterForTheHorizontalChannel)
{
    // Channel 5 has no axis parameter, so no dialog is shown.
    Test2dPlot missing(dataSet.get(), 5, 2);
    ScriptedDialogs dialogs;
    missing.setupSettingsPopup();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Modal), 0U);
}

TEST_F(ZoningDotPlotTest, SettingsPopupAppliesChangesLiveAndOrdersBounds)
{
    ScriptedDialogs dialogs;
    QSignalSpy plotSet(plot.get(), &AbstractDotplot2d::plotSetShouldUpdate);
    QSignalSpy channel(plot.get(), &AbstractDotplot2d::channelHasChanged);
    // The scripted dialog checks the initial channels, types bounds in the wrong order and
    // switches the y channel while it is open.
    dialogs.queueModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("x_channel_source")->currentText(), label(0));
        EXPECT_EQ(dialog.findChild<QComboBox*>("y_channel_source")->currentText(), label(2));
        EXPECT_EQ(dialog.findChild<QWidget*>("heatmap_onoff"), nullptr) << "no heat map on this plot";
        // A lower bound typed above the upper one.
        dialog.findChild<QDoubleSpinBox*>("y_low_bound")->setValue(9000);
        dialog.findChild<QDoubleSpinBox*>("y_up_bound")->setValue(500);
        // Index 2 of the y combo is channel 4, as the checks after the dialog confirm.
        dialog.findChild<QComboBox*>("y_channel_source")->setCurrentIndex(2);
        return QDialog::Accepted;
    });
    plot->setupSettingsPopup();
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Modal), 1U);
    EXPECT_EQ(plot->yChannel(), 4U);
    EXPECT_EQ(channel.count(), 1);
    // Changes are applied live, so at least three updates are requested: the two bounds and the
    // channel.
    EXPECT_GE(plotSet.count(), 3);
    EXPECT_EQ(plot->yChannelName(), label(4));
}

TEST_F(ZoningDotPlotTest, BoundsAreOrderedBeforeTheyAreApplied)
{
    PlotSettingsContent content;
    content.yLowerBound = 9000;
    content.yUpperBound = 500;
    content.xBounds = std::pair{700.0, 100.0};
    // Both pairs are given high first; applyBounds swaps each into low-to-high order.
    plot->applyBounds(content);
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 500);
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 9000);
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 100);
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 700);
}

TEST_F(ZoningDotPlotTest, NarrowingErrorInARedrawIsLoggedAndLeavesThePlotDirty)
{
    // As when more than 2^24 droplets fall in one heat-map cell.
    plot->failure = [] { throw gsl::narrowing_error(); };
    LogCapture log;
    // The redraw throws; the error is logged, the plot stays marked dirty for a later redraw and
    // nothing is rendered.
    plot->onChamberSelectionChanged({Index(0)}, {});
    EXPECT_TRUE(plot->isDirty());
    EXPECT_NE(log.text().find("[error] - "), std::string::npos);
    EXPECT_EQ(plot->nbOfRenderedCurves(), 0);
}

TEST_F(ZoningDotPlotTest, WheelAsksThePageToStoreThePlotSet)
{
    QSignalSpy plotSet(plot.get(), &AbstractDotplot2d::plotSetShouldUpdate);
    const auto centre = plot->canvas()->geometry().center();
    // One wheel notch of 120 at the canvas centre asks for exactly one plot-set update.
    QWheelEvent wheel(QPointF(centre), QPointF(plot->mapToGlobal(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot.get(), &wheel);
    EXPECT_EQ(plotSet.count(), 1);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

#include "zoningdotplot_test.moc"

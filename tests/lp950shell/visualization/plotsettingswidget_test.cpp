/*
 * Tests the dot-plot settings panel, which is built from a PlotSettingsContent. Each optional
 * field that is set in the content adds its own controls, and each control starts from the
 * content's value. The panel reports user edits through signals, but bounds pushed in from the
 * plot update the spin boxes without any signal. The three builder functions stack on each other,
 * from a bar plot, to a histogram, to a two-dimensional plot. The parameterised test checks which
 * named controls exist for each of them.
 */
#include "visualization/dotplots/clickableslider.h"
#include "visualization/dotplots/plotsettingswidget.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

// The object names of every control that depends on the content. Each one must exist exactly when
// a case lists it.
const QStringList allNames{"y_channel_source", "y_up_bound",    "y_low_bound",   "y_scale_linear_onoff",
                           "x_channel_source", "x_up_bound",    "x_low_bound",   "heatmap_onoff",
                           "heatmap_scale"};

struct SectionCase
{
    const char* name;
    PlotSettingsContent content;
    QStringList shown;
};

// Only the y bounds are set, which is the bar-plot case.
PlotSettingsContent boundsOnly()
{
    PlotSettingsContent content;
    content.yLowerBound = 1;
    content.yUpperBound = 2;
    return content;
}

// Adds channels, a y channel and a log-scale flag. The y channel combo and the linear switch then
// appear. "B" is index 1 in the channel list.
PlotSettingsContent histogramLike()
{
    auto content = boundsOnly();
    content.channelNames = QStringList{"A", "B"};
    content.yChannel = "B";
    content.logScale = false;
    return content;
}

// The log-scale flag is cleared, so the linear switch disappears. The x channel, x bounds and
// heatmap add their controls, with the heatmap scale starting at 3. The dot size and alpha have no
// names in allNames, so nothing here checks them.
PlotSettingsContent twoDimensional()
{
    auto content = histogramLike();
    content.logScale.reset();
    content.xChannel = "A";
    content.xBounds = std::pair{0.0, 10.0};
    content.dotSize = 2;
    content.dotAlpha = 250;
    content.heatmap = HeatmapSettings{true, 3};
    return content;
}

class PlotSettingsSectionsTest : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(PlotSettingsSectionsTest, OnlyTheMatchingSectionsAreShown)
{
    TestSupport::ensureWidgetApplication();
    const PlotSettingsWidget widget(GetParam().content);
    for (const auto& name : allNames)
        EXPECT_EQ(widget.findChild<QWidget*>(name) != nullptr, GetParam().shown.contains(name)) << name.toStdString();
}

// The last argument names each generated test after its case, for example "barPlot".
INSTANTIATE_TEST_SUITE_P(
    Contents, PlotSettingsSectionsTest,
    ::testing::Values(SectionCase{"barPlot", boundsOnly(), {"y_up_bound", "y_low_bound"}},
                      SectionCase{"histogram", histogramLike(),
                                  {"y_channel_source", "y_up_bound", "y_low_bound", "y_scale_linear_onoff"}},
                      SectionCase{"twoDimensional", twoDimensional(),
                                  {"y_channel_source", "y_up_bound", "y_low_bound", "x_channel_source", "x_up_bound",
                                   "x_low_bound", "heatmap_onoff", "heatmap_scale"}}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(PlotSettingsWidget, ControlsStartFromTheContent)
{
    TestSupport::ensureWidgetApplication();
    const PlotSettingsWidget widget(twoDimensional());
    EXPECT_EQ(widget.findChild<QComboBox*>("y_channel_source")->currentText(), "B");
    EXPECT_EQ(widget.findChild<QComboBox*>("x_channel_source")->currentText(), "A");
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>("x_up_bound")->value(), 10.0);
    // The content's lower bound is 1, but the spin box minimum is expected to be -1.0.
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>("y_low_bound")->minimum(), -1.0);
    EXPECT_TRUE(widget.findChild<QCheckBox*>("heatmap_onoff")->isChecked());
    EXPECT_EQ(widget.findChild<QSlider*>("heatmap_scale")->value(), 3);
}

TEST(PlotSettingsWidget, BoundsSetByThePlotEmitNothing)
{
    TestSupport::ensureWidgetApplication();
    PlotSettingsWidget widget(twoDimensional());
    QSignalSpy lower(&widget, &PlotSettingsWidget::newYLowerBound);
    QSignalSpy upper(&widget, &PlotSettingsWidget::newYUpperBound);
    QSignalSpy xUpper(&widget, &PlotSettingsWidget::newXUpperBound);
    // These calls stand for the plot pushing its own bounds: the boxes take the values, and no
    // bound signal fires. The x lower value 6 is not checked.
    widget.verticalBoundsChanged(5, 50);
    widget.horizontalBoundsChanged(6, 60);
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>("y_low_bound")->value(), 5.0);
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>("y_up_bound")->value(), 50.0);
    EXPECT_EQ(widget.findChild<QDoubleSpinBox*>("x_up_bound")->value(), 60.0);
    EXPECT_EQ(lower.count() + upper.count() + xUpper.count(), 0);
    // The user's change is reported.
    widget.findChild<QDoubleSpinBox*>("y_low_bound")->setValue(7);
    ASSERT_EQ(lower.count(), 1);
    EXPECT_EQ(lower.at(0).at(0).toDouble(), 7.0);
}

TEST(PlotSettingsWidget, LogScaleStartsWithTheLinearSwitchOff)
{
    TestSupport::ensureWidgetApplication();
    auto content = histogramLike();
    // A true log scale means the linear switch starts unchecked. Checking it reports linear as
    // true.
    content.logScale = true;
    PlotSettingsWidget widget(content);
    auto* linear = widget.findChild<QCheckBox*>("y_scale_linear_onoff");
    EXPECT_FALSE(linear->isChecked());
    QSignalSpy spy(&widget, &PlotSettingsWidget::scaleIsLinear);
    linear->setChecked(true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
}

TEST(PlotSettingsWidget, ChannelChoiceGivesItsIndexInTheList)
{
    TestSupport::ensureWidgetApplication();
    PlotSettingsWidget widget(twoDimensional());
    QSignalSpy y(&widget, &PlotSettingsWidget::newYChannel);
    // Choosing index 0 ("A") sends the position in channelNames as a std::size_t, not the channel
    // text.
    widget.findChild<QComboBox*>("y_channel_source")->setCurrentIndex(0);
    ASSERT_EQ(y.count(), 1);
    EXPECT_EQ(y.at(0).at(0).value<std::size_t>(), 0U);
}

TEST(PlotSettingsWidget, ClickOnTheColourScaleJumpsThereOnRelease)
{
    TestSupport::ensureWidgetApplication();
    PlotSettingsWidget widget(twoDimensional());
    // The widget is sized and shown so the slider has real geometry, and the press position at 40%
    // of its width lands inside it.
    widget.resize(600, 420);
    widget.show();
    auto* slider = widget.findChild<ClickableSlider*>("heatmap_scale");
    QSignalSpy heatmap(&widget, &PlotSettingsWidget::heatmapModeChanged);
    const QPoint at(static_cast<int>(slider->width() * 0.4), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
    // A press alone leaves the value at its starting 3. The jump to the clicked position happens
    // only on release, where that position gives 5 on this slider's range.
    EXPECT_EQ(slider->value(), 3);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(slider->value(), 5);
    // More than one heatmap signal may fire, so only the last one is checked: heatmap on, scale 5.
    ASSERT_GE(heatmap.count(), 1);
    const auto last = heatmap.last().at(0).value<HeatmapSettings>();
    EXPECT_EQ(last, (HeatmapSettings{true, 5}));
}

TEST(PlotSettingsWidget, HeatmapSwitchReportsTheSliderScale)
{
    TestSupport::ensureWidgetApplication();
    PlotSettingsWidget widget(twoDimensional());
    QSignalSpy heatmap(&widget, &PlotSettingsWidget::heatmapModeChanged);
    widget.findChild<QCheckBox*>("heatmap_onoff")->setChecked(false);
    ASSERT_EQ(heatmap.count(), 1);
    // Switching the heatmap off keeps the slider's scale (3) in the reported settings.
    EXPECT_EQ(heatmap.at(0).at(0).value<HeatmapSettings>(), (HeatmapSettings{false, 3}));
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

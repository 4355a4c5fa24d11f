/*
 * Tests the histogram plot: first the bin arithmetic alone, then whole plots built over a fixture
 * data set and driven by chamber selection, wheel events, threshold drags and a switch to a log
 * scale. Each fixture test calls make, which builds the application, the data set and the plot in
 * that order, and then select, which passes the chambers in and redraws. The tests then read back
 * the histogram samples, the axis bounds, the threshold line and the threshold held in the
 * experiment's temporary zoning. Dialogs are scripted, and audit messages and log output are
 * captured, so that every outcome can be checked as a value.
 */
#include "visualization/dotplots/histogramplot.h"

#include "lp950shell/visualization/regulatedplotdata.h"
#include "lp950shell/visualization/testdotplot.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_histogram.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <variant>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;

// One input reading paired with the index of the bin it must fall into.
struct BinCase
{
    std::uint64_t value;
    int bin;
};

TEST(HistogramBins, ValuesAreTruncatedToHundredsBeforeBinning)
{
    // The pairs 819/900 and 1638/1700 sit on either side of a bin edge once the value is cut to
    // hundreds. 65535 lands in bin 79, the last of the 80 bins drawn, and 65600 lands one bin past
    // it.
    for (const auto& [value, bin] : {BinCase{0, 0}, BinCase{819, 0}, BinCase{900, 1}, BinCase{1638, 1},
                                     BinCase{1700, 2}, BinCase{65535, 79}, BinCase{65600, 80}}) {
        // The value is streamed into the message so that a failure names the case that failed.
        EXPECT_EQ(HistogramPlot::binStartOf(value), bin * HistogramPlot::binWidth) << value;
    }
}

class HistogramPlotTest : public ::testing::Test
{
protected:
    // The application must exist before any widget is made. The axis parameters of the data set
    // are handed over before the plot is shown, so the plot starts out with its channel ranges.
    // The channel defaults to 0; one test passes 9 instead.
    void make(std::vector<std::vector<unsigned>> chambers, std::uint64_t channel = 0)
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::PlotFixture fixture;
        fixture.chambers = std::move(chambers);
        dataSet = TestSupport::plotDataSet(fixture);
        plot = std::make_unique<HistogramPlot>(dataSet.get(), channel, nullptr);
        plot->resize(600, 400);
        plot->updateAxis(LibLumetQt::Data::axisParametersOf(dataSet.get()));
        plot->show();
    }
    // The second list is left empty. redraw runs straight after, so the histograms the tests read
    // always match this selection.
    void select(const QList<Index>& chambers)
    {
        plot->onChamberSelectionChanged(chambers, {});
        plot->redraw();
    }
    // std::get throws bad_variant_access if the temporary zoning holds any other alternative than
    // PosNegThreshold.
    LibLumetQt::Zoning::PosNegThreshold& temporary()
    {
        return std::get<LibLumetQt::Zoning::PosNegThreshold>(dataSet->experiment().temporaryZoning());
    }

    // Declared first so that it outlives the plot: no dialog of a test ever waits for a user.
    TestSupport::ScriptedDialogs dialogs;
    // Members are destroyed in reverse order, so the plot, which keeps the raw pointer
    // dataSet.get(), is destroyed before the data set.
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<HistogramPlot> plot;
};

TEST_F(HistogramPlotTest, CountsEveryDropletAndDrawsEmptyBinsOnTheBaseline)
{
    // 800 dark droplets read 100 to 899 (bin 0), 20 bright ones 5000 to 5019 (bin 6).
    auto chamber = TestSupport::dropletsOfPattern(0, 800);
    const auto bright = TestSupport::dropletsOfPattern(1, 20);
    chamber.insert(chamber.end(), bright.begin(), bright.end());
    make({chamber});
    select({Index{0}});

    // One selected chamber gives exactly one histogram item.
    ASSERT_EQ(plot->histograms().size(), 1);
    const auto* histogram = plot->histograms().front();
    ASSERT_EQ(histogram->dataSize(), 80U);
    // An empty bin is drawn at the baseline value 0.1 rather than at 0. The loop below skips that
    // value, so only real counts add to the total.
    EXPECT_EQ(histogram->baseline(), 0.1);
    double total = 0;
    for (std::size_t i = 0; i < histogram->dataSize(); ++i) {
        const auto sample = histogram->sample(i);
        EXPECT_EQ(sample.interval.minValue(), static_cast<double>(i) * HistogramPlot::binWidth);
        total += sample.value == 0.1 ? 0 : sample.value;
    }
    // 800 dark droplets plus 20 bright ones gives 820.
    EXPECT_EQ(total, 820.0);
    EXPECT_EQ(histogram->sample(0).value, 800.0);
    // No droplet reads in bin 2, so its sample holds the baseline.
    EXPECT_EQ(histogram->sample(2).value, 0.1);
    // A complete draw clears the dirty flag; compare the channel with no colour code further down,
    // where the flag stays set.
    EXPECT_FALSE(plot->isDirty());
}

TEST_F(HistogramPlotTest, ZoomingOutPastEitherDefaultBoundResetsTheView)
{
    make({TestSupport::dropletsOfPattern(1, 10)});
    select({Index{0}});
    const auto defaults = plot->navigator()->defaultBounds();
    ASSERT_TRUE(defaults);
    // The shift is a tenth of the default width. Moving both bounds by it puts the upper bound
    // past its default when shift is positive, and the lower bound past its default when it is
    // negative.
    const double shift = (defaults->xMax - defaults->xMin) / 10;
    // Where the canvas's magnifier left the view after a wheel step out, one bound past its default:
    // the plot's own wheel handling then resets it, whichever bound it is.
    for (const double by : {shift, -shift}) {
        SCOPED_TRACE(by > 0 ? "upper bound past" : "lower bound past");
        plot->setAxisScale(QwtPlot::xBottom, defaults->xMin + by, defaults->xMax + by);
        plot->replot();
        // An angle delta of (0, -120) is one wheel notch backwards, the step out that the comment
        // above describes.
        QWheelEvent wheel(QPointF(10, 10), QPointF(plot->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot.get(), &wheel);
        // Both bounds must be back on the defaults, not just the one that was pushed past.
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), defaults->xMin);
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), defaults->xMax);
    }
}

TEST_F(HistogramPlotTest, ThresholdShowsForOneChamberOrValuesLockedTogether)
{
    make({TestSupport::dropletsOfPattern(1, 10), TestSupport::dropletsOfPattern(1, 10)});
    select({Index{0}});
    EXPECT_TRUE(plot->threshold()->isVisible());
    // 1000 is the fixture's threshold for this chamber and channel; the unauthorised drag test
    // below reads the same value.
    EXPECT_EQ(plot->threshold()->value(), 1000.0);

    // With values not locked together, two chambers have no single threshold to show, so the line
    // hides.
    temporary().setValuesLockedTogether(false);
    select({Index{0}, Index{1}});
    EXPECT_FALSE(plot->threshold()->isVisible());

    temporary().setValuesLockedTogether(true);
    select({Index{0}, Index{1}});
    EXPECT_TRUE(plot->threshold()->isVisible());

    // An empty selection hides the line whatever the lock setting.
    select({});
    EXPECT_FALSE(plot->threshold()->isVisible());
}

TEST_F(HistogramPlotTest, ADragRecordsTheRoundedClampedValue)
{
    make({TestSupport::dropletsOfPattern(1, 10)});
    select({Index{0}});
    const auto upper = plot->axisScaleDiv(QwtPlot::xBottom).upperBound();
    struct Case
    {
        double to;
        std::size_t stored;
    };
    // 1234.6 rounds to 1235, -50 is clamped to 0, and anything past the axis's upper bound is
    // stored as that bound rounded to the nearest integer.
    for (const auto& [to, stored] : {Case{1234.6, 1235}, Case{-50, 0}, Case{upper + 1000, static_cast<std::size_t>(std::llround(upper))}}) {
        plot->threshold()->setPosition(to);
        plot->navigator()->setPanningEnabled(true);
        // The editor reports the moved line when a drag ends.
        emit plot->findChild<ZoningEditor::PlotItemEditor*>()->endItemMoving({plot->threshold()});
        // The stored value is read back from the experiment's temporary zoning for channel 0,
        // chamber 0, not from the line itself.
        EXPECT_EQ(LibLumetQt::Zoning::zoningThresholdOfChannel(dataSet->experiment().temporaryZoning(), 0, Index{0}), stored)
            << to;
    }
}

TEST_F(HistogramPlotTest, ADragIsAuditedWithTheIntegerValue)
{
    make({TestSupport::dropletsOfPattern(1, 10)});
    // Passing false leaves the line editable, while the true passed at 184 locks it.
    Testing::RegulatedPlotData regulated(*dataSet, false);
    select({Index{0}});
    plot->threshold()->setPosition(1234.6);
    emit plot->findChild<ZoningEditor::PlotItemEditor*>()->endItemMoving({plot->threshold()});
    // The audit text carries the rounded integer 1235, not the 1234.6 the line was moved to.
    EXPECT_EQ(regulated.auditMessages(),
              (std::vector<std::wstring>{L"Threshold of channel " + dataSet->channelName(0).toStdWString() +
                                         L" for chamber " + dataSet->experiment().chamber(Index{0}).displayName() +
                                         L" has a new position: 1235"}));
}

TEST_F(HistogramPlotTest, WithoutTheRightToAnalyseTheLineWritesNothing)
{
    // The fixture is built by hand so that the regulation exists before the plot is constructed;
    // make would build the plot first.
    TestSupport::ensureWidgetApplication();
    TestSupport::PlotFixture fixture;
    fixture.chambers = {TestSupport::dropletsOfPattern(1, 10)};
    dataSet = TestSupport::plotDataSet(fixture);
    Testing::RegulatedPlotData regulated(*dataSet, true);
    plot = std::make_unique<HistogramPlot>(dataSet.get(), 0, nullptr);
    select({Index{0}});
    EXPECT_TRUE(plot->threshold()->isLocked());

    plot->threshold()->setPosition(3000);
    emit plot->findChild<ZoningEditor::PlotItemEditor*>()->endItemMoving({plot->threshold()});
    // A locked line changes nothing: the zoning keeps 1000, no audit is written, and the line
    // moves back to 1000.
    EXPECT_EQ(LibLumetQt::Zoning::zoningThresholdOfChannel(dataSet->experiment().temporaryZoning(), 0, Index{0}), 1000U);
    EXPECT_TRUE(regulated.auditMessages().empty());
    EXPECT_EQ(plot->threshold()->value(), 1000.0);
    // The plot is destroyed while the local regulated object still exists; otherwise the fixture's
    // plot would outlive it.
    plot.reset();
}

TEST_F(HistogramPlotTest, LogarithmicScaleStartsAtHalfAfterTheTimer)
{
    make({TestSupport::dropletsOfPattern(1, 10)});
    select({Index{0}});
    // false selects the logarithmic scale. The lower bound of 0.5 is only applied once the timer
    // fires, hence the 150 ms wait.
    plot->setYAxisScaleLinearOrLog(false);
    EXPECT_FALSE(plot->isAxisScaleLinear());
    QTest::qWait(150);
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0.5);
}

TEST_F(HistogramPlotTest, TheLogarithmicTimerNeverOutlivesThePlot)
{
    make({TestSupport::dropletsOfPattern(1, 10)});
    plot->setYAxisScaleLinearOrLog(false);
    // The plot is destroyed while its timer is still pending. The wait then gives the timer time
    // to fire, and the test passes as long as nothing crashes.
    plot.reset();
    QTest::qWait(150);
    SUCCEED();
}

TEST_F(HistogramPlotTest, AChannelWithoutColourCodeLogsAndStaysEmpty)
{
    // Channel 9 is passed as the plot's channel; this is the channel the test expects to have no
    // colour code.
    make({TestSupport::dropletsOfPattern(1, 10)}, 9);
    // The capture starts after make, so it only holds output from the select call.
    Testing::LogCapture log;
    select({Index{0}});
    EXPECT_TRUE(plot->histograms().isEmpty());
    // The draw stops short, so the dirty flag set before the redraw is never cleared.
    EXPECT_TRUE(plot->isDirty());
    EXPECT_NE(log.text().find("has no colour code"), std::string::npos) << log.text();
    // The zoning has no threshold of that channel either: the line is hidden, no error pop-up.
    EXPECT_FALSE(plot->threshold()->isVisible());
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Message), 0U);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

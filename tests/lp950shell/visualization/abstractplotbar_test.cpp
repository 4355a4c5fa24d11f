/*
 * Tests the shared redraw rules of bar plots through a small subclass that counts bar fills and
 * replots. Each test builds a data set from a two-entry chamber fixture and usually picks
 * population 0 so that the bar items exist. The tests then show, hide or reselect the plot and
 * check the counters, the dirty flag, the marker samples and the log. One test holds the data
 * set's write lock on another thread to show that a redraw is skipped while a writer holds it, not
 * waited for.
 */
#include "visualization/dotplots/abstractplotbar.h"

#include "lp950shell/visualization/testdotplot.h"

#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_intervalcurve.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Testing::LogCapture;

class TestBarPlot : public AbstractPlotBar
{
    Q_OBJECT

public:
    explicit TestBarPlot(LibLumetQt::Data::ExperimentDataSet* dataSet)
        : AbstractPlotBar(dataSet, nullptr)
    {
    }
    // One bar per selected row, so the count follows the second argument of
    // onChamberSelectionChanged.
    std::size_t barCount() const override { return rowSelection().size(); }
    void fillBars() override
    {
        ++fills;
        // A single sample gives the tests a visible sign that a fill ran: markerItem()->dataSize()
        // becomes 1.
        markerItem()->setSamples(QVector<QPointF>{QPointF(0, 1)});
    }
    QColor barColor() const override { return Qt::red; }
    QString fileNamePrefix() const override { return QStringLiteral("bars"); }
    void replot() override
    {
        ++replots;
        // Counting first and then deferring to the base keeps the real replot, so the counter only
        // observes it.
        AbstractPlotBar::replot();
    }
    // The population must be set before createBarItems. Without it, show only replots empty axes
    // and never fills.
    void choosePopulation()
    {
        setPopulationId(LibLumetQt::Population::Index(0));
        createBarItems();
    }

    int fills = 0;
    int replots = 0;
};

class AbstractPlotBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::PlotFixture fixture;
        fixture.chambers = {{0, 1}, {1}};
        fixture.selectedPopulationZones = std::vector<std::size_t>{1};
        dataSet = TestSupport::plotDataSet(fixture);
    }
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
};

TEST_F(AbstractPlotBarTest, RedrawsOnEveryShowEvenWhenNothingChanged)
{
    TestBarPlot plot(dataSet.get());
    plot.choosePopulation();
    plot.show();
    EXPECT_EQ(plot.fills, 1);
    plot.hide();
    plot.show();
    EXPECT_EQ(plot.fills, 2);
    // A completed show leaves the plot clean even though it was already up to date.
    EXPECT_FALSE(plot.isDirty());
    EXPECT_EQ(plot.markerItem()->dataSize(), 1U);
}

TEST_F(AbstractPlotBarTest, SkippedWhileAWriterHoldsTheLock)
{
    TestBarPlot plot(dataSet.get());
    plot.choosePopulation();
    std::promise<void> locked;
    std::promise<void> release;
    std::thread writer([&] {
        dataSet->lock().lockForWrite();
        locked.set_value();
        release.get_future().wait();
        dataSet->lock().unlock();
    });
    // Waiting here ensures the writer holds the lock before the plot tries to draw.
    locked.get_future().wait();
    LogCapture log;
    plot.show();
    plot.onChamberSelectionChanged({Index(0)}, {Index(0)});
    // The release must come before join, or the writer waits forever and join never returns.
    release.set_value();
    writer.join();
    EXPECT_EQ(plot.fills, 0);
    EXPECT_EQ(plot.replots, 0);
    EXPECT_TRUE(plot.isDirty());
    // A skipped draw writes nothing to the log, unlike the drawn-but-empty case below, which logs
    // its timing.
    EXPECT_EQ(log.text(), "");
}

TEST_F(AbstractPlotBarTest, WithoutPopulationReplotsEmptyAxesAndLogs)
{
    TestBarPlot plot(dataSet.get());
    LogCapture log;
    plot.show();
    EXPECT_EQ(plot.fills, 0);
    EXPECT_EQ(plot.replots, 1);
    EXPECT_NE(log.text().find("TestBarPlot drawn in "), std::string::npos) << log.text();
}

TEST_F(AbstractPlotBarTest, SelectionSizeCountsRowsAndItemsTakeTheBarColour)
{
    TestBarPlot plot(dataSet.get());
    plot.onChamberSelectionChanged({Index(0), Index(1)}, {Index(0)});
    // Chambers 0 and 1 are given but only row 0, and the size counts rows, so it is 1.
    EXPECT_EQ(plot.currentSelectionSize(), 1);
    plot.choosePopulation();
    ASSERT_NE(plot.intervalItem1(), nullptr);
    EXPECT_EQ(plot.intervalItem2()->pen().color(), QColor(Qt::red));
    // Only the second interval item takes part in autoscaling; the first is left out of it.
    EXPECT_TRUE(plot.intervalItem2()->testItemInterest(QwtPlotItem::ScaleInterest));
    EXPECT_FALSE(plot.intervalItem1()->testItemInterest(QwtPlotItem::ScaleInterest));
    EXPECT_EQ(plot.markerItem()->style(), QwtPlotCurve::NoCurve);
    // Made again, the items replace the previous ones.
    plot.choosePopulation();
    // Two interval items plus the marker: recreating them replaces the old ones instead of adding
    // three more.
    EXPECT_EQ(plot.itemList().size(), 3);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

#include "abstractplotbar_test.moc"

/*
 * Tests AbstractDotplot through TestDotplot, which counts extractions and replots, keeps the last
 * extracted chambers and runs test hooks during a redraw. The fixture's data set has three
 * chambers. By the counts the tests expect, chamber 0 gives 3 points, chamber 1 gives 5 and
 * chamber 2 gives 2. Tests drive onChamberSelectionChanged, show and requestRedraw, then check
 * when a redraw happens, how many points the curves hold, what is logged and that the data set's
 * lock is free after failures. Writer holds the write lock from another thread. The last tests
 * cover symbol colours, z order and axis title fonts.
 */
#include "lp950shell/visualization/testdotplot.h"

#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <regex>
#include <stdexcept>
#include <thread>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Testing::LogCapture;
using Testing::TestDotplot;
using TestSupport::dropletsOfPattern;
using TestSupport::PlotFixture;

class AbstractDotplotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        PlotFixture fixture;
        fixture.chambers = {dropletsOfPattern(1, 3), dropletsOfPattern(5, 5), dropletsOfPattern(0, 2)};
        dataSet = TestSupport::plotDataSet(fixture);
    }

    // Builds chamber indices from plain positions. A position beyond the data set, such as 3, is
    // kept as given.
    static QList<Index> chambers(std::initializer_list<std::size_t> positions)
    {
        QList<Index> list;
        for (const auto p : positions)
            list.append(Index(p));
        return list;
    }

    // Adds up the points of every curve created so far. A plot with no curves yet gives 0.
    static std::size_t pointCount(const TestDotplot& plot)
    {
        std::size_t count = 0;
        for (std::size_t k = 0; k < plot.curvesCreated(); ++k)
            count += plot.curve(k)->dataSize();
        return count;
    }

    // Plots keep a raw pointer to this data set. Plots are locals of each test body, so they are
    // destroyed before the fixture releases the data set.
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
};

// Holds the data set's write lock on another thread until released.
class Writer
{
public:
    // The constructor returns only once the thread holds the write lock, so every call made
    // afterwards meets a locked data set.
    explicit Writer(QReadWriteLock& lock)
        : m_thread([this, &lock] {
            lock.lockForWrite();
            m_locked.set_value();
            m_release.get_future().wait();
            lock.unlock();
        })
    {
        // Waiting here is what makes the lock certain to be held when the test continues.
        m_locked.get_future().wait();
    }
    // The destructor releases the lock first, because joining a thread that still waits for
    // release would block forever.
    ~Writer()
    {
        release();
        m_thread.join();
    }
    void release()
    {
        // The exchange makes release idempotent. An explicit release followed by the destructor
        // sets the promise only once, and setting it a second time would throw.
        if (!m_released.exchange(true))
            m_release.set_value();
    }

private:
    std::promise<void> m_locked;
    std::promise<void> m_release;
    std::atomic<bool> m_released{false};
    // Declared last so that both promises and the flag are constructed before the thread that uses
    // them starts.
    std::thread m_thread;
};

TEST_F(AbstractDotplotTest, HiddenPlotRedrawsOnceOnShowWithTheLastSelection)
{
    TestDotplot plot(dataSet.get());
    // Three changes made while the plot is hidden only mark it dirty, with no extraction.
    plot.onChamberSelectionChanged(chambers({0}), {});
    plot.onChamberSelectionChanged(chambers({1}), {});
    plot.onChamberSelectionChanged(chambers({0, 1}), {});
    EXPECT_EQ(plot.extractions, 0);
    EXPECT_TRUE(plot.isDirty());

    // Showing the plot runs one extraction with the last selection only, {0,1}, which gives 3 + 5
    // = 8 points.
    plot.show();
    EXPECT_EQ(plot.extractions, 1);
    EXPECT_EQ(plot.lastExtracted, (std::vector<Index>{Index(0), Index(1)}));
    EXPECT_FALSE(plot.isDirty());
    EXPECT_EQ(pointCount(plot), 8U);
}

TEST_F(AbstractDotplotTest, VisiblePlotRedrawsAtOnceOnEveryChangeEvenTheSameSelection)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    plot.onChamberSelectionChanged(chambers({0}), {});
    EXPECT_EQ(plot.extractions, 1);
    // A visible plot does no de-duplication, so repeating selection {0} extracts a second time.
    plot.onChamberSelectionChanged(chambers({0}), {});
    EXPECT_EQ(plot.extractions, 2);
    EXPECT_FALSE(plot.isDirty());
    EXPECT_EQ(plot.currentSelectionSize(), 1);
    // The same size is also readable through the Qt property system.
    EXPECT_EQ(plot.property("currentSelectionSize").toInt(), 1);
}

TEST_F(AbstractDotplotTest, EmptySelectionEmptiesEveryCurveReplotsAndLogs)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    plot.onChamberSelectionChanged(chambers({1}), {});
    EXPECT_GT(plot.nbOfRenderedCurves(), 0);
    LogCapture log;
    const int replots = plot.replots;
    // An empty selection still counts as a redraw: curves are emptied, one replot follows and the
    // timing line is logged.
    plot.onChamberSelectionChanged({}, {});
    EXPECT_EQ(plot.nbOfRenderedCurves(), 0);
    EXPECT_EQ(plot.replots, replots + 1);
    // The curves are emptied but kept, one per colour class.
    EXPECT_EQ(plot.curvesCreated(), colorClassCount);
    EXPECT_NE(log.text().find("drawn in"), std::string::npos);
}

TEST_F(AbstractDotplotTest, EachRedrawLogsItsClassAndTimeAtTraceLevel)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    LogCapture log;
    plot.onChamberSelectionChanged(chambers({0, 1, 2}), {});
    // The line must carry the trace level, the full class name and a whole number of milliseconds,
    // followed by a newline.
    const std::regex line(R"(\[trace\] - Korvan::Gui::Visualization::Dotplots::Testing::TestDotplot drawn in \d+ms\n)");
    EXPECT_TRUE(std::regex_search(log.text(), line)) << log.text();
}

TEST_F(AbstractDotplotTest, WriterHoldingTheLockLeavesPictureAndDirtyFlag)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    plot.onChamberSelectionChanged(chambers({0}), {});
    const auto before = pointCount(plot);
    {
        // With the write lock held elsewhere, the redraw cannot read the data set. It extracts
        // nothing, keeps the old points, logs nothing and stays dirty.
        Writer writer(dataSet->lock());
        LogCapture log;
        plot.onChamberSelectionChanged(chambers({1}), {});
        EXPECT_EQ(plot.extractions, 1);
        EXPECT_TRUE(plot.isDirty());
        EXPECT_EQ(pointCount(plot), before);
        EXPECT_EQ(log.text(), "");
    }
    // The next request draws it.
    plot.requestRedraw();
    EXPECT_FALSE(plot.isDirty());
    EXPECT_EQ(pointCount(plot), 5U);
}

TEST_F(AbstractDotplotTest, ChamberBeyondThePipelineGivesNoReplot)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    plot.onChamberSelectionChanged(chambers({0}), {});
    const int replots = plot.replots;
    LogCapture log;
    // Chamber index 3 lies beyond the three chambers, so the redraw gives up without a replot,
    // without an extraction count and without a log line.
    plot.onChamberSelectionChanged(chambers({0, 3}), {});
    EXPECT_EQ(plot.replots, replots);
    EXPECT_EQ(plot.extractions, 1);
    EXPECT_TRUE(plot.isDirty());
    EXPECT_EQ(log.text(), "");
    // The lock was released.
    EXPECT_TRUE(dataSet->lock().tryLockForWrite());
    dataSet->lock().unlock();
}

TEST_F(AbstractDotplotTest, FailingTaskLeavesThePlotEmptyAndDirtyAndReleasesTheLock)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    plot.onChamberSelectionChanged(chambers({0}), {});
    // The hook throws inside the task for chamber 1 only. The error text must reach the log
    // unchanged.
    plot.inTask = [](Index chamber) {
        if (chamber.position == 1)
            throw std::out_of_range("invalid map<K, T> key");
    };
    LogCapture log;
    plot.onChamberSelectionChanged(chambers({0, 1, 2}), {});
    EXPECT_TRUE(plot.isDirty());
    // A failed redraw leaves no curve drawn rather than a partial picture.
    EXPECT_EQ(plot.nbOfRenderedCurves(), 0);
    EXPECT_NE(log.text().find("[error] - Korvan::Gui::Visualization::Dotplots::Testing::TestDotplot could not be drawn: "
                              "invalid map<K, T> key"),
              std::string::npos)
        << log.text();
    EXPECT_TRUE(dataSet->lock().tryLockForWrite());
    dataSet->lock().unlock();
}

TEST_F(AbstractDotplotTest, WriterThatStartsWaitingDuringARedrawCausesNoDeadlock)
{
    TestDotplot plot(dataSet.get());
    std::atomic<bool> written{false};
    std::thread writer;
    // The hook starts a writer while the redraw holds the lock for reading. A QReadWriteLock
    // blocks new readers once a writer waits, so tasks that took fresh read locks would wait
    // forever.
    plot.duringExtraction = [&] {
        writer = std::thread([&] {
            dataSet->lock().lockForWrite();
            written = true;
            dataSet->lock().unlock();
        });
        // Give the writer time to queue on the lock that this redraw holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    // Tasks read the data set while the writer waits.
    plot.inTask = [](Index) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
    plot.show();
    plot.onChamberSelectionChanged(chambers({0, 1, 2}), {});
    // Joining assumes the hook ran. The test passes only if the redraw finished, the writer then
    // got its lock, and all 10 points were drawn.
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_FALSE(plot.isDirty());
    EXPECT_EQ(pointCount(plot), 10U);
}

TEST_F(AbstractDotplotTest, PlotOnAChannelTheExperimentLacksDrawsNothingAndDoesNotThrow)
{
    // 1D plots are made on channels 0, 1, 2 before the experiment's channels are known.
    TestDotplot plot(dataSet.get(), 1);
    plot.show();
    LogCapture log;
    plot.onChamberSelectionChanged(chambers({0, 1}), {});
    // A missing channel is not treated as a failure: the plot is left clean, draws no curves and
    // logs no error.
    EXPECT_FALSE(plot.isDirty());
    EXPECT_EQ(plot.nbOfRenderedCurves(), 0);
    EXPECT_EQ(log.text().find("[error]"), std::string::npos);
}

TEST_F(AbstractDotplotTest, CurvesTakeTheClassColoursWithThePenHalfwayToOpaque)
{
    struct Case
    {
        int alpha;
        int penAlpha;
    };
    // The pen's alpha lies halfway between the brush's alpha and 255, rounded down. For example,
    // (250 + 255) / 2 = 252 and (0 + 255) / 2 = 127.
    for (const auto& c : {Case{250, 252}, Case{0, 127}, Case{255, 255}}) {
        TestDotplot plot(dataSet.get());
        plot.setAlpha(c.alpha);
        plot.setDotSize(4);
        plot.show();
        plot.onChamberSelectionChanged(chambers({0}), {});
        // Only the seventh curve is checked, and selecting chamber 0 alone is expected to give it
        // this colour.
        const auto* symbol = plot.curve(6)->symbol();
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->pen().color().alpha(), c.penAlpha) << c.alpha;
        EXPECT_EQ(symbol->brush().color().alpha(), c.alpha);
        EXPECT_EQ(symbol->brush().color().rgb(), QColor("#A6539B").rgb());
        EXPECT_EQ(symbol->size(), QSize(4, 4));
        EXPECT_EQ(symbol->style(), QwtSymbol::Ellipse);
        // NoCurve means only the symbols are drawn, with no line joining the points.
        EXPECT_EQ(plot.curve(6)->style(), QwtPlotCurve::NoCurve);
    }
}

TEST_F(AbstractDotplotTest, SelectedClassIsPaintedAboveTheOthers)
{
    TestDotplot plot(dataSet.get());
    // The selection is set while the plot is hidden, so the z values are checked on the picture
    // drawn at show.
    plot.onChamberSelectionChanged(chambers({0}), {});
    plot.show();
    // Curve 0 is raised to z 10 and every other class stays at 0, so its points are painted last.
    EXPECT_EQ(plot.curve(0)->z(), 10);
    for (std::size_t k = 1; k < colorClassCount; ++k)
        EXPECT_EQ(plot.curve(k)->z(), 0) << k;
}

TEST_F(AbstractDotplotTest, ColourModeChangeRedrawsAVisiblePlot)
{
    TestDotplot plot(dataSet.get());
    plot.show();
    plot.onChamberSelectionChanged(chambers({0}), {});
    // Changing the colour mode of a visible plot costs one more extraction, bringing the count to
    // two.
    plot.setColorMode(1);
    EXPECT_EQ(plot.extractions, 2);
    EXPECT_EQ(plot.property("colorMode").toInt(), 1);
}

TEST(AbstractDotplotTitle, FontFollowsTheTitleLength)
{
    TestSupport::ensureWidgetApplication();
    struct Case
    {
        int length;
        int weight;
        int points;
    };
    // The font changes between lengths 35 and 36. Titles of 35 characters or fewer get weight 63
    // at 11 points, and longer titles get weight 50 at 10 points.
    for (const auto& c : {Case{1, 63, 11}, Case{35, 63, 11}, Case{36, 50, 10}, Case{80, 50, 10}}) {
        const auto title = AbstractDotplot::makeAxisTitle(QString(c.length, QLatin1Char('x')));
        EXPECT_EQ(title.font().weight(), c.weight) << c.length;
        EXPECT_EQ(title.font().pointSize(), c.points) << c.length;
        // Wrap-anywhere is set at every length, so long titles without spaces can still break.
        EXPECT_TRUE(title.renderFlags() & Qt::TextWrapAnywhere);
    }
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

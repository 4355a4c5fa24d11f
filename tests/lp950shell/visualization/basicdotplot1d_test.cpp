#include "visualization/dotplots/basicdotplot1d.h"
#include "visualization/dotplots/chambernameaxis2.h"
#include "visualization/dotplots/dotlayer.h"
#include "visualization/dotplots/plotsettingswidget.h"

#include "lp950shell/visualization/queuedredraws.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QSignalSpy>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using TestSupport::ScriptedDialogs;

class BasicDotplot1dTest : public ::testing::Test
{
protected:
    void make(std::vector<std::size_t> counts)
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::PlotFixture fixture;
        for (const auto count : counts)
            fixture.chambers.push_back(TestSupport::dropletsOfPattern(1, count));
        dataSet = TestSupport::plotDataSet(fixture);
        plot = std::make_unique<BasicDotplot1d>(dataSet.get(), 0, nullptr);
        plot->resize(600, 400);
        plot->updateAxis(LibLumetQt::Data::axisParametersOf(dataSet.get()));
        plot->show();
    }
    void select(const std::vector<std::size_t>& positions)
    {
        std::vector<Index> chambers;
        for (const auto position : positions)
            chambers.push_back(Index{position});
        plot->setSelection(chambers, {});
        plot->redraw();
    }
    // Fluorescence by horizontal position, over every colour class.
    std::map<double, double> points() const
    {
        std::map<double, double> result;
        for (std::size_t k = 0; k < colorClassCount; ++k) {
            const auto* data = plot->curve(k)->data();
            for (std::size_t i = 0; i < data->size(); ++i)
                result[data->sample(i).x()] = data->sample(i).y();
        }
        return result;
    }
    std::vector<double> separatorPositions() const
    {
        std::vector<double> result;
        for (const auto* separator : plot->chamberSeparators())
            result.push_back(separator->xValue());
        return result;
    }

    // Declared first so that it outlives the plot: no dialog of a test ever waits for a user.
    ScriptedDialogs fixtureDialogs;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<BasicDotplot1d> plot;
};

TEST_F(BasicDotplot1dTest, ChambersLieSideBySideWithSeparatorsAndLabelsAtTheirMiddles)
{
    make({10, 0, 6});
    select({0, 1, 2});

    EXPECT_TRUE(plot->multiChamber());
    EXPECT_EQ(separatorPositions(), (std::vector<double>{10, 10}));
    const auto& division = plot->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(division.lowerBound(), 0.0);
    EXPECT_EQ(division.upperBound(), 116.0);
    EXPECT_EQ(division.ticks(QwtScaleDiv::MajorTick), (QList<double>{5, 10, 13}));
    EXPECT_EQ(division.ticks(QwtScaleDiv::MinorTick), (QList<double>{10, 10, 16}));
    EXPECT_EQ(plot->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Chamber number"));
    ASSERT_NE(plot->chamberAxis(), nullptr);
    EXPECT_EQ(plot->chamberAxis()->labels.size(), 3U);
    EXPECT_FALSE(plot->chamberAxis()->label(5).isEmpty());
    EXPECT_TRUE(plot->chamberAxis()->label(6).isEmpty());
    EXPECT_EQ(points().size(), 16U);
}

TEST_F(BasicDotplot1dTest, OneChamberHasNoSeparatorAndAnAutomaticAxis)
{
    make({10, 6});
    select({0, 1});
    select({1});

    EXPECT_FALSE(plot->multiChamber());
    EXPECT_TRUE(plot->chamberSeparators().isEmpty());
    EXPECT_TRUE(plot->axisAutoScale(QwtPlot::xBottom));
    EXPECT_EQ(plot->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Cumulated droplet index"));
    EXPECT_EQ(plot->chamberAxis(), nullptr);
}

TEST_F(BasicDotplot1dTest, PanningKeepsTheChamberLabels)
{
    make({10, 0, 6});
    select({0, 1, 2});
    plot->setAxisScale(QwtPlot::xBottom, 3, 30);
    plot->updateAxes();
    emit plot->navigator()->xAxisDivHasChanged();

    const auto& division = plot->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(division.lowerBound(), 3.0);
    EXPECT_EQ(division.upperBound(), 30.0);
    EXPECT_EQ(division.ticks(QwtScaleDiv::MajorTick), (QList<double>{5, 10, 13}));
}

TEST_F(BasicDotplot1dTest, SpatialKeepsThePipelineOrderAndShuffledIsStable)
{
    make({20});
    select({0});
    // Droplet d reads 5000 + d in its bright channel.
    const auto order = Dotplot1dExtraction::shuffledOrder(20, 0);
    const auto shuffled = points();
    ASSERT_EQ(shuffled.size(), 20U);
    for (std::size_t d = 0; d < order.size(); ++d)
        EXPECT_EQ(shuffled.at(order[d]), 5000.0 + static_cast<double>(d));
    plot->redraw();
    EXPECT_EQ(points(), shuffled);

    ScriptedDialogs dialogs;
    dialogs.queueModal([](QDialog& dialog) {
        auto* widget = dialog.findChild<PlotSettingsWidget*>();
        if (widget)
            emit widget->newDisplayMode(QStringLiteral("Spatial"));
        return 0;
    });
    plot->setupSettingsPopup();
    EXPECT_EQ(plot->displayMode(), Dotplot1dExtraction::Spatial);
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    const auto spatial = points();
    for (int d = 0; d < 20; ++d)
        EXPECT_EQ(spatial.at(d), 5000.0 + d);
}

TEST_F(BasicDotplot1dTest, AnUnknownDisplayModeOrdersAsSpatial)
{
    make({5});
    plot->onNewDisplayMode(QStringLiteral("Diagonal"));
    EXPECT_EQ(plot->displayMode(), -1);
    select({0});
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(points().at(d), 5000.0 + d);
}

TEST_F(BasicDotplot1dTest, HelpGoesThroughTheDialogService)
{
    make({5});
    ScriptedDialogs dialogs;
    plot->displayHelpPopup();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Help), 1U);
}

// Four chambers of 100,000 droplets: more than one turn's share, so that a queued redraw takes
// a turn for the first three chambers, one for the last and the join, and one to show them.
constexpr std::size_t manyDroplets = 100000;

// Pixels of two pictures of one size whose colours differ by more than rounding.
int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q))});
            differing += difference > 8 ? 1 : 0;
        }
    }
    return differing;
}

TEST_F(BasicDotplot1dTest, AQueuedRedrawSpreadOverTurnsShowsWhatARedrawAtOnceShows)
{
    make({manyDroplets, manyDroplets, manyDroplets, manyDroplets});
    select({3, 1, 2, 0});
    const auto atOnce = points();
    const auto separatorsAtOnce = separatorPositions();
    ASSERT_EQ(atOnce.size(), 4 * manyDroplets);

    select({0});
    plot->onChamberSelectionChanged({Index{3}, Index{1}, Index{2}, Index{0}}, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(plot->isDirty()) << "the whole redraw was made in one turn";
    EXPECT_EQ(points().size(), manyDroplets) << "the plot shows a half-made redraw";
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    EXPECT_FALSE(plot->isDirty());
    EXPECT_EQ(points(), atOnce);
    EXPECT_EQ(separatorPositions(), separatorsAtOnce);
}

TEST_F(BasicDotplot1dTest, ARequestDuringARedrawSpreadOverTurnsDropsWhatWasExtracted)
{
    make({manyDroplets, manyDroplets, manyDroplets, manyDroplets});
    select({0});
    plot->onChamberSelectionChanged({Index{0}, Index{1}, Index{2}, Index{3}}, {});
    // The first chambers extracted, then the last one with the join under way.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    plot->onChamberSelectionChanged({Index{3}, Index{2}, Index{1}, Index{0}}, {});
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    const auto shown = points();
    const auto separatorsShown = separatorPositions();
    EXPECT_FALSE(plot->isDirty());

    select({3, 2, 1, 0});
    EXPECT_EQ(shown, points());
    EXPECT_EQ(separatorsShown, separatorPositions());
}

TEST_F(BasicDotplot1dTest, ARedrawSpreadOverTurnsPaintsTheCanvasWithDotsPaintedAway)
{
    make({manyDroplets, manyDroplets, manyDroplets, manyDroplets});
    select({0});
    // Whatever paint of the first chamber's dots is still due happens now, before the count.
    plot->canvas()->grab();
    QCoreApplication::processEvents();
    const int renderings = plot->dotLayer().renderings();
    plot->onChamberSelectionChanged({Index{3}, Index{1}, Index{2}, Index{0}}, {});
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    const QImage away = plot->canvas()->grab().toImage();
    // No canvas paint, in any turn of the redraw or after it, drew the dots on the window's thread:
    // the canvas took the task's picture of them.
    EXPECT_EQ(plot->dotLayer().renderings(), renderings);

    select({3, 1, 2, 0});
    const QImage here = plot->canvas()->grab().toImage();
    EXPECT_GT(plot->dotLayer().renderings(), renderings);
    ASSERT_EQ(away.size(), here.size());
    int dotted = 0;
    for (int y = 0; y < here.height(); ++y) {
        for (int x = 0; x < here.width(); ++x)
            dotted += here.pixel(x, y) != here.pixel(0, 0) ? 1 : 0;
    }
    const int differing = differingPixels(away, here);
    EXPECT_GT(dotted, here.width() * here.height() / 10);
    EXPECT_LE(differing, here.width() * here.height() / 1000) << "of " << dotted << " drawn pixels";
}

// Holds the first background task of a kind at its start until released, and tells when that task
// has ended (its end announced to the window's thread).
class TaskGate
{
public:
    explicit TaskGate(BasicDotplot1d::BackgroundTask held)
    {
        BasicDotplot1d::setTaskProbe([this, held](BasicDotplot1d::BackgroundTask task, bool ended) {
            thread_local bool holding = false;
            std::unique_lock lock(m_mutex);
            if (ended) {
                if (holding) {
                    holding = false;
                    m_ended = true;
                }
                return;
            }
            if (task != held || m_held)
                return;
            m_held = true;
            holding = true;
            m_released.wait(lock, [this] { return m_release; });
        });
    }
    ~TaskGate()
    {
        release();
        BasicDotplot1d::setTaskProbe({});
    }

    // Runs the window's turns until the task is held (at most ten seconds).
    bool waitUntilHeld() { return runUntil([this] { return m_held; }); }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_release = true;
        m_released.notify_all();
    }
    // Runs the window's turns until the held task has ended and its announcement was delivered.
    bool waitUntilEnded()
    {
        if (!runUntil([this] { return m_ended; }))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

private:
    template <typename Condition>
    bool runUntil(Condition condition)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            {
                const std::lock_guard lock(m_mutex);
                if (condition())
                    return true;
            }
            if (waited.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    bool m_release = false;
    bool m_ended = false;
};

// A plot given another selection, or removed, while a task of its redraw runs beside the window:
// the task's end finds nothing of it to complete, and a plot still there shows the new selection
// as a redraw made at once does.
TEST_F(BasicDotplot1dTest, ANewSelectionOrARemovalWhileATaskOfTheRedrawRunsLeavesTheTaskNothingToTouch)
{
    using Task = BasicDotplot1d::BackgroundTask;
    struct Case
    {
        const char* name;
        Task task;
        bool removed;
    };
    const Case cases[] = {
        {"a new selection while the extracted points are joined", Task::Join, false},
        {"removed while the extracted points are joined", Task::Join, true},
        {"a new selection while the dots are painted", Task::Paint, false},
        {"removed while the dots are painted", Task::Paint, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make({manyDroplets, manyDroplets, manyDroplets, manyDroplets});
        select({0});
        TaskGate gate(c.task);
        plot->onChamberSelectionChanged({Index{3}, Index{1}, Index{2}, Index{0}}, {});
        ASSERT_TRUE(gate.waitUntilHeld());
        if (c.removed) {
            plot.reset();
            gate.release();
            ASSERT_TRUE(gate.waitUntilEnded());
            EXPECT_FALSE(AbstractPlot::redrawsPending());
            continue;
        }
        plot->onChamberSelectionChanged({Index{2}, Index{0}, Index{1}}, {});
        // The new redraw runs its own turns and tasks while the old task is held.
        QCoreApplication::processEvents();
        gate.release();
        ASSERT_TRUE(gate.waitUntilEnded());
        ASSERT_TRUE(Testing::drawQueuedRedraws());
        EXPECT_FALSE(plot->isDirty());
        const auto shown = points();
        const auto separatorsShown = separatorPositions();
        const QImage away = plot->canvas()->grab().toImage();

        select({2, 0, 1});
        EXPECT_EQ(shown, points());
        EXPECT_EQ(separatorsShown, separatorPositions());
        const QImage here = plot->canvas()->grab().toImage();
        ASSERT_EQ(away.size(), here.size());
        EXPECT_LE(differingPixels(away, here), here.width() * here.height() / 1000);
    }
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

/*
 * Tests how AbstractPlot schedules redraws, using FakePlot, which records the chamber selection of
 * each redraw and whose visibility is a plain flag. A hidden plot only becomes dirty. A visible
 * plot that queues gathers the requests of one turn into a single redraw in a later event-loop
 * turn, one plot per turn. A plot that does not queue redraws on every request. RedrawHold defers
 * the plots it names until the last hold ends. Testing::drawQueuedRedraws runs the pending turns.
 */
#include "visualization/dotplots/abstractplot.h"

#include "lp950shell/visualization/queuedredraws.h"
#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;

// Records its redraws, which it queues unless told otherwise; its visibility is set by the test.
class FakePlot : public AbstractPlot
{
public:
    explicit FakePlot(LibLumetQt::Data::ExperimentDataSet* dataSet, bool queued = true)
        : AbstractPlot(dataSet)
    {
        // Queuing is chosen before any request is made, and it defaults to on.
        setRedrawsQueued(queued);
    }
    bool isVisible() const override { return visible; }
    void redraw() override
    {
        // Each redraw stores the selection it saw. Clearing the dirty flag here is what the
        // isDirty checks observe after a draw.
        drawn.push_back(chamberSelection());
        setDirty(false);
    }

    bool visible = false;
    std::vector<std::vector<Index>> drawn;
};

std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> oneChamber()
{
    // The queue's turns run in the event loop; the widget tests after these need a widget one.
    TestSupport::ensureWidgetApplication();
    // The tests select indices 1 to 3, which this one-chamber set lacks. FakePlot never reads the
    // data, so those indices only serve as markers.
    TestSupport::PlotFixture fixture;
    fixture.chambers = {{0}};
    return TestSupport::plotDataSet(fixture);
}

TEST(AbstractPlot, HiddenPlotOnlyBecomesDirty)
{
    const auto dataSet = oneChamber();
    FakePlot plot(dataSet.get());
    EXPECT_FALSE(plot.isDirty());
    plot.onChamberSelectionChanged({Index(0)}, {});
    plot.onChamberSelectionChanged({Index(1)}, {});
    plot.onChamberSelectionChanged({Index(2), Index(0)}, {Index(2), Index(0)});
    EXPECT_TRUE(plot.drawn.empty());
    EXPECT_TRUE(plot.isDirty());
    // The last selection is kept in the order given, {2, 0}, and its two rows are kept with it.
    EXPECT_EQ(plot.chamberSelection(), (std::vector<Index>{Index(2), Index(0)}));
    EXPECT_EQ(plot.rowSelection().size(), 2U);
    EXPECT_EQ(plot.currentSelectionSize(), 2);
}

TEST(AbstractPlot, RequestsOfOneTurnGiveOneRedrawInALaterTurn)
{
    const auto dataSet = oneChamber();
    FakePlot plot(dataSet.get());
    plot.visible = true;
    plot.onChamberSelectionChanged({Index(2)}, {});
    plot.onChamberSelectionChanged({Index(1)}, {});
    plot.requestRedraw();
    EXPECT_TRUE(plot.drawn.empty());
    EXPECT_TRUE(plot.isDirty());
    EXPECT_TRUE(AbstractPlot::redrawsPending());
    // Two changes and a request made in one turn give a single redraw, using the latest selection
    // {1}.
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    EXPECT_EQ(plot.drawn, (std::vector<std::vector<Index>>{{Index(1)}}));
    EXPECT_FALSE(plot.isDirty());

    // After the queue empties, a new request queues again rather than being absorbed.
    plot.requestRedraw();
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    EXPECT_EQ(plot.drawn.size(), 2U) << "a request after the redraw redraws again";
}

TEST(AbstractPlot, APlotThatDoesNotQueueRedrawsOnEveryRequest)
{
    const auto dataSet = oneChamber();
    FakePlot plot(dataSet.get(), false);
    plot.visible = true;
    plot.onChamberSelectionChanged({Index(1)}, {});
    plot.onChamberSelectionChanged({Index(1)}, {});
    plot.requestRedraw();
    // Every change and every request draws at once, even a repeated selection: 2 changes and 1
    // request give 3 draws.
    EXPECT_EQ(plot.drawn.size(), 3U);
    EXPECT_FALSE(plot.isDirty());
    EXPECT_FALSE(AbstractPlot::redrawsPending());
}

TEST(AbstractPlot, QueuedPlotsRedrawEachInATurnOfItsOwn)
{
    const auto dataSet = oneChamber();
    FakePlot first(dataSet.get());
    FakePlot second(dataSet.get());
    first.visible = true;
    second.visible = true;
    first.requestRedraw();
    second.requestRedraw();
    // A second request from a plot already queued adds no further redraw.
    first.requestRedraw();
    QCoreApplication::processEvents();
    EXPECT_EQ(first.drawn.size(), 1U);
    EXPECT_TRUE(second.drawn.empty()) << "both plots were drawn in one turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(first.drawn.size(), 1U);
    EXPECT_EQ(second.drawn.size(), 1U);
    EXPECT_FALSE(AbstractPlot::redrawsPending());
}

TEST(AbstractPlot, APlotHiddenOrGoneBeforeItsTurnIsNotDrawn)
{
    const auto dataSet = oneChamber();
    FakePlot hidden(dataSet.get());
    FakePlot shown(dataSet.get());
    hidden.visible = true;
    shown.visible = true;
    {
        FakePlot gone(dataSet.get());
        gone.visible = true;
        gone.requestRedraw();
        hidden.requestRedraw();
        shown.requestRedraw();
    }
    hidden.visible = false;
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    EXPECT_TRUE(hidden.drawn.empty());
    EXPECT_TRUE(hidden.isDirty()) << "it is drawn when next shown";
    EXPECT_EQ(shown.drawn.size(), 1U);
}

// setSelection replaces the whole selection and marks the plot dirty, but it draws nothing even
// when the plot is visible.
TEST(AbstractPlot, WholeSelectionReplacedWithoutRedraw)
{
    const auto dataSet = oneChamber();
    FakePlot plot(dataSet.get());
    plot.visible = true;
    plot.setSelection({Index(3)}, {});
    EXPECT_TRUE(plot.drawn.empty());
    EXPECT_TRUE(plot.isDirty());
    EXPECT_EQ(plot.chamberSelection(), std::vector<Index>{Index(3)});
}

TEST(AbstractPlot, HeldPlotsRedrawOnceWhenTheLastHoldGoes)
{
    const auto dataSet = oneChamber();
    FakePlot shown(dataSet.get());
    FakePlot hidden(dataSet.get());
    FakePlot untouched(dataSet.get());
    shown.visible = true;
    untouched.visible = true;
    {
        const RedrawHold outer({&shown, &hidden, &untouched});
        {
            // The holds nest: the plots are released only when the outer hold also ends.
            const RedrawHold inner({&shown});
            shown.onChamberSelectionChanged({Index(1)}, {});
            shown.requestRedraw();
            hidden.onChamberSelectionChanged({Index(2)}, {});
        }
        EXPECT_TRUE(shown.drawn.empty()) << "the outer hold still holds";
        shown.onChamberSelectionChanged({Index(3)}, {});
    }
    // The held plot redraws right as the last hold ends, once, with its latest selection {3}.
    EXPECT_EQ(shown.drawn, (std::vector<std::vector<Index>>{{Index(3)}}));
    EXPECT_TRUE(hidden.drawn.empty()) << "a hidden plot waits until it is shown";
    EXPECT_TRUE(hidden.isDirty());
    EXPECT_TRUE(untouched.drawn.empty()) << "nothing asked for a redraw";
    shown.requestRedraw();
    // Once the holds are gone, a request goes through the queue again.
    ASSERT_TRUE(Testing::drawQueuedRedraws());
    EXPECT_EQ(shown.drawn.size(), 2U) << "without a hold every request redraws again";
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

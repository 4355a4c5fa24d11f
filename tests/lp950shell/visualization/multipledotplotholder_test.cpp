/*
 * Tests the multi-page plot holder and its 2D form through two small page widgets, each holding
 * three recording test plots in fixed grid cells around a zoning panel. The fixture's load sets up
 * the data set's channels. The pages then go through loadPlotPages or loadNewPlotSets, are
 * completed with default bounds, and are handed to the experiment's plot sets. After that they are
 * switched, appended, removed and stored. Checks read the held pages, each plot's channel and
 * bounds, the axis calls the plots record, the navigation counts and the last audit line.
 */
#include "visualization/dotplot2dbasedwidget.h"
#include "visualization/multipledotplotholder.h"
#include "visualization/zoningwidget.h"

#include "lp950shell/pages/analyze/zoningpanelfixture.h"
#include "lp950shell/visualization/testpageplot.h"

#include "visualization/plotnavigationwidget.h"

#include "liblumetqt/model/plotsets.h"

#include <QComboBox>

#include <gsl/narrow>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace Korvan;
using Gui::Testing::TestPagePlot;
using LibLumetQt::AxisParameter;
using LibLumetQt::Data::Dotplot1DSet;
using LibLumetQt::Data::Dotplot2DSet;
using LibLumetQt::Data::GridCell;
using LibLumetQt::Data::HistogramPlotSet;
using LibLumetQt::Data::PlotBounds;
using LibLumetQt::Data::PlotPage;

namespace {

// The three cells both page widgets fill; plot k always sits in cells[k].
constexpr GridCell cells[] = {{0, 0}, {0, 1}, {1, 0}};

// A page of three test plots around a zoning panel, its holder's steps in reach.
template <typename Set>
class HolderPage : public QWidget, public Gui::MultipleDotplotHolder<TestPagePlot, Set>
{
    using Holder = Gui::MultipleDotplotHolder<TestPagePlot, Set>;

public:
    explicit HolderPage(LibLumetQt::Data::ExperimentDataSet* dataSet)
        : Holder(dataSet)
    {
        // The zoning widget must exist before setupGridLayout, which lays it out beside the plots.
        this->zoningWidget = new Gui::ZoningWidget(dataSet, 2, this);
        for (std::uint64_t k = 0; k < 3; ++k)
            this->plots[cells[k]] = new TestPagePlot(k, k);
        this->setupGridLayout(this, this->zoningWidget);
    }
    // A no-op, because these tests hand out axis parameters directly.
    void processNewChannelConfiguration(const QList<AxisParameter>&) override {}

    TestPagePlot* plot(std::size_t k) const { return this->plotAt(cells[k]); }
    Gui::PlotNavigationWidget* navigation() const { return this->zoningWidget->plotNavigation(); }
    // Lists a held page's channels in the page's own iteration order. at throws if the page does
    // not exist.
    std::vector<std::uint64_t> channelsOf(std::size_t page) const
    {
        std::vector<std::uint64_t> channels;
        for (const auto& [cell, entry] : this->plotSets.at(page))
            channels.push_back(entry.channel);
        return channels;
    }

    using Holder::addPagesAudit;
    using Holder::appendPageWithNewChannels;
    using Holder::changePage;
    using Holder::loadPlotPages;
    using Holder::removePage;
    using Holder::storeCurrentPlotSet;
    using Holder::updateAxisOfAllPlots;
};

// The 2D form over the same plots, with its channel pairs.
class TwoDPage : public QWidget, public Gui::Dotplot2DBasedWidget<TestPagePlot>
{
public:
    explicit TwoDPage(LibLumetQt::Data::ExperimentDataSet* dataSet)
        : Dotplot2DBasedWidget(dataSet)
    {
        zoningWidget = new Gui::ZoningWidget(dataSet, 1, this);
        // The starting pairs (0,1), (2,1) and (0,2), which the pairs test compares against.
        plots[cells[0]] = new TestPagePlot(0, 1);
        plots[cells[1]] = new TestPagePlot(2, 1);
        plots[cells[2]] = new TestPagePlot(0, 2);
        setupGridLayout(this, zoningWidget);
    }
    void processNewChannelConfiguration(const QList<AxisParameter>&) override {}
    TestPagePlot* plot(std::size_t k) const { return plotAt(cells[k]); }
    Gui::PlotNavigationWidget* navigation() const { return zoningWidget->plotNavigation(); }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs() const
    {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> result;
        for (std::size_t k = 0; k < 3; ++k)
            result.emplace_back(plot(k)->xChannel(), plot(k)->yChannel());
        return result;
    }
};

// Puts channel k into cells[k], with the same optional bounds on every set.
PlotPage<Dotplot1DSet> page1d(std::vector<std::uint64_t> channels, std::optional<PlotBounds> bounds = std::nullopt)
{
    PlotPage<Dotplot1DSet> page;
    for (std::size_t k = 0; k < channels.size(); ++k)
        page[cells[k]] = Dotplot1DSet{bounds, channels[k]};
    return page;
}

// Returns the first parameter for the channel. If there is none, the failure is recorded and an
// empty parameter is returned, so the test carries on.
AxisParameter parameterOf(const QList<AxisParameter>& parameters, std::uint64_t channel)
{
    for (const auto& parameter : parameters) {
        if (parameter.channelId == channel)
            return parameter;
    }
    ADD_FAILURE() << "no parameter for channel " << channel;
    return {};
}

class MultipleDotplotHolderTest : public TestSupport::ZoningPanelFixture
{
};

TEST_F(MultipleDotplotHolderTest, LoadedPagesWithoutBoundsAreCompletedAndHandedToTheExperimentAtOnce)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    const auto parameters = dataSet.axisParameters();
    // The axis parameters must reach the plots before loading, since page completion takes the
    // channel ranges from them.
    page.updateAxisOfAllPlots(parameters);

    page.loadPlotPages({page1d({4, 2, 0}), page1d({0, 2, 4})}, QStringLiteral("test page"));

    ASSERT_EQ(page.pages().size(), 2u);
    const auto four = parameterOf(parameters, 4);
    // x spans the full 0 to 65535 and y spans channel 4's range, because channel 4 sits in
    // cells[0] of the first page.
    const PlotBounds expected{0.0, 65535.0, double(four.min), double(four.max)};
    EXPECT_EQ(page.pages()[0].at(cells[0]).bounds, expected);
    EXPECT_EQ(dataSet.plotSets().dotplots1D, page.pages()) << "the completed pages reach the experiment";
    EXPECT_EQ(page.plot(0)->channel(), 4u);
    EXPECT_EQ(page.plot(2)->channel(), 0u);
    EXPECT_EQ(page.navigation()->pageCount(), 2);
    EXPECT_EQ(page.navigation()->currentPage(), 1);
    // The channel's own range on the vertical axis, the page's on the horizontal one.
    const auto& axis = page.plot(0)->axisCalls.back();
    ASSERT_EQ(axis.size(), 2);
    EXPECT_EQ(axis[0].channelId, 4u);
    EXPECT_EQ(axis[0].min, four.min);
    // The page's own axis is marked with the largest channel id and runs up to 65535.
    EXPECT_EQ(axis[1].channelId, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(axis[1].max, 65535u);
}

TEST_F(MultipleDotplotHolderTest, AnEmptyListKeepsThePagesHeld)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    page.loadPlotPages({page1d({0, 2, 4}), page1d({4, 4, 4})}, QStringLiteral("test page"));
    // An empty list is ignored rather than clearing the pages.
    page.loadPlotPages({}, QStringLiteral("test page"));
    EXPECT_EQ(page.pages().size(), 2u);
    EXPECT_EQ(page.navigation()->pageCount(), 2) << "the navigation counts the pages held, not the empty list";
}

TEST_F(MultipleDotplotHolderTest, PagesAHolderCannotShowAreRefusedForTheDefaults)
{
    load({0, 2, 4});
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        PlotPage<Dotplot1DSet> page;
    };
    // Cell {1, 1} is not one of the three cells the holder has.
    PlotPage<Dotplot1DSet> otherCell{{GridCell{1, 1}, Dotplot1DSet{std::nullopt, 0}}};
    const std::vector<Case> cases = {
        {"another cell", otherCell},
        {"NaN bound", page1d({0, 2, 4}, PlotBounds{nan, 1.0, 0.0, 1.0})},
        {"infinite bound", page1d({0, 2, 4}, PlotBounds{0.0, inf, 0.0, 1.0})},
        {"bound of 2^64", page1d({0, 2, 4}, PlotBounds{0.0, 1.0, 0.0, 18446744073709551616.0})},
        {"unknown channel", page1d({0, 2, 7})},
        {"no plots", PlotPage<Dotplot1DSet>{}},
    };
    for (const auto& c : cases) {
        HolderPage<Dotplot1DSet> page(&dataSet);
        // The bad page comes second. The whole list is still refused, and one default page of
        // channels 0, 2 and 4 is stored in its place.
        page.loadPlotPages({page1d({4, 4, 4}), c.page}, QStringLiteral("test page"));
        ASSERT_EQ(page.pages().size(), 1u) << c.name;
        EXPECT_EQ(page.channelsOf(0), (std::vector<std::uint64_t>{0, 2, 4})) << c.name;
        EXPECT_EQ(dataSet.plotSets().dotplots1D, page.pages()) << c.name;
    }
}

TEST_F(MultipleDotplotHolderTest, ANewPageTakesTheChannelsThatTheFirstPageDoesNotShow)
{
    // Six channels, with 0, 1 and 2 already shown on the first page.
    load({0, 1, 2, 3, 4, 5}, 1);
    HolderPage<Dotplot1DSet> page(&dataSet);
    page.loadPlotPages({page1d({0, 1, 2})}, QStringLiteral("test page"));

    page.appendPageWithNewChannels();
    page.appendPageWithNewChannels();

    EXPECT_EQ(page.channelsOf(1), (std::vector<std::uint64_t>{3, 4, 5}));
    // Later pages are not counted as used, so the second append repeats 3, 4 and 5.
    EXPECT_EQ(page.channelsOf(2), (std::vector<std::uint64_t>{3, 4, 5})) << "only the first page counts as used";
    const auto three = parameterOf(dataSet.axisParameters(), 3);
    EXPECT_EQ(page.pages()[1].at(cells[0]).bounds, (PlotBounds{0.0, 65000.0, double(three.min), double(three.max)}));
}

TEST_F(MultipleDotplotHolderTest, ANewPageKeepsWhatThePlotsShowOnceEveryChannelIsUsed)
{
    // Channel 6 is the only one the first page leaves unused, so it goes to cells[0] and the other
    // cells keep what their plots show.
    load({0, 2, 4, 6}, 1);
    HolderPage<HistogramPlotSet> page(&dataSet);
    PlotPage<HistogramPlotSet> first;
    for (std::size_t k = 0; k < 3; ++k)
        first[cells[k]] = HistogramPlotSet{PlotBounds{0, 1, 0, 1}, std::uint64_t(2 * k), false};
    page.loadPlotPages({first}, QStringLiteral("test page"));
    page.plot(1)->bounds = {5, 6, 7, 8};

    page.appendPageWithNewChannels();

    const auto& added = page.pages()[1];
    EXPECT_EQ(added.at(cells[0]).channel, 6u);
    EXPECT_EQ(added.at(cells[1]).channel, 2u);
    EXPECT_EQ(added.at(cells[1]).bounds, (PlotBounds{5, 6, 7, 8}));
    // The loaded set held false, but the added page has a linear scale.
    EXPECT_TRUE(added.at(cells[1]).linearScale);
}

TEST_F(MultipleDotplotHolderTest, SwitchingKeepsThePageLeftAndShowsTheNewOne)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    page.loadPlotPages({page1d({0, 2, 4}, PlotBounds{0, 10, 0, 10}), page1d({4, 2, 0}, PlotBounds{0, 20, 0, 20})},
                       QStringLiteral("test page"));
    // The plot's shown bounds are changed before the switch, so the page left must store them.
    page.plot(0)->bounds = {1, 2, 3, 4};

    ASSERT_TRUE(page.changePage(2, 1));

    EXPECT_EQ(page.pages()[0].at(cells[0]).bounds, (PlotBounds{1, 2, 3, 4}));
    EXPECT_EQ(page.plot(0)->channel(), 4u);
    EXPECT_EQ(page.plot(0)->bounds, (ZoningEditor::PlotBounds{0, 20, 0, 20}));
    EXPECT_EQ(page.currentPageIndex(), 1);
    // There are only two pages, so page 3 is refused and the index stays at 1.
    EXPECT_FALSE(page.changePage(3, 1)) << "a page that does not exist changes nothing";
    EXPECT_EQ(page.currentPageIndex(), 1);
}

TEST_F(MultipleDotplotHolderTest, RemovingShowsTheGivenPageAndAuditsTheNewCount)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    page.loadPlotPages({page1d({0, 0, 0}), page1d({2, 2, 2}), page1d({4, 4, 4})}, QStringLiteral("test page"));
    page.navigation()->numberOfElementsChanged(3, 2);

    ASSERT_TRUE(page.removePage(2, 1));
    page.addPagesAudit(QStringLiteral("1D-Dotplot page: plot page removed on page "));

    ASSERT_EQ(page.pages().size(), 2u);
    // Plot 0 now shows channel 4, the channel of the former third page.
    EXPECT_EQ(page.plot(0)->channel(), 4u);
    // The audit appends the page number and the new total to the given text.
    EXPECT_EQ(lastAudit(), L"1D-Dotplot page: plot page removed on page 2, total of pages is now: 2");
}

TEST_F(MultipleDotplotHolderTest, StoringWritesTheShownPageOnlyWhenTheNavigationNamesAPage)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    // Nothing is loaded yet, so storing writes nothing and does not throw.
    page.storeCurrentPlotSet();
    EXPECT_TRUE(page.pages().empty()) << "before the first load nothing is stored, and nothing stops";

    page.loadPlotPages({page1d({0, 2, 4}, PlotBounds{0, 1, 0, 1})}, QStringLiteral("test page"));
    page.plot(2)->setChannel(2);
    // The plot's current channel, not the loaded one, is what reaches the experiment.
    page.storeCurrentPlotSet();
    EXPECT_EQ(dataSet.plotSets().dotplots1D.at(0).at(cells[2]).channel, 2u);
}

TEST_F(MultipleDotplotHolderTest, NegativeBoundsReachTheAxesAsZeroAndANegativePageIsRefused)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    page.updateAxisOfAllPlots(dataSet.axisParameters());
    page.loadPlotPages({page1d({0, 2, 4}, PlotBounds{-5.0, 10.4, -1.0, 20.6})}, QStringLiteral("test page"));
    const auto& axis = page.plot(0)->axisCalls.back();
    // The y bounds -1 to 20.6 reach the axes as 0 to 21, and the x bounds -5 to 10.4 as 0 to 10.
    EXPECT_EQ(axis[0].min, 0u);
    EXPECT_EQ(axis[0].max, 21u);
    EXPECT_EQ(axis[1].min, 0u);
    EXPECT_EQ(axis[1].max, 10u);
    // A negative index fails gsl::narrow when converted to an unsigned index.
    EXPECT_THROW(page.showPlotSet(-1), gsl::narrowing_error);
}

TEST_F(MultipleDotplotHolderTest, TheHolderFollowsThePanel)
{
    load({0, 2, 4});
    HolderPage<Dotplot1DSet> page(&dataSet);
    page.setPlotsColorMode(4);
    // The panel's zoningSwitched signal must reach every plot exactly once.
    emit page.zoningPanel()->zoningSwitched();
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(page.plot(k)->colorMode, 4);
        EXPECT_EQ(page.plot(k)->zoningSwitches, 1);
    }
    page.setControlsEnabled(false);
    // Disabling the controls reaches the panel's zoning type box.
    EXPECT_FALSE(page.zoningPanel()->zoningTypeBox()->isEnabled());
}

TEST_F(MultipleDotplotHolderTest, TwoDPairsFollowTheChannelCount)
{
    using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    const std::vector<std::pair<std::vector<std::uint64_t>, Pairs>> cases = {
        {{0, 1, 2}, {{0, 1}, {2, 1}, {0, 2}}},
        {{0, 2, 4}, {{0, 2}, {4, 2}, {0, 4}}},
        {{0, 1, 2, 3}, {{0, 1}, {2, 1}, {3, 1}}},
        {{0, 1, 2, 3, 4}, {{0, 1}, {2, 4}, {3, 1}}},
        {{0, 1, 2, 3, 4, 5}, {{0, 5}, {2, 4}, {3, 1}}},
        {{3, 5}, {{3, 5}, {3, 5}, {3, 5}}},
    };
    TwoDPage page(&dataSet);
    for (const auto& [channels, pairs] : cases) {
        page.assignChannelPairs(channels);
        EXPECT_EQ(page.pairs(), pairs) << channels.size() << " channels";
    }
    page.assignChannelPairs({});
    // An empty list leaves the previous pairs in place.
    EXPECT_EQ(page.pairs(), (Pairs{{3, 5}, {3, 5}, {3, 5}})) << "without channels the plots stay";
}

TEST_F(MultipleDotplotHolderTest, TwoDPagesAreCompletedFromBothChannelsAndCopiedWhenAdded)
{
    load({0, 2, 4});
    TwoDPage page(&dataSet);
    page.updateAxisOfAllPlots(dataSet.axisParameters());
    PlotPage<Dotplot2DSet> loaded{{cells[0], Dotplot2DSet{std::nullopt, 4, 0}}};
    page.loadNewPlotSets({loaded});
    const auto x = parameterOf(dataSet.axisParameters(), 4);
    const auto y = parameterOf(dataSet.axisParameters(), 0);
    // The bounds come from the x channel 4's range and the y channel 0's range.
    EXPECT_EQ(page.pages()[0].at(cells[0]).bounds, (PlotBounds{double(x.min), double(x.max), double(y.min), double(y.max)}));
    EXPECT_EQ(dataSet.plotSets().dotplots2D, page.pages());
    const auto& axis = page.plot(0)->axisCalls.back();
    ASSERT_EQ(axis.size(), 2);
    EXPECT_EQ(axis[0].channelId, 4u);
    // The axis calls give the x channel first, then the y channel.
    EXPECT_EQ(axis[1].channelId, 0u);

    page.plot(1)->bounds = {1, 2, 3, 4};
    // The new page copies every plot's channels and its current bounds; cell 1's plot was built
    // with channels 2 and 1.
    page.addPlotSet();
    ASSERT_EQ(page.pages().size(), 2u);
    EXPECT_EQ(page.pages()[1].size(), 3u) << "a new page holds every plot";
    EXPECT_EQ(page.pages()[1].at(cells[1]), (Dotplot2DSet{PlotBounds{1, 2, 3, 4}, 2, 1}));
    page.navigation()->numberOfElementsChanged(2, 2);
    // The call returns true while the current index stays 0.
    EXPECT_TRUE(page.changeDisplayedPlotSet(1, 2));
    EXPECT_EQ(page.currentPageIndex(), 0);
}

} // namespace

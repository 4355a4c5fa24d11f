/*
 * Tests how CompensationWidget2d chooses its three dot plots, pages them and keeps its pages in
 * step with the data set. The fixture loads a spillover run with a chosen number of channels into
 * a fresh data set. It then builds the widget on it and passes it the axis parameters, which sets
 * the default plots. pairs reads the x and y channels of the plots in cell order, page builds a
 * three-cell page, and lastAudit returns the newest audit message. Page changes are driven through
 * the navigation widget. numberOfElementsChanged is called first to set the page count and the
 * current page that it reports.
 */
#include "visualization/plotnavigationwidget.h"
#include "pages/setup/compensationwidget2d.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/spilloverfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"


#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::Gui {
namespace {

using Pair = std::pair<std::uint64_t, std::uint64_t>;
using LibLumetQt::Data::Dotplot2DSet;
using LibLumetQt::Data::GridCell;
using Page = LibLumetQt::Data::PlotPage<Dotplot2DSet>;

class CompensationPlotPagesTest : public ::testing::Test
{
protected:
    // Regulated stub, with a user allowed to edit the assay so that page changes are audited.
    CompensationPlotPagesTest() : stub(true)
    {
        stub.logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {LibElectronicRecords::Permission::EditAssay}, L"Analyst"});
    }

    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        load(3);
    }

    void load(std::size_t channels)
    {
        // The widget goes first so it never outlives the data set it was built on.
        area.reset();
        TestSupport::SpilloverRun run;
        run.channels.clear();
        for (std::uint64_t c = 0; c < channels; ++c)
            run.channels.push_back(c);
        // One chamber whose type string has one N per channel.
        run.chamberTypes = {std::wstring(channels, L'N')};
        run.dropletsPerChamber = 10;
        run.records = LibElectronicRecords::RegulatoryData(std::nullopt, {});
        dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        dataSet->loadExperiment(TestSupport::spilloverRun(run));
        area = std::make_unique<CompensationWidget2d>(dataSet.get());
        // The default channel pairs are chosen here, from the channel configuration.
        area->processNewChannelConfiguration(dataSet->axisParameters());
    }

    std::vector<Pair> pairs() const
    {
        std::vector<Pair> result;
        for (const auto* plot : area->plotsInCellOrder())
            result.emplace_back(plot->xChannel(), plot->yChannel());
        return result;
    }

    // Three cells, at (0,0), (0,1) and (1,0), all sharing the same bounds or lack of them.
    static Page page(Pair first, Pair second, Pair third, std::optional<LibLumetQt::Data::PlotBounds> bounds)
    {
        return {{GridCell{0, 0}, Dotplot2DSet{bounds, first.first, first.second}},
                {GridCell{0, 1}, Dotplot2DSet{bounds, second.first, second.second}},
                {GridCell{1, 0}, Dotplot2DSet{bounds, third.first, third.second}}};
    }

    std::wstring lastAudit() const
    {
        const auto trail = dataSet->experiment().auditTrail();
        // An empty trail gives an empty string rather than failing on back().
        return trail.empty() ? std::wstring() : trail.back().message;
    }

    LibElectronicRecords::Testing::InstalledStub stub;
    TestSupport::ScriptedDialogs dialogs;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<CompensationWidget2d> area;
};

// With 3 channels the third plot is (0, 2). From 6 channels on, the pairs use no channel past
// index 5, so 6 and 7 give the same pages. Below 3 channels every plot repeats the first pair,
// which is (0, 0) with one channel.
TEST_F(CompensationPlotPagesTest, ChannelPairsFollowTheChannelCount)
{
    const std::vector<std::pair<std::size_t, std::vector<Pair>>> cases{
        {3, {{0, 1}, {2, 1}, {0, 2}}},
        {4, {{0, 1}, {2, 1}, {3, 1}}},
        {5, {{0, 1}, {2, 4}, {3, 1}}},
        {6, {{0, 5}, {2, 4}, {3, 1}}},
        {7, {{0, 5}, {2, 4}, {3, 1}}},
        // Fewer than three: nothing read beyond the list.
        {2, {{0, 1}, {0, 1}, {0, 1}}},
        {1, {{0, 0}, {0, 0}, {0, 0}}},
    };
    // Each case reloads, so every widget starts from its own default plots.
    for (const auto& [channels, expected] : cases) {
        load(channels);
        EXPECT_EQ(pairs(), expected) << channels << " channels";
    }
}

TEST_F(CompensationPlotPagesTest, PagesWithoutBoundsAreCompletedAndStoredOnce)
{
    // Two pages without bounds: the widget must fill in bounds for each cell. It must store the
    // pages once in the data set and show the first page.
    area->loadNewPlotSets({page({0, 1}, {2, 1}, {0, 2}, std::nullopt), page({1, 0}, {1, 2}, {2, 0}, std::nullopt)});
    ASSERT_EQ(area->pages().size(), 2u);
    for (const auto& [cell, entry] : area->pages()[1])
        EXPECT_TRUE(entry.bounds.has_value());
    EXPECT_EQ(dataSet->plotSets().dotplots2D, area->pages());
    EXPECT_EQ(area->navigation()->pageCount(), 2);
    // Page numbers in the navigation start at 1.
    EXPECT_EQ(area->navigation()->currentPage(), 1);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{0, 1}, {2, 1}, {0, 2}}));
}

TEST_F(CompensationPlotPagesTest, SwitchingFromPageTwoToOneStoresPageTwoFirst)
{
    const LibLumetQt::Data::PlotBounds bounds{0, 1000, 0, 1000};
    area->loadNewPlotSets({page({0, 1}, {2, 1}, {0, 2}, bounds), page({1, 0}, {1, 2}, {2, 0}, bounds)});
    // On page 2, the user zooms the first plot.
    area->navigation()->numberOfElementsChanged(2, 2);
    // As the two switches show, the signal carries the page to display and then the page being
    // left.
    emit area->navigation()->setToDisplayChanged(2, 1);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{1, 0}, {1, 2}, {2, 0}}));
    auto* zoomed = area->plotsInCellOrder().front();
    // The zoom is set on the axes directly. updateAxes makes it take effect before the switch
    // reads the bounds back.
    zoomed->setAxisScale(QwtPlot::xBottom, 10, 500);
    zoomed->setAxisScale(QwtPlot::yLeft, 20, 600);
    zoomed->updateAxes();
    // Before going back to page 1, the count stays 2 and page 1 is made current.
    area->navigation()->numberOfElementsChanged(2, 1);
    emit area->navigation()->setToDisplayChanged(1, 2);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{0, 1}, {2, 1}, {0, 2}}));
    const auto& stored = dataSet->plotSets().dotplots2D;
    ASSERT_EQ(stored.size(), 2u);
    // Page 2 is index 1, and its first cell must hold the zoom: xMin 10 and yMax 600.
    const auto kept = stored[1].at(GridCell{0, 0}).bounds;
    ASSERT_TRUE(kept.has_value());
    EXPECT_DOUBLE_EQ(kept->xMin, 10);
    EXPECT_DOUBLE_EQ(kept->yMax, 600);
}

TEST_F(CompensationPlotPagesTest, AddingAndRemovingPagesAreAudited)
{
    const LibLumetQt::Data::PlotBounds bounds{0, 1000, 0, 1000};
    area->loadNewPlotSets({page({0, 1}, {2, 1}, {0, 2}, bounds)});
    area->navigation()->numberOfElementsChanged(2, 1);
    // The new page is appended. Its second cell has x channel 2, as in page 1 and in the defaults
    // for 3 channels.
    emit area->navigation()->addSet();
    ASSERT_EQ(area->pages().size(), 2u);
    EXPECT_EQ(area->pages()[1].at(GridCell{0, 1}).xChannel, 2u);
    // The message names the page the addition was made on and the new total.
    EXPECT_EQ(lastAudit(), L"Compensation page: new plot page added on page 1, total of pages is now: 2");
    // Removes page 2, leaving one page and an audit message naming page 2.
    emit area->navigation()->removeCurrentSet(2, 0);
    EXPECT_EQ(area->pages().size(), 1u);
    EXPECT_EQ(lastAudit(), L"Compensation page: plot page removed on page 2, total of pages is now: 1");
}

TEST_F(CompensationPlotPagesTest, PagesChangedOnTheOther2dPageAppearOnShow)
{
    const LibLumetQt::Data::PlotBounds bounds{0, 1000, 0, 1000};
    area->loadNewPlotSets({page({0, 1}, {2, 1}, {0, 2}, bounds)});
    // The data set's 2D pages are replaced without the widget being told, as another 2D page would
    // do it. Showing the widget must load them: two pages, with the first one displayed.
    dataSet->setPlotSets(std::nullopt, std::nullopt,
                         std::vector<Page>{page({2, 0}, {1, 0}, {2, 1}, bounds), page({0, 1}, {0, 2}, {1, 2}, bounds)});
    area->show();
    EXPECT_EQ(area->pages().size(), 2u);
    EXPECT_EQ(pairs(), (std::vector<Pair>{{2, 0}, {1, 0}, {2, 1}}));
    EXPECT_EQ(area->navigation()->pageCount(), 2);
}

} // namespace
} // namespace Korvan::Gui

/*
 * Tests the one-dimensional dotplot page on a fixture that loads an experiment and records audit
 * lines. Each test first calls open, which loads the chosen channels and builds the page on the
 * fixture's data set and an exporter. It then hands the page the stored 1D plot sets and, after
 * them, the axis parameters. The tests read back the channel drawn in three grid cells, so one
 * ordered vector shows what a page displays. They cover how new pages pick channels and bounds,
 * and how plot sets are stored back in the experiment. They also cover image export names and
 * folders, failed writes, dispatch through the exporter, and the color mode reaching the plots.
 */
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/zoningwidget.h"

#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "visualization/plotnavigationwidget.h"
#include "visualization/plotexporter.h"

#include "liblumetqt/model/plotsets.h"

#include "libutils/runtimeerror.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_renderer.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <vector>

using namespace Korvan;
using Gui::Dotplot1dWidget;
using LibLumet::Index;
using LibLumetQt::Data::GridCell;

namespace {

// The three cells the tests read, in this order; every expected channel vector lists its values in
// the same order.
constexpr GridCell cells[] = {{0, 0}, {0, 1}, {1, 0}};

class Dotplot1dWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    // The experiment loaded as the section screen hands it: pages, then channels.
    void open(const std::vector<std::uint64_t>& channels)
    {
        load(channels, 2);
        // The page is built only after load, so it starts from the loaded data set; the fixed size
        // makes layout and rendered images independent of any screen.
        page = std::make_unique<Dotplot1dWidget>(&dataSet, &exporter, nullptr);
        page->resize(1200, 800);
        page->loadNewPlotSets(dataSet.plotSets().dotplots1D);
        page->processNewChannelConfiguration(dataSet.axisParameters());
    }
    // Returns the channel of the plot in each cell, ordered as in cells, so a whole page compares
    // in one expectation.
    std::vector<std::uint64_t> shownChannels() const
    {
        std::vector<std::uint64_t> channels;
        for (const auto& cell : cells)
            channels.push_back(page->plotAt(cell)->channel());
        return channels;
    }
    // Presses the navigation's add button as a user would; it is found by object name, so renaming
    // the button breaks every test that calls this.
    void clickAdd() { page->zoningPanel()->plotNavigation()->findChild<QPushButton*>("add_page_btn")->click(); }

    // Declared before page, so the page, which keeps a pointer to the exporter, is destroyed
    // first; dataSet comes from the fixture base and already exists here.
    Gui::PlotExporter exporter{&dataSet};
    std::unique_ptr<Dotplot1dWidget> page;
};

// With six channels and three cells per page, the first page shows 0, 1, 2 and a page added later
// is expected to show 3, 4, 5.
TEST_F(Dotplot1dWidgetTest, ANewPageShowsTheChannelsTheFirstPageDoesNot)
{
    open({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{0, 1, 2}));

    // The navigation counts the new page and makes it current before the page adds it.
    page->zoningPanel()->numberOfPlotPagesChanged(2, 2);
    page->handleNewPlotSet();
    ASSERT_EQ(page->pages().size(), 2u);
    // The new page's first cell must carry bounds; the test expects an x range of 0 to 65000.
    const auto& bounds = *page->pages()[1].at(cells[0]).bounds;
    EXPECT_EQ(bounds.xMin, 0.0);
    EXPECT_EQ(bounds.xMax, 65000.0);
    EXPECT_EQ(lastAudit(), L"1D-Dotplot page: new plot page added on page 2, total of pages is now: 2");
    // Switching the display to page 2 must show the channels left over by the first page.
    page->handleSetToDisplay(2, 1);
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{3, 4, 5}));
    // The add button is pressed while page 2 is current; the expected channels stay 3, 4, 5 and
    // the experiment holds three stored sets.
    clickAdd();
    EXPECT_EQ(page->zoningPanel()->plotNavigation()->pageCount(), 3);
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{3, 4, 5})) << "only the first page counts as used";
    EXPECT_EQ(dataSet.plotSets().dotplots1D.size(), 3u) << "the page switch stores the pages";
}

// With channels {0, 2, 4}, open stores one page whose second cell had no bounds; the expected x
// maximum is 65535 and the y maximum comes from the second axis parameter.
TEST_F(Dotplot1dWidgetTest, ALoadedPageWithoutBoundsTakesTheFullRangeAndReachesTheExperiment)
{
    open({0, 2, 4});
    const auto& stored = dataSet.plotSets().dotplots1D;
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_TRUE(stored[0].at(cells[1]).bounds.has_value());
    EXPECT_EQ(stored[0].at(cells[1]).bounds->xMax, 65535.0);
    const auto parameters = dataSet.axisParameters();
    EXPECT_EQ(stored[0].at(cells[1]).bounds->yMax, double(parameters[1].max));
}

TEST_F(Dotplot1dWidgetTest, TheExportWritesOneImagePerChannelAndShowsThePageAgain)
{
    open({0, 2, 4});
    clickAdd();
    const auto before = shownChannels();
    QTemporaryDir folder;
    QwtPlotRenderer renderer;

    // The folder is passed with its trailing slash and the images go into its Dotplot1D subfolder.
    // Each name is the base name, then _Channel and the channel number plus one: channels 0, 2, 4
    // give Channel1, Channel3 and Channel5.
    const QString written = page->exportChamberImages(&renderer, {Index(1)}, folder.path() + "/", "E_C1-A2");
    EXPECT_EQ(written, folder.path() + "/Dotplot1D");
    for (const char* name : {"E_C1-A2_Channel1.png", "E_C1-A2_Channel3.png", "E_C1-A2_Channel5.png"})
        EXPECT_TRUE(QFileInfo(written + "/" + name).isFile()) << name;
    // The export must leave the page showing the channels it showed before.
    EXPECT_EQ(shownChannels(), before);

    // The all-chambers export takes a bare prefix, so a name reads E_Channel3.png; exactly three
    // files are expected in the folder it returns.
    const QString all = page->exportAllChambersImages(&renderer, {Index(0), Index(1)}, folder.path() + "/", "E_");
    EXPECT_TRUE(QFileInfo(all + "/E_Channel3.png").isFile());
    EXPECT_EQ(QDir(all).entryList(QDir::Files).size(), 3);
}

// Unlike the other tests, the page is visible here, so the plots redrawn after export must be
// clean and must show the exported chamber with curves in them.
TEST_F(Dotplot1dWidgetTest, AShownPageIsDrawnAgainForTheExportedChamberWhenTheExportEnds)
{
    open({0, 2, 4});
    page->show();
    QApplication::processEvents();
    const auto before = shownChannels();
    QTemporaryDir folder;
    QwtPlotRenderer renderer;

    page->exportChamberImages(&renderer, {Index(1)}, folder.path() + "/", "E_C1-A2");

    EXPECT_EQ(shownChannels(), before);
    for (const auto& cell : cells) {
        const auto* plot = page->plotAt(cell);
        EXPECT_FALSE(plot->isDirty()) << "cell " << cell.x << "," << cell.y;
        EXPECT_EQ(plot->chamberSelection(), std::vector<Index>{Index(1)});
        EXPECT_GT(plot->nbOfRenderedCurves(), 0);
    }
}

TEST_F(Dotplot1dWidgetTest, ABaseNameNeverLeadsOutOfTheExportFolder)
{
    open({0, 2, 4});
    QTemporaryDir folder;
    QwtPlotRenderer renderer;
    // The base name tries to climb out of the folder; the expected result still has all three
    // files in the returned folder and none directly under the temporary folder.
    const QString written = page->exportChamberImages(&renderer, {Index(0)}, folder.path() + "/", "../escape");
    // Hidden files are counted too, so a file whose name starts with a dot could not slip past
    // either count.
    EXPECT_EQ(QDir(written).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(Dotplot1dWidgetTest, AFolderOrImageThatCannotBeWrittenIsAnErrorAndThePageStays)
{
    open({0, 2, 4});
    const auto before = shownChannels();
    QwtPlotRenderer renderer;
    {
        QTemporaryDir folder;
        // A plain file takes the name of the Dotplot1D subfolder, so that folder cannot be created
        // and export must throw.
        QFile blocker(folder.path() + "/Dotplot1D");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EXPECT_THROW(page->exportChamberImages(&renderer, {Index(0)}, folder.path() + "/", "E_C1-A1"),
                     LibUtils::RuntimeError);
    }
    {
        QTemporaryDir folder;
        // A directory sits where the Channel3 image would go, so writing that image fails; the
        // error text must name the base name.
        ASSERT_TRUE(QDir(folder.path()).mkpath("Dotplot1D/E_C1-A1_Channel3.png"));
        try {
            page->exportChamberImages(&renderer, {Index(0)}, folder.path() + "/", "E_C1-A1");
            ADD_FAILURE() << "no error";
        } catch (const LibUtils::RuntimeError& error) {
            EXPECT_NE(QString::fromUtf8(error.what()).indexOf("Current file name: 'E_C1-A1'"), -1) << error.what();
        }
        // The image written before the blocked one stays on disk.
        EXPECT_TRUE(QFileInfo(folder.path() + "/Dotplot1D/E_C1-A1_Channel1.png").isFile());
    }
    // Neither failure may change the channels the page shows.
    EXPECT_EQ(shownChannels(), before);
}

TEST_F(Dotplot1dWidgetTest, TheExporterRunsThePageUnderKeyOne)
{
    open({0, 2, 4});
    QTemporaryDir folder;
    // Key 1 must reach this page: one written entry comes back, and the Dotplot1D subfolder holds
    // the three channel images.
    const auto written = exporter.exportChamberPlots(1, {Index(0)}, folder.path());
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(QDir(folder.path() + "/Dotplot1D").entryList(QDir::Files).size(), 3);
}

TEST_F(Dotplot1dWidgetTest, ASelectedPopulationLightsUpThePlots)
{
    open({0, 2, 4});
    // A color mode set on the zoning panel must reach the plots; the first cell's plot is checked
    // for the same value.
    page->zoningPanel()->setColorMode(4);
    EXPECT_EQ(page->plotAt(cells[0])->colorMode(), 4);
}

} // namespace

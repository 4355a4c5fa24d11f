/*
 * Tests the histogram page. open() loads the given channels, builds the page on the fixture's data
 * set and exporter, and feeds it the plot sets and axis parameters. After that, the plots at the
 * grid cells listed in cells each show one channel. The zoning panel's navigation buttons add and
 * remove pages, checked through the shown channels, the plot sets and the audit text. The export
 * writes one PNG per channel into a folder it creates.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "pages/analyze/histogramplotswidget.h"
#include "visualization/plotnavigationwidget.h"
#include "visualization/plotexporter.h"
#include "visualization/dotplots/histogramplot.h"
#include "visualization/zoningwidget.h"

#include "liblumetqt/model/plotsets.h"

#include "libutils/runtimeerror.h"

#include <qwt_plot_renderer.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace Korvan;
using Gui::HistogramPlotsWidget;
using LibLumet::Index;
using LibLumetQt::Data::GridCell;

namespace {

// Grid positions of the three histogram plots on a page, in the order shownChannels reads them.
constexpr GridCell cells[] = {{0, 0}, {0, 1}, {1, 0}};

class HistogramPlotsWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    void open(const std::vector<std::uint64_t>& channels)
    {
        load(channels, 2);
        page = std::make_unique<HistogramPlotsWidget>(&dataSet, &exporter, nullptr);
        page->loadNewPlotSets(dataSet.plotSets());
        page->processNewChannelConfiguration(dataSet.axisParameters());
    }
    std::vector<std::uint64_t> shownChannels() const
    {
        std::vector<std::uint64_t> channels;
        for (const auto& cell : cells)
            channels.push_back(page->plotAt(cell)->channel());
        return channels;
    }
    // Clicks the navigation widget's add button, found by object name.
    void clickAdd() { page->zoningPanel()->plotNavigation()->findChild<QPushButton*>("add_page_btn")->click(); }

    Gui::PlotExporter exporter{&dataSet};
    std::unique_ptr<HistogramPlotsWidget> page;
};

TEST_F(HistogramPlotsWidgetTest, NewPagesTakeTheChannelsTheFirstPageDoesNotShow)
{
    open({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{0, 1, 2}));
    clickAdd();
    // The first page takes channels 0 to 2, so a new page gets the remaining channels 3 to 5.
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_EQ(lastAudit(), L"Histograms plot page: new plot page added on page 2, total of pages is now: 2");
    clickAdd();
    // A third page finds no channel left unshown and repeats 3 to 5, while the plot sets still
    // grow to three.
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_EQ(dataSet.plotSets().histograms.size(), 3u);
}

TEST_F(HistogramPlotsWidgetTest, TwoChannelsShowTheFirstTwice)
{
    open({0, 1});
    // With only two channels the third cell falls back to channel 0.
    EXPECT_EQ(shownChannels(), (std::vector<std::uint64_t>{0, 1, 0}));
}

TEST_F(HistogramPlotsWidgetTest, RemovingAPageShowsTheNextAndAuditsIt)
{
    open({0, 1, 2, 3, 4, 5});
    clickAdd();
    clickAdd();
    // Tells the navigation about three pages so that the delete applies to page 2, as the audit
    // text then reports.
    page->zoningPanel()->plotNavigation()->numberOfElementsChanged(3, 2);
    page->zoningPanel()->plotNavigation()->findChild<QPushButton*>("delete_page_btn")->click();
    EXPECT_EQ(page->pages().size(), 2u);
    EXPECT_EQ(lastAudit(), L"Histograms plot page: plot page removed on page 2, total of pages is now: 2");
}

TEST_F(HistogramPlotsWidgetTest, TheExportWritesEveryChannelAndShowsThePageAgain)
{
    open({0, 2, 4});
    const auto before = shownChannels();
    QTemporaryDir folder;
    QwtPlotRenderer renderer;
    // Channels 0, 2 and 4 appear in the file names numbered from 1 (Channel1, Channel3, Channel5),
    // each after the given prefix, inside a Histogram subfolder.
    const QString written = page->exportChamberImages(&renderer, {Index(0), Index(1)}, folder.path() + "/", "E_C1");
    EXPECT_EQ(written, folder.path() + "/Histogram");
    EXPECT_EQ(QDir(written).entryList(QDir::Files),
              (QStringList{"E_C1_Channel1.png", "E_C1_Channel3.png", "E_C1_Channel5.png"}));
    // The page ends the export showing the same channels as before it.
    EXPECT_EQ(shownChannels(), before);
    const QString all = page->exportAllChambersImages(&renderer, {Index(0), Index(1)}, folder.path() + "/", "E_");
    EXPECT_EQ(all, folder.path() + "/Histogram_All_Chambers");
    EXPECT_EQ(QDir(all).entryList(QDir::Files), (QStringList{"E_Channel1.png", "E_Channel3.png", "E_Channel5.png"}));

    QTemporaryDir blocked;
    // A plain file already holding the folder's name blocks the all-chambers folder, and the
    // export throws RuntimeError.
    QFile file(blocked.path() + "/Histogram_All_Chambers");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(page->exportAllChambersImages(&renderer, {Index(0)}, blocked.path() + "/", "E_"), LibUtils::RuntimeError);
}

TEST_F(HistogramPlotsWidgetTest, WithoutPermissionTheZoningControlsAreOff)
{
    open({0, 2, 4});
    // Turning editing off disables the zoning type box.
    page->setZoningEditable(false);
    EXPECT_FALSE(page->zoningPanel()->zoningTypeBox()->isEnabled());
}

} // namespace

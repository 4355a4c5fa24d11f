// The road a user takes through the window in one session, page by page, on a run opened from a
// reader's archive: what one page changes must reach the others without saving and reopening.

#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "experimentmvc/chamberlistwidget.h"
#include "experimentmvc/viewresultstable.h"
#include "home/iomenuprocessor.h"
#include "pages/analyze/analysedataplotswidget.h"
#include "pages/analyze/analysedatawidget.h"
#include "pages/results/viewresultsconcentrationgraphs.h"
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplot2dwidget.h"
#include "visualization/dotplots/chambernameaxis.h"
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/dotplots/dotplot2d.h"
#include "visualization/zoningwidget.h"
#include "widgets/leftmenu.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitempolygon.h"

#include "lp950shell/shell/windowfixture.h"
#include "lp950shell/visualization/queuedredraws.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/demoarchive.h"
#include "support/stubuserservice.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <qwt_plot_curve.h>
#include <qwt_plot_renderer.h>
#include <qwt_symbol.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>

#include <filesystem>
#include <map>

using namespace Korvan;
using Gui::MainWindow;
using TestSupport::ScriptedDialogs;

namespace {

// Fixture for the session tests. It sizes the window, writes generated runs into the fixture's
// folder and reaches the ANALYZE DATA plot pages. Tests open a run first and then drive pages
// through it.
class SessionRoadTest : public TestSupport::WindowFixture
{
protected:
    // The base SetUp runs first because m_window is only used after it. The fixed 1600 x 900 size
    // makes every test lay out its pages at the same size.
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_window->resize(1600, 900);
    }

    // Three chambers of 200 droplets over channels 0, 1 and 2, positive in about half of them.
    QString writeRun()
    {
        // A builder for a one-chip run. Its fields and chambers are only written to disk by
        // write() at the end.
        TestSupport::ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Road run");
        builder.chip(0, "CHIP-1");
        // Each chamber takes the next seed (7, 8, 9 for A1, A2, B1), so the three chambers get
        // different droplets from fixed seeds.
        std::uint32_t seed = 7;
        for (const char* id : {"A1", "A2", "B1"}) {
            TestSupport::ZavChamber chamber;
            chamber.droplets = TestSupport::clusteredDroplets(200, {{0, 0.5}, {1, 0.4}, {2, 0.3}}, seed++, 0.0);
            builder.chamber(0, id, chamber);
        }
        // The file goes into the fixture's m_folder. The path is converted to std::filesystem for
        // the builder and back to a QString for open().
        const std::filesystem::path path = m_folder.filePath("road.zavdata").toStdString();
        builder.write(path);
        return QString::fromStdString(path.string());
    }

    // Opens through the fixture and requires at least one chamber. A failed ASSERT here ends only
    // this helper, so the calling test still runs its next line.
    void open(const QString& path)
    {
        WindowFixture::open(path);
        ASSERT_GT(dataSet()->chamberCount(), 0u);
    }

    // The window's data set, read anew on each call so that it follows every open.
    LibLumetQt::Data::ExperimentDataSet* dataSet() const { return m_window->dataSet(); }

    // The window shown on the 1D dot-plot page with every queued redraw drawn.
    Gui::Dotplot1dWidget* shown1dPage()
    {
        // The window is shown before the page switch, so the plots are visible when checked. The
        // first EXPECT holds because opening a file lands on the analysis section.
        m_window->show();
        auto* pages = plotPages();
        // An opened file shows the ANALYZE DATA section.
        EXPECT_EQ(m_window->centralScreen()->currentPage(), m_window->findChild<Gui::AnalyseDataWidget*>());
        pages->setCurrentIndex(Gui::AnalyseDataPlotsWidget::Dotplot1D);
        // Queued redraws are drawn now, so the plots hold their curves before anyone inspects
        // them.
        EXPECT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());
        return pages->dotplot1dPage();
    }

    // Every shown 1D plot draws its positive droplets in its channel's colour.
    void expectChannelColours(Gui::Dotplot1dWidget* page, const char* when)
    {
        // Plots that are not visible are skipped. Curve 2 holds the positive droplets, whose brush
        // colour is compared.
        int shown = 0;
        for (auto* plot : page->findChildren<Gui::Visualization::Dotplots::Dotplot1d*>()) {
            if (!plot->isVisible())
                continue;
            ++shown;
            // name() gives only the #rrggbb part, so the drawn colour and the channel colour are
            // compared without their alpha.
            QColor drawn = plot->curve(2)->symbol()->brush().color();
            drawn.setAlpha(255);
            EXPECT_EQ(drawn.name().toStdString(), dataSet()->channelColor(plot->channel()).name().toStdString())
                << when << ", channel " << plot->channel();
        }
        // At least one plot must be checked, or the loop above would pass without testing
        // anything.
        EXPECT_GT(shown, 0) << when;
    }

    // A pooling of the first and fifth chambers (A1 and C1) among six: the chamber lists show the
    // pooling first, its chambers under it, then A2, B1, B2 and C2.
    QString writeSplitPoolingRun()
    {
        // Six chambers of 100 droplets with seeds 11 to 16. Only A1 and C1 get poolingId 1; the
        // other four stay unpooled.
        TestSupport::ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Split pooling run");
        builder.chip(0, "CHIP-1");
        std::uint32_t seed = 11;
        for (const char* id : {"A1", "A2", "B1", "B2", "C1", "C2"}) {
            TestSupport::ZavChamber chamber;
            chamber.droplets = TestSupport::clusteredDroplets(100, {{0, 0.5}, {1, 0.4}, {2, 0.3}}, seed++, 0.0);
            if (std::string(id) == "A1" || std::string(id) == "C1")
                chamber.poolingId = 1;
            builder.chamber(0, id, chamber);
        }
        const std::filesystem::path path = m_folder.filePath("split.zavdata").toStdString();
        builder.write(path);
        return QString::fromStdString(path.string());
    }

    // Null when the window has no AnalyseDataWidget. Callers dereference the result directly, so
    // they need an opened window.
    Gui::AnalyseDataPlotsWidget* plotPages() const
    {
        auto* analyse = m_window->findChild<Gui::AnalyseDataWidget*>();
        return analyse != nullptr ? analyse->plotsWidget() : nullptr;
    }

};

// The labels of a chamber axis from left to right.
std::string axisLabels(const Gui::Visualization::Dotplots::ChamberNameAxis* axis)
{
    // A null axis gives an empty string, so the caller's string comparison fails instead of
    // crashing. Labels join in the order the axis container keeps them.
    QStringList labels;
    if (axis != nullptr) {
        for (const auto& [position, label] : axis->labels)
            labels.append(label);
    }
    return labels.join(' ').toStdString();
}

// The droplets of a chamber inside the square [low, high] in both channels.
std::size_t dropletsInside(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber, std::uint64_t x,
                           std::uint64_t y, double low, double high)
{
    // The bounds are strict. With low 20000 and high 40000, a droplet exactly at 20000 in either
    // channel is not counted.
    std::size_t count = 0;
    for (const auto& droplet : LibLumetQt::Data::droplets(&dataSet, chamber)) {
        const auto vx = static_cast<double>(droplet.fluorescence(x));
        const auto vy = static_cast<double>(droplet.fluorescence(y));
        if (vx > low && vx < high && vy > low && vy < high)
            ++count;
    }
    return count;
}

} // namespace

// A polygon drawn on the 2D page must become a population whose counts and columns reach the
// result table at once. Moving the polygon only counts after Apply.
TEST_F(SessionRoadTest, PolygonPopulationsReachTheResultTableInTheSession)
{
    const QString demo = m_folder.filePath("demo.zavdata");
    // The demo archive is written into the fixture folder and opened like a user file.
    TestSupport::writeDemoArchive(demo.toStdString());
    open(demo);
    m_window->show();
    plotPages()->setCurrentIndex(Gui::AnalyseDataPlotsWidget::Dotplot2D);
    auto* page = plotPages()->dotplot2dPage();
    auto* zoningType = page->findChild<QComboBox*>("zoningwidget_zoning_cb");
    ASSERT_NE(zoningType, nullptr);
    // Switching the zoning type asks a question that the queued Yes answers. The assert confirms
    // that index 1 is polygon zoning.
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    zoningType->setCurrentIndex(1);
    ASSERT_TRUE(LibLumetQt::Zoning::isPolygonZoning(dataSet()->experiment().appliedZoning()));

    auto* table = m_window->findChild<Gui::ExperimentMvc::ViewResultsTable*>();
    ASSERT_NE(table, nullptr);
    // Taken before the polygon exists, so the later check counts only the columns the population
    // adds.
    const int columnsBefore = table->model()->columnCount();

    auto* plot = page->plotAt({0, 0});
    ASSERT_NE(plot, nullptr);
    const auto x = plot->xChannel();
    const auto y = plot->yChannel();
    // Around the droplets positive in both channels.
    m_dialogs.queueModal([](QDialog& dialog) {
        dialog.accept();
        return int(QDialog::Accepted);
    });
    // A square from 20000 to 40000 in both of the first plot's channels.
    plot->onPolygonDrawn({{20000, 20000}, {40000, 20000}, {40000, 40000}, {20000, 40000}});
    ASSERT_EQ(dataSet()->populationCount(), 1u);
    // The plots hear of the polygon in later turns of the event loop.
    QTest::qWait(100);
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());

    // Eight columns per population, at once, counting the droplets in the polygon.
    EXPECT_EQ(table->model()->columnCount(), columnsBefore + 8);
    // Compares, for each chamber, the positives of population 0 with a direct count of the
    // droplets strictly inside the square [low, high].
    const auto expectCounts = [&](double low, double high, const char* when) {
        for (std::size_t chamber = 0; chamber < dataSet()->chamberCount(); ++chamber) {
            const LibLumet::Index index(chamber);
            const auto& statistics = dataSet()->populationStatistics(index, LibLumetQt::Population::Index(0));
            EXPECT_EQ(statistics.positives, dropletsInside(*dataSet(), index, x, y, low, high)) << when << ", chamber " << chamber;
        }
    };
    expectCounts(20000, 40000, "drawn");
    auto* apply = page->findChild<QPushButton*>("ApplyButton");
    auto* cancel = page->findChild<QPushButton*>("CancelButton");
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(cancel, nullptr);
    // Drawn is applied: nothing is waiting.
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    // The polygon dragged to another place waits for Apply, then counts there.
    auto* polygon = plot->polygonItems().at(0);
    // The square grows to 10000..40000. Emitting itemDoneBeingMoved stands for the end of a drag.
    polygon->setVertices({{10000, 10000}, {40000, 10000}, {40000, 40000}, {10000, 40000}});
    emit plot->itemDoneBeingMoved(QList<ZoningEditor::PlotItemAbstract*>{polygon});
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // Until Apply is clicked, the counts still follow the first square.
    expectCounts(20000, 40000, "moved, not applied");
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    expectCounts(10000, 40000, "moved and applied");
    // Still eight extra columns: moving the polygon updates the one population and adds none.
    EXPECT_EQ(table->model()->columnCount(), columnsBefore + 8);
}

namespace {

// The hue (0 to 359) most of the clearly coloured pixels of the picture have, or -1 when none is.
int dominantHue(const QImage& picture)
{
    // Hues are counted in buckets of ten, so 127 counts as 120. The saturation and value limits
    // leave out white, grey and black pixels such as the background and axes.
    std::map<int, int> hues;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor color = picture.pixelColor(x, y);
            if (color.hsvSaturation() > 100 && color.value() > 60)
                ++hues[color.hsvHue() / 10 * 10];
        }
    }
    // Counts must be strictly greater, so on a tie the lower hue bucket, which the map visits
    // first, wins.
    int best = -1;
    int most = 0;
    for (const auto& [hue, count] : hues) {
        if (count > most) {
            best = hue;
            most = count;
        }
    }
    return best;
}

// Distance around the hue circle: 350 and 10 give d = 340, and min(340, 20) = 20.
int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

} // namespace

// 1D plots must keep their channel colours after the first open, after a page is added, after
// settings are saved and loaded, and in exported pictures.
TEST_F(SessionRoadTest, OneDimensionalDotsTakeTheirChannelsColourOnScreenAndInPictures)
{
    open(writeRun());
    auto* page = shown1dPage();
    expectChannelColours(page, "the first file opened");

    // A new plot page must colour its plots like the first one.
    auto* add = page->findChild<QPushButton*>("add_page_btn");
    ASSERT_NE(add, nullptr);
    add->click();
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());
    expectChannelColours(page, "a plot page added");

    // One file path answers both the save and the load file dialogs, so the settings just saved
    // are loaded straight back.
    const QString settings = m_folder.filePath("plots.lmp");
    m_dialogs.queueFile(settings);
    m_window->ioMenuProcessor()->ioLmpSave();
    m_dialogs.queueFile(settings);
    m_window->ioMenuProcessor()->ioLmpLoad();
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());
    expectChannelColours(page, "plot settings loaded");

    QwtPlotRenderer renderer;
    QList<LibLumet::Index> chambers;
    for (std::size_t chamber = 0; chamber < dataSet()->chamberCount(); ++chamber)
        chambers.append(LibLumet::Index(chamber));
    // Exports one picture per channel into the returned folder, named road plus Channel and the
    // channel number counted from 1.
    const QString folder = page->exportAllChambersImages(&renderer, chambers, m_folder.path() + "/", "road");
    for (const auto channel : dataSet()->channelIds()) {
        const QString path = QDir(folder).filePath(QStringLiteral("roadChannel%1.png").arg(channel + 1));
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull()) << path.toStdString();
        const int hue = dominantHue(picture);
        // Up to 15 degrees allows for the ten-degree buckets of dominantHue and for blended edge
        // pixels.
        EXPECT_LE(hueDistance(hue, dataSet()->channelColor(channel).hsvHue()), 15) << "channel " << channel << ", hue " << hue;
    }
}

// A concentration graph page that was never shown must still export pictures with content.
TEST_F(SessionRoadTest, ConcentrationGraphsExportedWithoutVisitingThePageAreDrawn)
{
    // The window is shown before the open here, unlike the other tests.
    m_window->show();
    open(writeRun());
    QTest::qWait(50);
    ASSERT_GT(dataSet()->populationCount(), 0u);
    auto* graphs = m_window->findChild<Gui::ViewResultsConcentrationGraphs*>();
    ASSERT_NE(graphs, nullptr);
    // The page must still be hidden, so the export below runs without it ever having been shown.
    ASSERT_FALSE(graphs->isVisible());
    // A page never shown was never laid out: its plots have no size of their own (here 15 x 0;
    // on a display down to nothing at all).
    for (auto* plot : graphs->plots())
        plot->resize(0, 0);
    QwtPlotRenderer renderer;
    QList<LibLumet::Index> chambers;
    for (std::size_t chamber = 0; chamber < dataSet()->chamberCount(); ++chamber)
        chambers.append(LibLumet::Index(chamber));
    const QString folder = graphs->exportGraphs(&renderer, chambers, m_folder.path() + "/");
    const auto files = QDir(folder).entryInfoList({"*.png"}, QDir::Files);
    // One PNG is expected per population.
    ASSERT_EQ(files.size(), int(dataSet()->populationCount()));
    for (const auto& file : files) {
        const QImage picture(file.filePath());
        ASSERT_FALSE(picture.isNull());
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawn += picture.pixelColor(x, y) != QColor(Qt::white);
        }
        // Axes, labels and bars: far more than a stray pixel.
        EXPECT_GT(drawn, picture.width() * picture.height() / 100) << file.fileName().toStdString();
    }
}

TEST_F(SessionRoadTest, ExportedOneDimensionalPlotsLayTheChambersOutAsTheTablesDo)
{
    // The pooled chambers B1 and B2 come first in the tables, before A1 and A2.
    TestSupport::ZavRunBuilder builder;
    // These chambers get no droplets; only their ids and pooling matter to the axis.
    builder.experimentField("std_experiment_name", "Pooled run");
    builder.chip(0, "CHIP-1");
    for (const char* id : {"A1", "A2", "B1", "B2"}) {
        TestSupport::ZavChamber chamber;
        if (id[0] == 'B')
            chamber.poolingId = 1;
        builder.chamber(0, id, chamber);
    }
    const std::filesystem::path path = m_folder.filePath("pooled.zavdata").toStdString();
    builder.write(path);
    open(QString::fromStdString(path.string()));
    auto* page = shown1dPage();

    QwtPlotRenderer renderer;
    QList<LibLumet::Index> chambers;
    for (std::size_t chamber = 0; chamber < dataSet()->chamberCount(); ++chamber)
        chambers.append(LibLumet::Index(chamber));
    page->exportAllChambersImages(&renderer, chambers, m_folder.path() + "/", "pooled");
    // The axis is read after the export and its queued redraws, so the check covers the plot as
    // the export leaves it.
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());

    auto* plot = page->plotAt({0, 0});
    ASSERT_NE(plot, nullptr);
    const auto* axis = dynamic_cast<const Gui::Visualization::Dotplots::ChamberNameAxis*>(plot->axisScaleDraw(QwtPlot::xBottom));
    ASSERT_NE(axis, nullptr);
    QStringList labels;
    for (const auto& [position, label] : axis->labels)
        labels.append(label);
    // The pooling is group 1, shown by its two members 1-1 and 1-2, followed by A1 and A2 as 2 and
    // 3.
    EXPECT_EQ(labels.join(' ').toStdString(), "1-1 1-2 2 3");
}

TEST_F(SessionRoadTest, OneDimensionalPlotsDrawInTheThresholdColoursOnceThresholdsAreBack)
{
    open(writeRun());
    auto* page = shown1dPage();
    auto* panel = page->zoningPanel();
    ASSERT_NE(panel, nullptr);
    const auto shownMode = panel->getCurrentColorMode();
    // The starting mode must differ from PopulationSelection, or the restore check at the end
    // would prove nothing.
    ASSERT_NE(shownMode, LibLumetQt::ColorModes::PopulationSelection);

    plotPages()->setCurrentIndex(Gui::AnalyseDataPlotsWidget::Dotplot2D);
    auto* zoningType = plotPages()->dotplot2dPage()->findChild<QComboBox*>("zoningwidget_zoning_cb");
    ASSERT_NE(zoningType, nullptr);
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    zoningType->setCurrentIndex(1);
    ASSERT_TRUE(LibLumetQt::Zoning::isPolygonZoning(dataSet()->experiment().appliedZoning()));
    // Polygon zoning moves the shared 1D panel to PopulationSelection.
    EXPECT_EQ(panel->getCurrentColorMode(), LibLumetQt::ColorModes::PopulationSelection);
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    // Index 0 returns to threshold zoning, again after a queued Yes.
    zoningType->setCurrentIndex(0);
    ASSERT_TRUE(LibLumetQt::Zoning::isThresholdZoning(dataSet()->experiment().appliedZoning()));

    plotPages()->setCurrentIndex(Gui::AnalyseDataPlotsWidget::Dotplot1D);
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());
    // Back on the 1D page, the panel and each visible plot must be in the mode shown before
    // polygons.
    EXPECT_EQ(panel->getCurrentColorMode(), shownMode);
    int shown = 0;
    for (auto* plot : page->findChildren<Gui::Visualization::Dotplots::Dotplot1d*>()) {
        if (!plot->isVisible())
            continue;
        ++shown;
        EXPECT_EQ(plot->colorMode(), int(shownMode)) << "channel " << plot->channel();
        // Outside the standard channels a droplet is negative (class 1) or positive (class 2) in
        // the plot's channel, and about half are positive here.
        EXPECT_GT(plot->curve(1)->dataSize(), 0u) << "channel " << plot->channel();
        EXPECT_GT(plot->curve(2)->dataSize(), 0u) << "channel " << plot->channel();
        EXPECT_EQ(plot->curve(0)->dataSize(), 0u) << "channel " << plot->channel();
    }
    EXPECT_GT(shown, 0);
}

// Plots and exported graphs must order chambers as the expanded chamber list does, pooling members
// first.
TEST_F(SessionRoadTest, PlotsAndExportedGraphsOrderTheChambersAsTheExpandedListDoes)
{
    open(writeSplitPoolingRun());
    auto* page = shown1dPage();
    auto* analyse = m_window->findChild<Gui::AnalyseDataWidget*>();
    auto* menu = analyse->findChild<Gui::LeftMenu*>();
    ASSERT_NE(menu, nullptr);
    auto* list = menu->chamberList();
    // Every row is expanded and selected, so the plots receive all chambers, including the pooled
    // ones.
    list->expandAll();
    list->selectAll();
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());
    // The list itself, top to bottom.
    QStringList listed;
    // indexBelow walks only expanded rows. A top-level row is labelled with its number and a child
    // with its parent's number, a dash and its own number.
    for (QModelIndex row = list->model()->index(0, 0); row.isValid(); row = list->indexBelow(row))
        listed.append(row.parent().isValid() ? QString("%1-%2").arg(row.parent().row() + 1).arg(row.row() + 1)
                                             : QString::number(row.row() + 1));
    // Row 1 is the pooling, with A1 and C1 under it, followed by A2, B1, B2 and C2 as 2 to 5.
    ASSERT_EQ(listed.join(' ').toStdString(), "1 1-1 1-2 2 3 4 5");

    auto* plot = page->plotAt({0, 0});
    ASSERT_NE(plot, nullptr);
    // The axis shows the pooling's members but not the pooling row itself.
    EXPECT_EQ(axisLabels(plot->chamberAxis()), "1-1 1-2 2 3 4 5");

    // The graph exported for every chamber, in chamber order.
    auto* graphs = m_window->findChild<Gui::ViewResultsConcentrationGraphs*>();
    ASSERT_NE(graphs, nullptr);
    ASSERT_GT(dataSet()->populationCount(), 0u);
    QwtPlotRenderer renderer;
    QList<LibLumet::Index> chambers;
    for (std::size_t chamber = 0; chamber < dataSet()->chamberCount(); ++chamber)
        chambers.append(LibLumet::Index(chamber));
    const QString folder = graphs->exportGraphs(&renderer, chambers, m_folder.path() + "/");
    EXPECT_FALSE(QDir(folder).entryList({"*.png"}, QDir::Files).isEmpty());
    // The first graph's axis must carry the same labels after the export as the plot page.
    auto* graph = dynamic_cast<QwtPlot*>(graphs->plots().front());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(axisLabels(dynamic_cast<const Gui::Visualization::Dotplots::ChamberNameAxis*>(
                  graph->axisScaleDraw(QwtPlot::xBottom))),
              "1-1 1-2 2 3 4 5");

    // The export's selection is the one the section hands the page shown next.
    analyse->setChamberSelection(dataSet()->chamberSelection());
    // Handing the data set's selection back to the section must leave the plot's order unchanged.
    ASSERT_TRUE(Gui::Visualization::Dotplots::Testing::drawQueuedRedraws());
    EXPECT_EQ(axisLabels(plot->chamberAxis()), "1-1 1-2 2 3 4 5");
}

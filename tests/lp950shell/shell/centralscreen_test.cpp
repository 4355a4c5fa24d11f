/*
 * Drives the central screen's pages on an opened run. It checks that the chamber selection follows
 * every page and comes back, and that plot channels and colour modes survive a compensation, a
 * target edit and a chamber removal but not a reopen. It also checks when the data set counts as
 * modified, how reader archives and experiment files are merged and renumbered, and how damaged
 * files are reported. Dialogs are answered through queued answers on m_dialogs.
 */
#include "lp950shell/shell/windowfixture.h"

#include "experimentmvc/abstracttreeview.h"
#include "pages/analyze/analysedataplotswidget.h"
#include "pages/analyze/analysedatawidget.h"
#include "pages/analyze/explorechamberdisplay.h"
#include "pages/analyze/explorewidget.h"
#include "pages/analyze/histogramplotswidget.h"
#include "pages/results/viewresultstablewithheader.h"
#include "pages/setup/editdatawidget.h"
#include "visualization/dotplot1dwidget.h"
#include "visualization/dotplot2dwidget.h"
#include "visualization/dotplotpolygontripletholder.h"
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/dotplots/dotplot2d.h"
#include "visualization/dotplots/dotplot2dwithzones.h"
#include "visualization/dotplots/histogramplot.h"
#include "visualization/zoningwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"
#include "liblumetqt/io/lmx/archivewriter.h"
#include "liblumetqt/io/lmx/lmximport.h"

#include "support/readerexperimentfixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <tuple>

using namespace Korvan;
using Gui::CentralScreen;
using Gui::MainWindow;
using LibLumetQt::ExperimentMvc::SortedIndex;
using TestSupport::ScriptedDialogs;

namespace {

namespace Reader = LibLumetQt::ReaderExperiment;

// The menu key of every page, in the order of the section screen's pages.
const std::vector<std::pair<std::size_t, std::size_t>> pageKeys{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1},
                                                                {3, 0}, {3, 1}, {4, 0}, {4, 1}, {5, 0}};

// Fixture that shows the window, opens runs of four chambers and finds pages by type.
class CentralScreenTest : public TestSupport::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The window is shown here because chamberViewOf accepts only visible views.
        m_window->show();
    }

    CentralScreen* screen() const { return m_window->centralScreen(); }
    LibLumetQt::Data::ExperimentDataSet* dataSet() const { return m_window->dataSet(); }
    // Returns the first screen page that qobject_cast accepts as Page, or null when there is none.
    template <typename Page>
    Page* page() const
    {
        for (QWidget* candidate : screen()->pages())
            if (auto* found = qobject_cast<Page*>(candidate))
                return found;
        return nullptr;
    }

    // A run of four chambers.
    QString writeRun() { return WindowFixture::writeRun("run.zavdata", {"A1", "A2", "B1", "B2"}); }

    // No message dialog may appear while a file opens.
    void open(const QString& path)
    {
        WindowFixture::open(path);
        ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
    }
};

// The chamber view a page shows its selection in: the first one visible on it.
Gui::ExperimentMvc::AbstractTreeView* chamberViewOf(QWidget* page)
{
    // Returns null when no chamber view on the page is visible.
    for (auto* view : page->findChildren<Gui::ExperimentMvc::AbstractTreeView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// What a view shows of a selection: a view of one chamber marks the first row only.
QList<SortedIndex> shownOf(const Gui::ExperimentMvc::AbstractTreeView& view, const QList<SortedIndex>& selection)
{
    // A single-selection view shows only the first chamber of a selection, so expectations keep
    // just that one.
    if (view.selectionMode() == QAbstractItemView::SingleSelection && !selection.isEmpty())
        return {selection.front()};
    return selection;
}

// A selection made on any page must show on every other page and still be there on return.
TEST_F(CentralScreenTest, TheUsersSelectionFollowsEveryPageAndComesBack)
{
    open(writeRun());
    for (std::size_t from = 0; from < pageKeys.size(); ++from) {
        screen()->openTab(pageKeys[from].first, pageKeys[from].second);
        auto* view = chamberViewOf(screen()->currentPage());
        ASSERT_NE(view, nullptr) << from;
        // Rows picked in the view, as a click does; every page makes another choice than the one
        // before (the first page shows row 0 after the open).
        const bool single = view->selectionMode() == QAbstractItemView::SingleSelection;
        // A single view picks (from + 1) % 4, so page 0 takes row 1 and not the row 0 it showed
        // after opening. A multiple view picks from % 3 plus row 3; page 4 takes {1, 3}.
        const QList<SortedIndex> picked = single ? QList<SortedIndex>{SortedIndex((from + 1) % 4)}
                                                 : QList<SortedIndex>{SortedIndex(from % 3), SortedIndex(3)};
        view->setChamberSelection(picked);
        ASSERT_EQ(dataSet()->chamberSelection(), picked) << from;
        // Every other page is visited before returning to the page where the selection was made.
        for (std::size_t to = 0; to < pageKeys.size(); ++to) {
            if (to == from)
                continue;
            screen()->openTab(pageKeys[to].first, pageKeys[to].second);
            auto* shown = chamberViewOf(screen()->currentPage());
            ASSERT_NE(shown, nullptr) << to;
            EXPECT_EQ(shown->currentSelection(), shownOf(*shown, picked)) << "from page " << from << " to page " << to;
        }
        screen()->openTab(pageKeys[from].first, pageKeys[from].second);
        EXPECT_EQ(view->currentSelection(), picked) << "back on page " << from;
        EXPECT_EQ(dataSet()->chamberSelection(), picked) << "back on page " << from;
    }
}

// What the plots of the analysis and explore pages show: per plot its channels and colour mode.
using PlotState = std::tuple<std::uint64_t, std::uint64_t, int>;

// Records and changes the channels and colour modes of the analysis plots and the explore plots.
class PlotChoicesTest : public CentralScreenTest
{
protected:
    Gui::AnalyseDataPlotsWidget* plots() const { return page<Gui::AnalyseDataWidget>()->plotsWidget(); }
    std::vector<QWidget*> explorePlots() const { return page<Gui::ExploreWidget>()->display()->plots()->plots(); }

    // Every plot shows another channel than the page gave it first, and every page another colour
    // mode, chosen as the plots' settings and the colour buttons choose them.
    void chooseOtherChannelsAndModes()
    {
        const std::vector<std::uint64_t> channels = dataSet()->channelIds();
        // The offsets below rotate through the three channels, so every plot needs exactly three.
        ASSERT_EQ(channels.size(), 3u);
        // k runs across both loops. Histogram plots take channel (k + 2) % 3 and 1D plots take (k
        // + 1) % 3 of the running index.
        std::size_t k = 0;
        for (const auto& [cell, plot] : plots()->histogramPage()->plotMap()) {
            plot->setChannel(channels[(k++ + 2) % 3]);
            emit plot->plotSetShouldUpdate();
        }
        for (const auto& [cell, plot] : plots()->dotplot1dPage()->plotMap()) {
            plot->setChannel(channels[(k++ + 1) % 3]);
            emit plot->plotSetShouldUpdate();
        }
        for (const auto& [cell, plot] : plots()->dotplot2dPage()->plotMap()) {
            // Swapping x and y gives each 2D plot channels other than its own.
            plot->setChannels(plot->yChannel(), plot->xChannel());
            emit plot->plotSetShouldUpdate();
        }
        plots()->dotplot1dPage()->zoningPanel()->setColorMode(LibLumetQt::ColorModes::Duplex);
        plots()->dotplot2dPage()->zoningPanel()->setColorMode(LibLumetQt::ColorModes::Simplex);
        for (QWidget* widget : explorePlots()) {
            auto* plot = qobject_cast<Gui::Visualization::Dotplots::Dotplot2dWithZones*>(widget);
            ASSERT_NE(plot, nullptr);
            plot->setChannels(plot->yChannel(), plot->xChannel());
        }
        page<Gui::ExploreWidget>()->display()->plots()->onColorModeChanged(LibLumetQt::ColorModes::Simplex);
    }

    // Histograms record 0 for the second channel and the mode, and 1D plots 0 for the second
    // channel. The explore plots come last in the list.
    std::vector<PlotState> states() const
    {
        std::vector<PlotState> states;
        for (const auto& [cell, plot] : plots()->histogramPage()->plotMap())
            states.emplace_back(plot->channel(), 0, 0);
        for (const auto& [cell, plot] : plots()->dotplot1dPage()->plotMap())
            states.emplace_back(plot->channel(), 0, plot->colorMode());
        for (const auto& [cell, plot] : plots()->dotplot2dPage()->plotMap())
            states.emplace_back(plot->xChannel(), plot->yChannel(), plot->colorMode());
        for (QWidget* widget : explorePlots()) {
            const auto* plot = qobject_cast<Gui::Visualization::Dotplots::Dotplot2dWithZones*>(widget);
            states.emplace_back(plot->xChannel(), plot->yChannel(), plot->colorMode());
        }
        return states;
    }
};

// Plot choices must survive a compensation, a target edit and a chamber removal, but a reopen
// resets the analysis plots.
TEST_F(PlotChoicesTest, ACompensationATargetEditAndARemovalKeepThePlotsChoices)
{
    open(writeRun());
    const auto first = states();
    chooseOtherChannelsAndModes();
    const auto chosen = states();
    ASSERT_NE(chosen, first);

    // A named compensation under thresholds asks whether to compute new ones.
    m_dialogs.queueQuestionAnswer(QMessageBox::No);
    screen()->setCompensation({L"spill", LibLumet::Compensation(3)}, false);
    screen()->waitForTask();
    ASSERT_EQ(dataSet()->pipeline().compensation().name, L"spill");
    EXPECT_EQ(states(), chosen) << "after a compensation";

    screen()->openTab(1, 0);
    auto* target = page<Gui::EditDataWidget>()->findChild<QLineEdit*>("target_id_editor_1");
    ASSERT_NE(target, nullptr);
    // editingFinished is emitted by hand because setText alone does not commit the edit.
    target->setText("KRAS");
    emit target->editingFinished();
    ASSERT_EQ(dataSet()->experiment().channels().at(1).targetId, L"KRAS");
    EXPECT_EQ(states(), chosen) << "after a target edit";

    // Chamber 2 is selected so that the remove button acts on it; the queued Yes confirms the
    // removal.
    dataSet()->onChamberSelectionChanged({SortedIndex(2)});
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    auto* remove = page<Gui::EditDataWidget>()->findChild<QPushButton*>("EditViewRemoveChamberButton");
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_EQ(dataSet()->chamberCount(), 3u);
    EXPECT_EQ(states(), chosen) << "after a removal";

    // Only an open hands out a new channel configuration: the analysis plots start over.
    open(m_folder.filePath("run.zavdata"));
    const auto reopened = states();
    // The explore plots are left out by size from the end of the list; only the analysis plots
    // must match the first states.
    const std::size_t analysisPlots = reopened.size() - explorePlots().size();
    EXPECT_EQ(std::vector<PlotState>(reopened.begin(), reopened.begin() + analysisPlots),
              std::vector<PlotState>(first.begin(), first.begin() + analysisPlots));
}

// An opened run is unmodified until adding another file changes it.
TEST_F(CentralScreenTest, AnOpenedRunArchiveHasNothingToSaveUntilItChanges)
{
    const QString run = writeRun();
    open(run);
    EXPECT_FALSE(dataSet()->isModified());
    // The display name must not carry the '*' prefix.
    EXPECT_FALSE(dataSet()->experimentDisplayName().startsWith(QLatin1Char('*')));
    // Adding merges two files into something neither holds.
    TestSupport::ZavRunBuilder other;
    other.experimentField("std_experiment_name", "Run 12");
    other.chip(0, "CHIP-2").chamber(0, "A1");
    const std::filesystem::path otherPath = m_folder.filePath("other.zavdata").toStdString();
    other.write(otherPath);
    screen()->addNewExperiment(QString::fromStdString(otherPath.string()));
    screen()->waitForTask();
    // Four chambers plus the one in the other file make five.
    ASSERT_EQ(dataSet()->chamberCount(), 5u);
    EXPECT_TRUE(dataSet()->isModified());
}

// Finishing an edit without changing the target, in either field, must not mark the data set
// modified.
TEST_F(CentralScreenTest, ATargetLeftUnchangedChangesNothing)
{
    open(writeRun());
    // The flag is cleared so that any change the edits make would show.
    dataSet()->setModified(false);
    const std::wstring target = dataSet()->experiment().channels().at(0).targetId;
    // The read-only field of the result table, and the editable one of the edit page.
    const QList<QWidget*> holders{page<Gui::ViewResultsTableWithHeader>(), page<Gui::EditDataWidget>()};
    for (QWidget* holder : holders) {
        auto* editor = holder->findChild<QLineEdit*>("target_id_editor_0");
        ASSERT_NE(editor, nullptr);
        emit editor->editingFinished();
        EXPECT_FALSE(dataSet()->isModified()) << holder->objectName().toStdString();
    }
    EXPECT_EQ(dataSet()->experiment().channels().at(0).targetId, target);
}

// Reader archives and experiment files of a lumbra template of channels 0, 1 and 2 whose three
// chambers (two on the first chip, one on the second) were read.
class AddFileTest : public CentralScreenTest
{
protected:
    // Every chip of the holder gets the prefix plus its number counted from 1. Results are set for
    // two chambers on chip 0 and one on chip 1.
    Reader::Experiment readerTemplate(const std::wstring& chipPrefix)
    {
        Reader::Experiment experiment = TestSupport::readerExperiment(0, {0, 1, 2});
        for (std::uint64_t chip = 0; chip < Reader::chipsPerHolder; ++chip)
            experiment.setChipId(0, chip, chipPrefix + std::to_wstring(chip + 1));
        for (const Reader::FullChamberCoord coord : {Reader::FullChamberCoord{0, 0, 0}, {0, 0, 1}, {0, 1, 0}})
            experiment.setChamberResults(coord, TestSupport::readerChamberResults({0, 1, 2}));
        return experiment;
    }

    // The file is truncated and rewritten. A failed open is only an EXPECT, so the path is
    // returned either way.
    QString writeArchive(const std::wstring& chipPrefix, const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        const Reader::Experiment experiment = readerTemplate(chipPrefix);
        const auto writer = LibLumetQt::IO::openArchiveForWriting(experiment, &file);
        LibLumetQt::IO::writeReaderExperimentArchive(*writer);
        return path;
    }

    // The archive read back and written as the application's experiment file.
    QString writeExperimentFile(const std::wstring& chipPrefix, const QString& name)
    {
        // The .lmx archive is written beside the target file, loaded, and saved as an experiment
        // file under the name given.
        auto loaded = LibLumetQt::IO::loadLmxArchive(writeArchive(chipPrefix, name + ".lmx"));
        const QString path = m_folder.filePath(name);
        LibLumetQt::IO::LmrFileReadWrite::write(loaded.experiment, loaded.compensation, loaded.exclusionPolygons, path);
        return path;
    }

    // The chip position of each chamber, in data set order.
    std::vector<std::uint64_t> chipPositions() const
    {
        std::vector<std::uint64_t> positions;
        for (std::size_t i = 0; i < dataSet()->chamberCount(); ++i)
            positions.push_back(dataSet()->experiment().chamber(LibLumet::Index(i)).infos.chipPosition);
        return positions;
    }
};

// Each added file continues the numbering three positions on: chips 1 and 2 become 4 and 5, then 7
// and 8.
TEST_F(AddFileTest, AReaderArchiveAndAnExperimentFileAreMergedAndNumberedOn)
{
    open(writeExperimentFile(L"Base", "base.zavresult"));
    ASSERT_EQ(chipPositions(), (std::vector<std::uint64_t>{1, 1, 2}));

    screen()->addNewExperiment(writeArchive(L"Second", "second.lmx"));
    screen()->waitForTask();
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
    EXPECT_EQ(chipPositions(), (std::vector<std::uint64_t>{1, 1, 2, 4, 4, 5}));
    // Chamber 3 is the first chamber of the added archive, on its first chip.
    EXPECT_EQ(dataSet()->experiment().chamber(LibLumet::Index(3)).chipId, L"Second1");

    screen()->addNewExperiment(writeExperimentFile(L"Third", "third.lmr"));
    screen()->waitForTask();
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
    EXPECT_EQ(chipPositions(), (std::vector<std::uint64_t>{1, 1, 2, 4, 4, 5, 7, 7, 8}));
    // Chamber 8 is the added experiment file's chamber on its second chip.
    EXPECT_EQ(dataSet()->experiment().chamber(LibLumet::Index(8)).chipId, L"Third2");
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Question), 0u);
}

// A damaged file of either kind must raise one message and leave the chambers, the modified flag
// and the window's frozen state as they were.
TEST_F(AddFileTest, ADamagedFileOfEitherKindIsReportedAndChangesNothing)
{
    open(writeExperimentFile(L"Base", "base.zavresult"));
    dataSet()->setModified(false);
    for (const char* name : {"damaged.lmx", "damaged.lmr"}) {
        SCOPED_TRACE(name);
        const QString path = m_folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short file that is not a valid archive.
        file.write("PK\x03\x04 not an archive");
        file.close();
        const auto before = m_dialogs.count(ScriptedDialogs::Kind::Message);
        screen()->addNewExperiment(path);
        screen()->waitForTask();
        // Exactly one new message per damaged file.
        ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), before + 1);
        const QString text = m_dialogs.last(ScriptedDialogs::Kind::Message).text;
        EXPECT_TRUE(text.startsWith("Unable to add experiment: Unable to open file")) << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_EQ(chipPositions(), (std::vector<std::uint64_t>{1, 1, 2}));
        EXPECT_FALSE(dataSet()->isModified());
        // The window must not stay frozen after the failed task.
        EXPECT_FALSE(m_window->isFrozen());
    }
}

} // namespace

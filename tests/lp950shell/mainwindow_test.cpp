/*
 * Drives the full main window through the shared window fixture. Runs are written to a temporary
 * folder and opened or saved through the central screen. Each test waits on the screen's task
 * before it checks the data set, the current page, the recent-file list and the dialogs recorded
 * by the scripted-dialog stub. File choices and question answers are queued on that stub before
 * the call that shows the dialog, so no test blocks on a real one. Recent files are read both in
 * memory (readRecentFiles) and as stored (readRecentFileList). The two are compared only after
 * waitForRecentFiles, or after the window is destroyed.
 */
#include "shell/menulabel.h"

#include "lp950shell/shell/windowfixture.h"

#include "home/homepage.h"
#include "pages/analyze/analysedatawidget.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/applicationsettings.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

using namespace Korvan;
using Gui::CentralScreen;
using Gui::MainWindow;
using TestSupport::ScriptedDialogs;

namespace {

// All window setup comes from WindowFixture: m_window, m_dialogs, m_folder, writeRun and open. The
// subclass only gives these tests their own suite name.
class MainWindowTest : public TestSupport::WindowFixture
{};

} // namespace

TEST_F(MainWindowTest, OpeningARunFreezesLoadsAndSelectsEveryRow)
{
    // The spies must exist before open() to see the signals; counts of 1 show the whole load is
    // bracketed by a single start and a single finish.
    QSignalSpy started(m_window->centralScreen(), &CentralScreen::heavyProcessingStarted);
    QSignalSpy finished(m_window->centralScreen(), &CentralScreen::heavyProcessingFinished);
    // With no arguments writeRun produces a run whose chamber count, checked below, is 3.
    const QString path = writeRun();
    open(path);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_window->isFrozen());
    EXPECT_EQ(m_window->dataSet()->chamberCount(), 3u);
    EXPECT_EQ(m_window->windowTitle(), m_window->dataSet()->experimentDisplayName());
    // An open lands on the analyse page, which sits at index 3 of the screen's pages, with all 3
    // chambers selected.
    auto* page = qobject_cast<Gui::AnalyseDataWidget*>(m_window->centralScreen()->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_window->centralScreen()->pages().indexOf(page), 3);
    EXPECT_EQ(m_window->dataSet()->selectedChambers().size(), 3);
    // Opening puts the path at the head of the recent-file list.
    EXPECT_EQ(Gui::readRecentFiles().value(0), path);
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
}

TEST_F(MainWindowTest, AnOpenAnswersAgainOnlyOnceEveryPageHasTheRun)
{
    // The pages take an opened run over several turns of the event loop: in none of them may the
    // window answer a click while a page still shows the run before or nothing.
    open(writeRun("first.zavdata", {"A1"}));
    // The second run has 3 chambers against the first's 1, so any selection size other than 3
    // marks a moment when the old run, or none, is still installed.
    const QString second = writeRun("second.zavdata", {"A1", "A2", "B1"});
    int answeringHalfInstalled = 0;
    QTimer watcher;
    // An interval of 0 fires on each pass of the event loop that waitForTask runs, sampling the
    // window between the pages' steps.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (m_window->isEnabled() && m_window->dataSet()->selectedChambers().size() != 3)
            ++answeringHalfInstalled;
    });
    int selectedAtRelease = -1;
    QWidget* pageAtRelease = nullptr;
    // With the window as context, this records what is installed at the instant the freeze is
    // lifted; the finish signal must come after every page has the run.
    QObject::connect(m_window->centralScreen(), &CentralScreen::heavyProcessingFinished, m_window.get(), [&] {
        selectedAtRelease = static_cast<int>(m_window->dataSet()->selectedChambers().size());
        pageAtRelease = m_window->centralScreen()->currentPage();
    });
    // openExperiment is followed by waitForTask, so the watcher samples the remaining event-loop
    // turns of this second load only.
    m_window->openExperiment(second);
    watcher.start();
    m_window->centralScreen()->waitForTask();
    watcher.stop();
    EXPECT_EQ(answeringHalfInstalled, 0);
    EXPECT_EQ(selectedAtRelease, 3) << "the window was released before the pages had the run";
    EXPECT_NE(qobject_cast<Gui::AnalyseDataWidget*>(pageAtRelease), nullptr);
    EXPECT_FALSE(m_window->isFrozen());
    EXPECT_TRUE(m_window->isEnabled());
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
}

TEST_F(MainWindowTest, AnUnknownExtensionIsRefusedAndTheExperimentStays)
{
    open(writeRun());
    // Same name with an upper-case extension: the extension check refuses it, as the expected
    // message shows.
    const QString wrong = writeRun("run.ZAVDATA");
    // doOpenExperiment is the open that takes a path, called here directly on the central screen.
    m_window->centralScreen()->doOpenExperiment(wrong);
    m_window->centralScreen()->waitForTask();
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text,
              "Unable to load experiment: Unable to load this file extension with the application");
    // The run opened first, with its 3 chambers, stays after the refusal.
    EXPECT_EQ(m_window->dataSet()->chamberCount(), 3u);
}

TEST_F(MainWindowTest, SaveAsNamesAndReopens)
{
    struct Case
    {
        QString from;
        QString suggestion;
        QString extension;
    };
    // Each case maps the current file to a suggested save path and extension. .zavdata becomes
    // .zavresult, .lmx becomes .lmr, and an .lmr stays as it is. An empty path gives an empty
    // suggestion with .zavresult.
    for (const auto& c : std::vector<Case>{{"/d/a.zavdata", "/d/a.zavresult", ".zavresult"},
                                           {"/d/a.lmx", "/d/a.lmr", ".lmr"},
                                           {"/d/a.lmr", "/d/a.lmr", ".lmr"},
                                           {"", "", ".zavresult"}}) {
        const auto [suggestion, extension] = CentralScreen::saveAsSuggestion(c.from);
        EXPECT_EQ(suggestion, c.suggestion) << c.from.toStdString();
        EXPECT_EQ(extension, c.extension) << c.from.toStdString();
    }

    open(writeRun());
    // The extension is appended unless the typed name already ends in it exactly: "b" becomes
    // b.zavresult, while "c.ZAVRESULT" becomes c.ZAVRESULT.zavresult.
    for (const QString& typed : {QStringLiteral("b"), QStringLiteral("c.ZAVRESULT")}) {
        m_dialogs.queueFile(m_folder.filePath(typed));
        m_window->centralScreen()->saveAsExperiment(true);
        m_window->centralScreen()->waitForTask();
    }
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath("b.zavresult")));
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath("c.ZAVRESULT.zavresult")));
    // The second file dialog opened at the path saved by the first pass, so each Save As starts
    // from the previous result.
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::File).file.directory, m_folder.filePath("b.zavresult"));

    // Queues the file chooser's answer for the argument-free open, which reads the saved result
    // back.
    m_dialogs.queueFile(m_folder.filePath("b.zavresult"));
    m_window->centralScreen()->openExperiment();
    m_window->centralScreen()->waitForTask();
    EXPECT_EQ(m_window->dataSet()->chamberCount(), 3u);
    EXPECT_EQ(m_window->dataSet()->experimentFilePath(), m_folder.filePath("b.zavresult").toStdWString());
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
}

TEST_F(MainWindowTest, RecentFilesAreNewestFirstWithoutRepeatsAndAtMostTen)
{
    // Twelve distinct paths overflow the cap of ten, so /f0 and /f1 fall off and /f11 is the
    // newest.
    for (int i = 0; i < 12; ++i)
        Gui::updateRecentFiles(QStringLiteral("/f%1.zavdata").arg(i));
    // Re-adding /f5 moves it to the front instead of adding a second entry.
    Gui::updateRecentFiles("/f5.zavdata");
    // Paths that differ only in case stay separate entries: /F5 is new and goes first, pushing /f5
    // to second.
    Gui::updateRecentFiles("/F5.zavdata");
    const QStringList files = Gui::readRecentFiles();
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files[0], "/F5.zavdata");
    EXPECT_EQ(files[1], "/f5.zavdata");
    EXPECT_EQ(files.count("/f5.zavdata"), 1);
    EXPECT_EQ(files[2], "/f11.zavdata");
}

TEST_F(MainWindowTest, RecentFilesAreStoredInTheOrderOfTheUpdates)
{
    // Stored in the background: the settings end with the newest list, whatever the writes met.
    for (int i = 0; i < 40; ++i)
        Gui::updateRecentFiles(QStringLiteral("/g%1.zavdata").arg(i % 13));
    Gui::updateRecentFiles("/g3.zavdata");
    // The in-memory list is ready at once; the stored list is compared only after
    // waitForRecentFiles lets the background writes finish.
    const QStringList expected = Gui::readRecentFiles();
    Gui::waitForRecentFiles();
    EXPECT_EQ(Gui::readRecentFileList(), expected);
    ASSERT_EQ(expected.size(), 10);
    EXPECT_EQ(expected[0], "/g3.zavdata");
    EXPECT_EQ(expected[1], "/g0.zavdata");
    EXPECT_EQ(expected.count("/g3.zavdata"), 1);

    // Opening a file records it before the settings are written.
    const QString path = writeRun();
    m_window->openExperiment(path);
    // The path is already first in memory right after openExperiment, before the task has
    // finished.
    EXPECT_EQ(Gui::readRecentFiles().value(0), path);
    m_window->centralScreen()->waitForTask();
    // Destroying the window must leave the stored list with the opened path at its head.
    m_window.reset();
    EXPECT_EQ(Gui::readRecentFileList().value(0), path);
}

TEST_F(MainWindowTest, ClosingAsksOnlyAboutAModifiedExperiment)
{
    open(writeRun());
    // A fresh import counts as modified until it is saved.
    m_dialogs.queueFile(m_folder.filePath("saved"));
    // Saving clears the modified flag, so the first close must pass without any question.
    m_window->centralScreen()->saveAsExperiment(true);
    m_window->centralScreen()->waitForTask();
    ASSERT_FALSE(m_window->dataSet()->isModified());
    {
        // sendEvent delivers the close synchronously, so isAccepted can be read right after.
        QCloseEvent event;
        QCoreApplication::sendEvent(m_window.get(), &event);
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Question), 0u);
    }
    // The help group is removed so the last check can show that a cancelled close writes no
    // help/help_auto_launch setting.
    Gui::applicationSettings().remove("help");
    m_window->dataSet()->setModified(true);
    // The queued Cancel answers the save question, and the window must then refuse the close
    // event.
    m_dialogs.queueQuestionAnswer(QMessageBox::Cancel);
    QCloseEvent event;
    QCoreApplication::sendEvent(m_window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Question), 1u);
    EXPECT_FALSE(Gui::applicationSettings().contains("help/help_auto_launch"));
}

TEST_F(MainWindowTest, MenusAndScreenshotButton)
{
    const auto entries = m_window->menuBarLabel()->fileMenu()->actions();
    // The File menu holds seven entries; the six named actions are found by object name anywhere
    // under the window.
    EXPECT_EQ(entries.size(), 7);
    for (const char* name : {"LoadLmmButton", "SaveLmmButton", "LoadLmpButton", "SaveLmpButton", "LoadLmaButton", "SaveLmaButton"})
        EXPECT_NE(m_window->findChild<QAction*>(name), nullptr) << name;

    QToolButton* button = m_window->screenshotButton();
    ASSERT_NE(button, nullptr);
    const auto actions = button->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(button->defaultAction()->text(), "Save Image");
    // Triggering the third menu action makes it the button's default, so its text replaces "Save
    // Image".
    emit button->triggered(actions[2]);
    EXPECT_EQ(button->defaultAction()->text(), "Copy Image");
}

TEST_F(MainWindowTest, PopUpsTakeTheirShareOfTheSectionScreen)
{
    // The odd sizes check rounding: the home pop-up gets 601x301 (1001 x 0.6 = 600.6 → 601) and
    // the audit trail gets 751x376 (1001 x 0.75 = 750.75 → 751).
    m_window->centralScreen()->resize(1001, 501);
    QSize homeSize;
    // The queued handler receives the modal pop-up when it would be shown, records its container's
    // size, and returns 0 as the dialog's result.
    m_dialogs.queueModal([&](QDialog& dialog) {
        homeSize = static_cast<LibLumetGui::PopUpWidget&>(dialog).container()->size();
        return 0;
    });
    m_window->centralScreen()->displayHomePage({});
    EXPECT_EQ(homeSize, QSize(601, 301));
    QSize auditSize;
    m_dialogs.queueModal([&](QDialog& dialog) {
        auditSize = static_cast<LibLumetGui::PopUpWidget&>(dialog).container()->size();
        return 0;
    });
    m_window->centralScreen()->displayAuditTrail();
    EXPECT_EQ(auditSize, QSize(751, 376));
}

TEST_F(MainWindowTest, ADeletedRecentFileIsReportedAndNotOpened)
{
    // The listed file was never written to the temporary folder.
    Gui::HomePage home({m_folder.filePath("gone.zavdata")}, nullptr);
    QSignalSpy opened(&home, &Gui::HomePage::doOpenExperiment);
    auto* entry = home.findChild<QPushButton*>("RecentFileButton");
    ASSERT_NE(entry, nullptr);
    // The click must show the message instead of emitting doOpenExperiment.
    entry->click();
    EXPECT_EQ(opened.count(), 0);
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, "This file has been renamed, moved or deleted.");
}

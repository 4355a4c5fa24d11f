/*
 * Builds a real main window to check that its menu actions and screens are connected to the I/O
 * menu processor. Settings are redirected to a temporary folder, a service stub is installed and
 * dialogs are scripted. Tests can then trigger actions by object name and read back what the
 * processor showed or wrote. openRun writes a small run file, opens it and waits for the central
 * screen's task before any test expects an experiment.
 */
#include "home/iomenuprocessor.h"
#include "pages/export/singlefileexporter.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <filesystem>

using namespace Korvan;
using TestSupport::ScriptedDialogs;

namespace {

class IoMenuWiring : public ::testing::Test
{
protected:
    // The application, meta types and shell resources are set up before MainWindow is built. The
    // settings path is redirected first, so the window reads and writes settings only in the
    // temporary folder.
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        Gui::registerMetaTypes();
        Gui::initShellResources();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        m_window = std::make_unique<Gui::MainWindow>();
    }
    // Destroys the window explicitly before the fixture's other members go.
    void TearDown() override { m_window.reset(); }

    void openRun()
    {
        TestSupport::ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Run 12");
        builder.chip(0, "CHIP-1");
        for (const char* id : {"A1", "A2"})
            builder.chamber(0, id);
        const std::filesystem::path path = m_folder.filePath("run.zavdata").toStdString();
        builder.write(path);
        m_window->openExperiment(QString::fromStdString(path.string()));
        // Opening runs as a central screen task; waiting keeps the checks below from racing the
        // load.
        m_window->centralScreen()->waitForTask();
        ASSERT_TRUE(m_window->dataSet()->hasExperiment());
    }

    void trigger(const char* action)
    {
        // Actions are found by object name, so a renamed action fails here with its name in the
        // message.
        auto* found = m_window->findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    QTemporaryDir m_folder;
    LibElectronicRecords::Testing::InstalledStub m_services{false};
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Gui::MainWindow> m_window;
};

} // namespace

TEST_F(IoMenuWiring, TheMenuEntriesReachTheProcessor)
{
    // With no run open, each of the six entries must produce one NoExperiment message, which shows
    // the click reached the processor.
    for (const char* action : {"LoadLmaButton", "SaveLmaButton", "LoadLmmButton", "SaveLmmButton", "LoadLmpButton", "SaveLmpButton"}) {
        SCOPED_TRACE(action);
        const std::size_t before = m_dialogs.count(ScriptedDialogs::Kind::Message);
        trigger(action);
        ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), before + 1);
        EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).message.kind, LibLumetGui::MessageKind::NoExperiment);
    }

    openRun();
    // Once the run is open, a queued path lets the .lmp save go through and create the file.
    m_dialogs.queueFile(m_folder.filePath("saved.lmp"));
    trigger("SaveLmpButton");
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::File).file.caption, QStringLiteral("Save .lmp file"));
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath("saved.lmp")));
}

TEST_F(IoMenuWiring, TheProcessorFreezesTheWindowAndHandsCompensationsToTheSectionScreen)
{
    Gui::IoMenuProcessor* processor = m_window->ioMenuProcessor();
    ASSERT_NE(processor, nullptr);
    // The freeze signals are emitted directly, so only the window's reaction to them is tested.
    emit processor->askForFreezeGui();
    EXPECT_TRUE(m_window->isFrozen());
    emit processor->releaseFreezeGui();
    EXPECT_FALSE(m_window->isFrozen());

    openRun();
    const LibLumet::Compensation matrix(std::vector<double>{1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    const auto exposures = m_window->dataSet()->experiment().channelValues().exposureTimes;
    LibLumet::writeCompensationFile(m_folder.filePath("spill.lmm").toStdWString(), matrix, exposures);
    m_dialogs.queueFile(m_folder.filePath("spill.lmm"));
    trigger("LoadLmmButton");
    // The load continues as a central screen task. Waiting first lets the test check that the
    // window is released and that the compensation named after the file is applied.
    m_window->centralScreen()->waitForTask();
    EXPECT_FALSE(m_window->isFrozen());
    EXPECT_EQ(m_window->dataSet()->pipeline().compensation().name, L"spill");
    EXPECT_FALSE(m_window->dataSet()->pipeline().compensation().compensation.isIdentity());
}

TEST_F(IoMenuWiring, TheSectionScreensReportRequestReachesTheProcessor)
{
    openRun();
    // No path is queued, so only the dialog request is checked: its caption and the exporter's
    // default PDF name. The window must not stay frozen.
    emit m_window->centralScreen()->generatePdfReport(Tarnwell::PdfReportSettings{true, true});
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::File), 1U);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::File).file.caption, QStringLiteral("Save .pdf file"));
    EXPECT_TRUE(m_dialogs.last(ScriptedDialogs::Kind::File).file.directory.endsWith(
        QLatin1Char('/') + m_window->ioMenuProcessor()->fileExporter().defaultPdfFileName()));
    EXPECT_FALSE(m_window->isFrozen());
}

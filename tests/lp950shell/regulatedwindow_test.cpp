/*
 * Exercises the main window under three service setups chosen by Edition. These are research with
 * a non-regulated stub user service, regulated with the fake regulatory service in both roles, and
 * regulated with a file service under which opening fails verification. Each test publishes the
 * services and builds the window through start, then drives it with runs that writeRun puts in a
 * temporary folder. ScriptedDialogs answers and counts message, modal and question dialogs in
 * queue order. The fixture points QSettings at the temporary folder, and TearDown destroys the
 * window before unpublishing the services.
 */
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/menulabel.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "home/iomenuprocessor.h"
#include "pages/export/signatureadaptor.h"

#include "liblumetgui/help/helpinfowidget.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/audittrailviewer.h"
#include "liblumetgui/regulated/loginbutton.h"
#include "liblumetgui/widgets/taskbarprogress.h"
#include "liblumetgui/widgets/waitingwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "lp950shell/home/iomenufixture.h"
#include "support/demoarchive.h"
#include "support/fakefileservice.h"
#include "support/stubuserservice.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

using namespace Korvan;
using Gui::MainWindow;
using LibElectronicRecords::User;
using TestSupport::ScriptedDialogs;

namespace {

// Which services the window runs on.
enum class Edition { research, regulated, regulatedWithStrictFiles };

class RegulatedWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        Gui::registerMetaTypes();
        Gui::initShellResources();
        // Settings the window writes land in the temporary folder, so tests neither share settings
        // nor touch the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        // Set for each test and removed again in TearDown.
        qputenv("USERNAME", "ann");
    }
    void TearDown() override
    {
        // The window goes first, while the services it was built on are still published.
        m_window.reset();
        LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
        qunsetenv("USERNAME");
    }

    // The services must be published before MainWindow is built, since the window reads them in
    // its constructor: the login button exists only in regulated editions, and the login-required
    // callback is registered during construction.
    void start(Edition edition)
    {
        switch (edition) {
        case Edition::research:
            // The research edition publishes no second service.
            LibElectronicRecords::publishRegulatoryServices(&m_research, nullptr, &m_holder);
            break;
        case Edition::regulated:
            LibElectronicRecords::publishRegulatoryServices(&m_fake, &m_fake, &m_holder);
            break;
        case Edition::regulatedWithStrictFiles:
            LibElectronicRecords::publishRegulatoryServices(&m_fake, &m_strictFiles, &m_holder);
            break;
        }
        m_window = std::make_unique<MainWindow>();
        // A fixed size, so any layout-dependent result is the same in every run.
        m_window->resize(1400, 900);
    }

    // A run of two chambers, with electronic records when asked.
    QString writeRun(bool withRecords, const QString& name = "run.zavdata")
    {
        // One chip with the two chambers A1 and A2, which is why loaded runs report two chambers.
        TestSupport::ZavRunBuilder builder;
        builder.experimentField("std_experiment_name", "Run 7");
        builder.chip(0, "CHIP-1");
        for (const char* id : {"A1", "A2"})
            builder.chamber(0, id);
        // The records entry with an empty audit trail decides the edition a file belongs to in
        // these tests: the regulated edition refuses a file without it, and the research edition
        // refuses one with it.
        if (withRecords)
            builder.raw().entry("RegulatoryData.json", R"({"audit_trail": []})");
        const std::filesystem::path path = m_folder.filePath(name).toStdString();
        builder.write(path);
        return QString::fromStdString(path.string());
    }

    void open(const QString& path)
    {
        m_window->openExperiment(path);
        // Opening runs as a task; waiting for it makes its dialogs and chamber count visible
        // before the test checks them.
        m_window->centralScreen()->waitForTask();
    }

    // Returns a handler for a scripted modal dialog that types the password, clicks OK and reports
    // 0.
    static std::function<int(QDialog&)> logInWith(const QString& password)
    {
        return [password](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("password_edit")->setText(password);
            dialog.findChild<QPushButton*>("ok_button")->click();
            return 0;
        };
    }

    // Declared first, so the folder and the files written in it are destroyed after everything
    // else.
    QTemporaryDir m_folder;
    LibElectronicRecords::Testing::StubUserService m_research{false};
    LibLumetQt::RegulatoryDataService::FakeRegulatoryService m_fake;
    TestSupport::FakeFileService m_strictFiles;
    // Holds the current user; tests call setUser on it to skip the login dialog.
    LibElectronicRecords::UserManagement m_holder;
    ScriptedDialogs m_dialogs;
    // Declared last, so it is destroyed before the services it uses.
    std::unique_ptr<MainWindow> m_window;
};

} // namespace

TEST_F(RegulatedWindowTest, AFileOfTheOtherEditionIsRefusedWithItsText)
{
    const QString analysis = QString::fromStdWString(Gui::analysisSoftwareName());
    struct Case
    {
        Edition edition;
        bool withRecords;
        QString text;
    };
    for (const auto& c : std::vector<Case>{
             {Edition::research, true,
              QStringLiteral("Unable to load experiment: Premium Edition experimental files are not compatible with %1. Please use a %2 "
                             "software with CFR 21 part 11 compliance.")
                  .arg(analysis, QString::fromStdWString(Gui::instrumentSystemName()))},
             {Edition::regulated, false,
              QStringLiteral("Unable to load experiment: This file carries no audit trail: the regulated edition of %1 opens only "
                             "files with electronic records.")
                  .arg(analysis)}}) {
        // Each case builds a new window on the services of its edition.
        start(c.edition);
        m_holder.setUser(User{L"ann", L"Ann", {}, L"Super User"});
        open(writeRun(c.withRecords));
        // Other messages may come first, so only the last message is checked.
        ASSERT_GE(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
        EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, c.text);
        EXPECT_EQ(m_window->dataSet()->chamberCount(), 0u);
        // Dropped at the end of each case, so the next case starts with no window.
        m_window.reset();
    }
}

TEST_F(RegulatedWindowTest, TheRegulatedDemoIsSignedAndReported)
{
    start(Edition::regulated);
    m_holder.setUser(User{L"ann", L"Ann", {}, L"Super User"});
    const QString demo = m_folder.filePath("demo.zavdata");
    TestSupport::writeDemoArchive(demo.toStdString(), true);
    open(demo);
    // The demo archive opens with sixteen chambers and no message.
    ASSERT_EQ(m_window->dataSet()->chamberCount(), 16u);
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);

    auto* adaptor = m_window->findChild<Gui::SignatureAdaptor*>();
    ASSERT_NE(adaptor, nullptr);
    // The experiment must be signed before the report is asked for.
    ASSERT_TRUE(adaptor->sign(QStringLiteral("Reviewed")));

    // Catches the URL the window opens after writing the report; exactly one is expected.
    TestSupport::UrlCatcher viewer;
    const QString pdf = m_folder.filePath("demo.pdf");
    // Answers the save dialog with the PDF path.
    m_dialogs.queueFile(pdf);
    m_window->ioMenuProcessor()->ioPdfReportSave({true, true});
    // The report is written in the background, so the test waits for it before checking the
    // message and the file.
    m_window->ioMenuProcessor()->waitForReport();
    ASSERT_GE(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, "The PDF report has been successfully generated.");
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF-.
    EXPECT_TRUE(written.read(5).startsWith("%PDF-"));
    // Sixteen chamber pages with their images.
    EXPECT_GT(written.size(), 100'000);
    EXPECT_EQ(viewer.opened.size(), 1);
}

TEST_F(RegulatedWindowTest, AnUnverifiableFileIsNotOpened)
{
    start(Edition::regulatedWithStrictFiles);
    m_holder.setUser(User{L"ann", L"Ann", {}, L"Super User"});
    open(writeRun(true));
    // Exactly one message, the verification failure, and no chambers loaded.
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, "Unable to load experiment: Unable to verify the experiment's integrity");
    EXPECT_EQ(m_window->dataSet()->chamberCount(), 0u);
}

TEST_F(RegulatedWindowTest, TheRegulatedFileMenuHasNoLanguageAndPermissionsGateTheIoEntries)
{
    start(Edition::regulated);
    // The regulated file menu holds six entries.
    EXPECT_EQ(m_window->menuBarLabel()->fileMenu()->actions().size(), 6);
    ASSERT_NE(m_window->loginButton(), nullptr);

    // "wark" holds no permission: analysing an unsigned experiment is open to every user, editing
    // the assay is not.
    m_holder.setUser(User{L"ann", L"Ann", {}, L"Super User"});
    open(writeRun(true));
    ASSERT_EQ(m_window->dataSet()->chamberCount(), 2u);
    // Permissions are applied by an explicit call after the load.
    m_window->setEnabledViewByPermissions();
    for (const char* name : {"LoadLmmButton", "SaveLmmButton", "LoadLmpButton", "SaveLmpButton", "LoadLmaButton", "SaveLmaButton"}) {
        auto* action = m_window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        // Of the six load and save actions, only LoadLmpButton stays enabled for a user without
        // permissions.
        EXPECT_EQ(action->isEnabled(), QByteArray(name) == "LoadLmpButton") << name;
    }
}

TEST_F(RegulatedWindowTest, ADroppedCompensationWithoutTheRightIsRefusedAloud)
{
    start(Edition::regulated);
    m_holder.setUser(User{L"ann", L"Ann", {}, L"Super User"});
    open(writeRun(true));
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
    // The test never writes the dropped file; the only message expected is the permission refusal.
    m_window->dropLoadCompensation(m_folder.filePath("spill.lmm"));
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, "You are not allowed to load a compensation into this experiment.");
}

TEST_F(RegulatedWindowTest, TheResearchEditionHasNoLoginButton)
{
    start(Edition::research);
    EXPECT_EQ(m_window->loginButton(), nullptr);
    // With the research edition and false as its second argument, startupCheck opens no modal.
    Gui::startupCheck(*m_window, false);
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 0u);
}

TEST_F(RegulatedWindowTest, StartUpAsksForALoginAndShowsTheInitials)
{
    start(Edition::regulated);
    m_window->show();
    // Only the first modal, the login popup, gets a scripted answer; a second modal follows it.
    m_dialogs.queueModal(logInWith("kelpo"));
    Gui::startupCheck(*m_window, true);
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 2u);
    EXPECT_EQ(m_dialogs.calls()[0].text, "LoginPopupWidget");
    EXPECT_EQ(m_window->loginButton()->button()->text(), "AN");
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(RegulatedWindowTest, AClosedLoginAtStartClosesTheWindowBeforeTheHomePage)
{
    start(Edition::regulated);
    m_window->show();
    // No handler is queued, so the login popup closes without a login. The single modal is the
    // login, and the window is hidden before the home page appears.
    Gui::startupCheck(*m_window, true);
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 1u);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(RegulatedWindowTest, AFileNamedAtStartOpensOnceTheUserHasLoggedIn)
{
    start(Edition::regulated);
    const QString path = writeRun(true);
    // Starts true, so the test fails if the handler never runs.
    bool openedBeforeLogin = true;
    m_dialogs.queueModal([&](QDialog& dialog) {
        // Read while the login popup is up: neither a running task nor a loaded experiment may
        // exist yet.
        openedBeforeLogin = m_window->centralScreen()->isTaskRunning() || m_window->dataSet()->hasExperiment();
        return logInWith("kelpo")(dialog);
    });
    Gui::showMainWindow(*m_window, path);
    // showMainWindow returns before the login appears, so events are pumped for at most 100 turns
    // of 10 ms until a modal has been seen.
    for (int turn = 0; turn < 100 && m_dialogs.count(ScriptedDialogs::Kind::Modal) == 0; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_window->centralScreen()->waitForTask();
    EXPECT_FALSE(openedBeforeLogin);
    EXPECT_EQ(m_window->dataSet()->chamberCount(), 2u);
    EXPECT_EQ(m_window->dataSet()->experimentFilePath(), path.toStdWString());
    // The file takes the place of the home page.
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 1u);
    // Neither the login nor the open shows a message.
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
}

TEST_F(RegulatedWindowTest, ARefusedLoginAtStartOpensNothing)
{
    start(Edition::regulated);
    // Nothing is queued, so the login popup closes without a login.
    Gui::showMainWindow(*m_window, writeRun(true));
    for (int turn = 0; turn < 100 && m_dialogs.count(ScriptedDialogs::Kind::Modal) == 0; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 1u);
    // A refused login leaves no task, no experiment and a hidden window.
    EXPECT_FALSE(m_window->centralScreen()->isTaskRunning());
    EXPECT_FALSE(m_window->dataSet()->hasExperiment());
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(RegulatedWindowTest, ALoginDemandedLaterAsksAgainUntilAUserLogsIn)
{
    start(Edition::regulated);
    m_window->show();
    // Closed login, "No" to quitting, then a login.
    m_dialogs.queueModal([](QDialog&) { return 0; });
    m_dialogs.queueQuestionAnswer(QMessageBox::No);
    m_dialogs.queueModal(logInWith("mave"));
    // The closed login leads to the question; No brings back the login, and the second login
    // succeeds. That makes two modals and one question.
    Gui::reloginOrQuit(*m_window);
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 2u);
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Question), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Question).text,
              "Confirm that the application shall be closed without saving. All modifications not saved will be lost");
    EXPECT_EQ(m_window->loginButton()->button()->text(), "AN");
    EXPECT_TRUE(m_window->isVisible());

    // No modal is queued this time, so the login closes at once and the queued Yes quits, hiding
    // the window.
    m_dialogs.queueQuestionAnswer(QMessageBox::Yes);
    Gui::reloginOrQuit(*m_window);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(RegulatedWindowTest, FreezingShowsTheWaitingTileAndTheTaskbarMark)
{
    start(Edition::research);
    m_window->show();
    // Freezing shows the waiting tile, sets the taskbar mark and disables the window; unfreezing
    // undoes all of these.
    m_window->freeze();
    EXPECT_TRUE(m_window->waitingWidget()->isVisible());
    EXPECT_TRUE(Gui::taskbarProgress().isVisible());
    EXPECT_EQ(Gui::taskbarProgress().value(), 50);
    EXPECT_FALSE(m_window->isEnabled());
    m_window->unfreeze();
    EXPECT_FALSE(m_window->waitingWidget()->isVisible());
    EXPECT_FALSE(Gui::taskbarProgress().isVisible());
    EXPECT_EQ(Gui::taskbarProgress().value(), 0);
    EXPECT_TRUE(m_window->isEnabled());
}

TEST_F(RegulatedWindowTest, AboutAndAuditTrailShowTheirPages)
{
    start(Edition::regulated);
    bool about = false;
    QSize aboutSize;
    // The first modal is the About dialog: the handler records whether it holds a HelpInfoWidget
    // and the size of its container.
    m_dialogs.queueModal([&](QDialog& dialog) {
        about = dialog.findChild<LibLumetGui::HelpInfoWidget*>() != nullptr;
        aboutSize = static_cast<LibLumetGui::PopUpWidget&>(dialog).container()->size();
        return 0;
    });
    const auto entries = m_window->menuBarLabel()->fileMenu()->actions();
    // The About entry is found by its text.
    auto found = std::find_if(entries.begin(), entries.end(), [](QAction* action) { return action->text() == "About"; });
    ASSERT_NE(found, entries.end());
    (*found)->trigger();
    EXPECT_TRUE(about);
    EXPECT_EQ(aboutSize, QSize(900, 850));

    bool viewer = false;
    m_dialogs.queueModal([&](QDialog& dialog) {
        // The viewer is found by its object name as the code spells it.
        viewer = dialog.findChild<LibLumetGui::AuditTrailViewer*>("AudtilTrailViewer") != nullptr;
        return 0;
    });
    m_window->centralScreen()->displayAuditTrail();
    EXPECT_TRUE(viewer);
}

namespace {

// The regulated service that keeps the login-required callback, to call it as its token-refresh
// thread would.
class CallbackKeepingService : public LibLumetQt::RegulatoryDataService::FakeRegulatoryService
{
public:
    // Keeps the callback instead of using it, so the test can call it later from another thread.
    void onLoginRequired(std::function<void()> callback) override { this->callback = std::move(callback); }
    std::function<void()> callback;
};

// Runs the callback on another thread while this one turns its event loop.
void callFromAnotherThread(const std::function<void()>& callback)
{
    // Atomic because the caller thread writes it while this thread's loop reads it.
    std::atomic<bool> done{false};
    std::thread caller([&] {
        callback();
        done = true;
    });
    // If the callback waits for work posted to this thread, pumping events here is what lets it
    // finish.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Joined after done, so the std::thread is not destroyed while joinable, which would call
    // std::terminate.
    caller.join();
}

} // namespace

TEST_F(RegulatedWindowTest, TheServiceThreadsDemandForALoginRunsOnTheWindowsThread)
{
    CallbackKeepingService service;
    // The same service fills both roles, and the window is built here rather than through start.
    LibElectronicRecords::publishRegulatoryServices(&service, &service, &m_holder);
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // The window registered the callback while it was being built.
    ASSERT_TRUE(service.callback);
    std::thread::id loginThread;
    m_dialogs.queueModal([&](QDialog& dialog) {
        loginThread = std::this_thread::get_id();
        return logInWith("kelpo")(dialog);
    });
    callFromAnotherThread(service.callback);
    // The login popup ran on the test's own thread, not on the caller's.
    EXPECT_EQ(loginThread, std::this_thread::get_id());
    EXPECT_EQ(m_window->loginButton()->button()->text(), "AN");

    // A demand after the window is gone asks nothing.
    m_window.reset();
    // The service still holds the callback after the window is gone; calling it adds no second
    // modal.
    callFromAnotherThread(service.callback);
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Modal), 1u);
}

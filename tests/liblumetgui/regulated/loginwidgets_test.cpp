/*
 * Exercises the initials helper, the login button and the login pop-up against scripted dialogs
 * and test user services. ScriptedDialogs runs a queued handler for each modal dialog and records
 * message boxes, which the tests count and read, so no test waits for a person. FakeServices,
 * SilentService and SlowService are each published as the regulatory services for one test and
 * unpublished afterwards, and askForLogin finds them there. The later tests check that the pop-up
 * waits as long as the service's loginTimeout, that a time-out or a cancel calls abandonLogins,
 * and that an answer arriving after the pop-up gave up logs nobody in.
 */
#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/streamcapture.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/loginbutton.h"
#include "liblumetgui/regulated/loginpopup.h"

#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include "libutils/expectedtask.h"
#include "libutils/log.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace Korvan::LibLumetGui {
namespace {

using LibElectronicRecords::User;
using TestSupport::ScriptedDialogs;

// The in-memory regulated service and a fresh user holder, installed for one test.
struct FakeServices
{
    // The same service object fills the first two slots. The destructor publishes nulls so that no
    // later test reaches these members after they are destroyed.
    FakeServices() { LibElectronicRecords::publishRegulatoryServices(&service, &service, &holder); }
    ~FakeServices() { LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr); }

    // Members are built before the constructor body runs, so the addresses published there are of
    // live objects.
    LibLumetQt::RegulatoryDataService::FakeRegulatoryService service;
    LibElectronicRecords::UserManagement holder;
};

// Types the password into the login pop-up and presses "Log in".
void logInWith(QDialog& dialog, const QString& password)
{
    // Widgets are found by object name, so renaming them in the pop-up breaks every test that logs
    // in. An ASSERT_NE failure returns only from this helper, not from the calling test.
    auto* edit = dialog.findChild<QLineEdit*>("password_edit");
    auto* button = dialog.findChild<QPushButton*>("ok_button");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    edit->setText(password);
    button->click();
}

// Starts capturing std::cout before console logging is turned on, and removes the sinks before
// reading. The returned text is therefore what f logged, and later tests log nothing into this
// capture.
std::string captureLog(const std::function<void()>& f)
{
    TestSupport::StreamCapture out(std::cout);
    LibUtils::initConsoleLogging();
    f();
    LibUtils::removeLogSinks();
    return out.text();
}

// Initials come from the full name, which is split at spaces, hyphens and dots: "jean-paul" gives
// JP and "a.b" gives AB. A leading space adds no empty word, so " Doe" gives D, and a single word
// gives its first two letters, MA. An empty full name falls back to the user name ("x" gives X),
// and with both empty the result is "?".
TEST(UserInitialsTest, FullNameSeparatorsThenUserName)
{
    struct Case
    {
        std::wstring username;
        std::wstring fullName;
        QString initials;
    };
    for (const auto& c : std::vector<Case>{{L"jd", L"Jane Doe", "JD"},
                                           {L"jp", L"jean-paul", "JP"},
                                           {L"ab", L"a.b", "AB"},
                                           {L"doe", L" Doe", "D"},
                                           {L"mave", L"Mave", "MA"},
                                           {L"x", L"", "X"},
                                           {L"", L"", "?"}}) {
        // The role, "Super User", plays no part in the initials.
        EXPECT_EQ(userInitials(User{c.username, c.fullName, {}, L"Super User"}), c.initials)
            << QString::fromStdWString(c.fullName).toStdString();
    }
}

TEST(LoginButtonTest, ShowsInitialsAndTheUserOnClick)
{
    TestSupport::ensureWidgetApplication();
    ScriptedDialogs dialogs;
    LoginButton button;
    EXPECT_EQ(button.objectName(), "LoginButton");
    EXPECT_EQ(button.button()->size(), QSize(34, 34));
    // No user is set yet, so a click opens no modal dialog.
    button.button()->click();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Modal), 0u);

    button.switchLoggedMode(User{L"jdoe", L"Jane Doe", {}, L"Super User"});
    // The second switch replaces the first user. "ann" is a single word, so the initials are its
    // first two letters in capitals, "AN", and the button shrinks from 34 to 30 pixels.
    button.switchLoggedMode(User{L"ann", L"ann", {}, L"Reviewer"});
    EXPECT_EQ(button.button()->text(), "AN");
    EXPECT_EQ(button.button()->size(), QSize(30, 30));
    QStringList shown;
    // The handler collects every label text in the pop-up, and its return value of 0 becomes the
    // dialog's result.
    dialogs.queueModal([&](QDialog& dialog) {
        for (auto* label : dialog.findChildren<QLabel*>())
            shown << label->text();
        return 0;
    });
    button.button()->click();
    // One pop-up, for the last user only.
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Modal), 1u);
    EXPECT_TRUE(shown.contains("User information"));
    EXPECT_TRUE(shown.contains("ann"));
    EXPECT_TRUE(shown.contains("Reviewer"));
    EXPECT_FALSE(shown.contains("jdoe"));
}

TEST(LoginButtonTest, TheServicesTextsAreShownAsTyped)
{
    TestSupport::ensureWidgetApplication();
    ScriptedDialogs dialogs;
    LoginButton button;
    const std::wstring bold = L"<b>x</b>";
    const std::wstring link = L"<a href=\"https://example.test\">role</a><img src=\"/etc/x.png\">";
    // The user name, the full name and the role all carry markup. The test checks that each of
    // them reaches a label verbatim and is shown as plain text, not rendered.
    button.switchLoggedMode(User{bold, bold + L" Doe", {}, link});
    // Keyed by text, so if two labels had the same text, only the last one's format would be kept.
    std::map<QString, Qt::TextFormat> shown;
    dialogs.queueModal([&](QDialog& dialog) {
        for (auto* label : dialog.findChildren<QLabel*>())
            shown[label->text()] = label->textFormat();
        return 0;
    });
    button.button()->click();
    for (const auto& text : {bold, bold + L" Doe", link}) {
        const auto it = shown.find(QString::fromStdWString(text));
        ASSERT_NE(it, shown.end()) << QString::fromStdWString(text).toStdString();
        EXPECT_EQ(it->second, Qt::PlainText);
    }
}

TEST(LoginButtonTest, ALongFullNameShowsWholeBesideItsWholeCaption)
{
    TestSupport::ensureWidgetApplication();
    ScriptedDialogs dialogs;
    LoginButton button;
    button.switchLoggedMode(User{L"mfeatherstonehaugh", L"Maximiliane Featherstonehaugh-Montgomery", {}, L"Laboratory Supervisor"});
    std::vector<std::pair<QString, bool>> whole;
    dialogs.queueModal([&](QDialog& dialog) {
        // Showing the dialog and processing events lets the layout give the labels their real
        // geometry before they are measured.
        dialog.show();
        QCoreApplication::processEvents();
        for (auto* label : dialog.findChildren<QLabel*>()) {
            // Only the part of the label inside its parent counts. A label clipped by the pop-up's
            // edge is not whole, even if its own size would fit the text.
            const QRect shown = label->geometry().intersected(label->parentWidget()->rect());
            whole.emplace_back(label->text(), label->isVisible() && shown.width() >= label->sizeHint().width()
                                                  && shown.height() >= label->sizeHint().height());
        }
        return 0;
    });
    button.button()->click();
    ASSERT_FALSE(whole.empty());
    for (const auto& [text, isWhole] : whole)
        EXPECT_TRUE(isWhole) << text.toStdString();
}

TEST(LoginPopupTest, AnEmptyPasswordSendsNothing)
{
    TestSupport::ensureWidgetApplication();
    ScriptedDialogs dialogs;
    LoginPopup form("ann");
    QSignalSpy requested(&form, &LoginPopup::loginRequested);
    // The user name field is filled from the constructor and locked, so only the password can be
    // typed.
    EXPECT_FALSE(form.findChild<QLineEdit*>("username_edit")->isEnabled());
    // With the password empty, the click shows one message box and emits no loginRequested signal.
    form.findChild<QPushButton*>("ok_button")->click();
    EXPECT_EQ(requested.count(), 0);
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Message).text, "Please fill username and password field to log in");

    // Once a password is typed, one signal carries the locked user name first and the password
    // second.
    form.findChild<QLineEdit*>("password_edit")->setText("kelpo");
    form.findChild<QPushButton*>("ok_button")->click();
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested[0][0].toString(), "ann");
    EXPECT_EQ(requested[0][1].toString(), "kelpo");
}

TEST(LoginPopupTest, TheAccountNameFallsBackThroughTheVariables)
{
    // The three variables are saved first and restored at the end. A variable that was set but
    // empty is restored as unset.
    const QByteArray saved[] = {qgetenv("USERNAME"), qgetenv("USER"), qgetenv("LOGNAME")};
    qunsetenv("USERNAME");
    qputenv("USER", "fromuser");
    qputenv("LOGNAME", "fromlogname");
    // The order is USERNAME first, then USER, then LOGNAME. With all three unset, the system's
    // password database still supplies a name.
    EXPECT_EQ(LoginPopup::accountName(), "fromuser");
    qunsetenv("USER");
    EXPECT_EQ(LoginPopup::accountName(), "fromlogname");
    qunsetenv("LOGNAME");
    // The password database still names the account.
    EXPECT_FALSE(LoginPopup::accountName().isEmpty());
    qputenv("USERNAME", "fromusername");
    EXPECT_EQ(LoginPopup::accountName(), "fromusername");
    const char* names[] = {"USERNAME", "USER", "LOGNAME"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST(LoginPopupTest, AWrongPasswordKeepsThePopUpAndTheRightOneReturnsTheUser)
{
    TestSupport::ensureWidgetApplication();
    FakeServices services;
    ScriptedDialogs dialogs;
    // askForLogin takes the account name from the environment, so the pop-up is for "ann".
    qputenv("USERNAME", "ann");
    QString objectName;
    QSize size;
    bool stillOpenAfterFailure = false;
    dialogs.queueModal([&](QDialog& dialog) {
        objectName = dialog.objectName();
        // The modal dialog is a PopUpWidget, and its container, not the dialog itself, has the
        // fixed 450 by 300 size.
        size = static_cast<PopUpWidget&>(dialog).container()->size();
        logInWith(dialog, "nope");
        // A result of 0 after the failed attempt means the pop-up did not accept, so the second
        // attempt is made in the same pop-up.
        stillOpenAfterFailure = dialog.result() == 0;
        logInWith(dialog, "kelpo");
        return 0;
    });
    std::optional<User> user;
    // The in-memory service refuses "nope" and accepts "kelpo". The failure is logged with a
    // "Login failed: " prefix and also shown as one message box.
    const std::string log = captureLog([&] { user = LoginPopup::askForLogin(nullptr, nullptr); });
    qunsetenv("USERNAME");
    EXPECT_EQ(objectName, "LoginPopupWidget");
    EXPECT_EQ(size, QSize(450, 300));
    EXPECT_TRUE(stillOpenAfterFailure);
    EXPECT_NE(log.find("Login failed: "), std::string::npos) << log;
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Message).text, "Login failed");
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->username, L"ann");
    // A successful login also sets the holder's current user to the same user that is returned.
    EXPECT_EQ(services.holder.currentUser(), user);
}

TEST(LoginPopupTest, ClosingReturnsNoUser)
{
    TestSupport::ensureWidgetApplication();
    FakeServices services;
    ScriptedDialogs dialogs;
    // No handler is queued, so the pop-up ends without a login attempt, and the holder stays
    // empty.
    EXPECT_FALSE(LoginPopup::askForLogin(nullptr, nullptr).has_value());
    EXPECT_FALSE(services.holder.currentUser().has_value());
}

// A user service that answers only when the test lets it.
class SilentService : public LibElectronicRecords::IUserService
{
public:
    // The login task polls this flag every 2 ms and holds its worker until the flag is set.
    // TearDown sets it so that the worker ends.
    std::atomic<bool> release{false};

    LibElectronicRecords::Task<User> login(const std::wstring& username, const std::wstring&) override
    {
        return libexpected_task::async_expected([this, username]() -> LibElectronicRecords::Result<User> {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return User{username, username, {}, L"Late"};
        });
    }
    // Counts calls, so a test can check that a time-out or a cancel tells the client to drop the
    // pending answer exactly once.
    void abandonLogins() override { ++abandoned; }
    std::chrono::milliseconds loginTimeout() const override { return timeout; }
    bool isRegulated() override { return true; }
    void onLoginRequired(std::function<void()>) override {}

    std::atomic<int> abandoned{0};
    // The default wait is 30 s, long enough that only a cancel or a shorter value set by the test
    // ends the wait.
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

// A login pop-up over a service that answers only when released, with the wait it allows.
class SilentLoginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        LibElectronicRecords::publishRegulatoryServices(&service, nullptr, &holder);
    }
    // The release comes before unpublishing. The 50 ms sleep gives the 2 ms poll time to deliver
    // its late user, and the check confirms that the user was ignored.
    void TearDown() override
    {
        // The late answer comes after the pop-up gave up: nobody is logged in.
        service.release = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(holder.currentUser().has_value());
        LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
    }

    SilentService service;
    LibElectronicRecords::UserManagement holder;
    ScriptedDialogs dialogs;
};

TEST_F(SilentLoginTest, ASilentServiceEndsInLoginFailedAndALateAnswerLogsNobodyIn)
{
    // A 50 ms wait expires long before the service is released, so the login must end as failed.
    service.timeout = std::chrono::milliseconds(50);
    dialogs.queueModal([&](QDialog& dialog) {
        logInWith(dialog, "kelpo");
        return 0;
    });
    std::optional<User> user;
    const std::string log = captureLog([&] { user = LoginPopup::askForLogin(nullptr, nullptr); });
    EXPECT_FALSE(user.has_value());
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Message).text, "Login failed");
    EXPECT_NE(log.find("Login failed: "), std::string::npos);
    EXPECT_EQ(service.abandoned.load(), 1); // the client is told to drop the late answer
}

TEST_F(SilentLoginTest, TheWaitShowsACancelThatEndsItAtOnce)
{
    // The wait is 20 s, so a return within 5 s can only come from the cancel.
    service.timeout = std::chrono::seconds(20);
    bool waitShown = false;
    bool logInDisabled = false;
    bool waitHiddenAfter = false;
    dialogs.queueModal([&](QDialog& dialog) {
        // The timer is armed before the click and fires while the login is still waiting, so its
        // checks see the wait label and the disabled "Log in" button before it presses cancel.
        QTimer::singleShot(50, &dialog, [&] {
            waitShown = dialog.findChild<QLabel*>("login_wait_label")->isVisibleTo(&dialog);
            logInDisabled = !dialog.findChild<QPushButton*>("ok_button")->isEnabled();
            dialog.findChild<QPushButton*>("cancel_login_button")->click();
        });
        logInWith(dialog, "kelpo");
        // Checked after logInWith returns: the cancel must hide the wait label again and re-enable
        // "Log in".
        waitHiddenAfter = !dialog.findChild<QLabel*>("login_wait_label")->isVisibleTo(&dialog)
            && dialog.findChild<QPushButton*>("ok_button")->isEnabled();
        return 0;
    });
    const auto started = std::chrono::steady_clock::now();
    const std::optional<User> user = LoginPopup::askForLogin(nullptr, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(user.has_value());
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(logInDisabled);
    EXPECT_TRUE(waitHiddenAfter);
    EXPECT_EQ(service.abandoned.load(), 1);
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 0u); // a cancel is no failure to report
}

// A user service whose answer comes after a fixed delay, and which gives callers a fixed wait.
class SlowService : public LibElectronicRecords::IUserService
{
public:
    SlowService(std::chrono::milliseconds delay, std::chrono::milliseconds timeout)
        : m_delay(delay)
        , m_timeout(timeout)
    {
    }

    LibElectronicRecords::Task<User> login(const std::wstring& username, const std::wstring&) override
    {
        // The delay is captured by value, so the running task does not read the service object.
        return libexpected_task::async_expected([delay = m_delay, username]() -> LibElectronicRecords::Result<User> {
            std::this_thread::sleep_for(delay);
            return User{username, username, {}, L"Slow"};
        });
    }
    std::chrono::milliseconds loginTimeout() const override { return m_timeout; }
    bool isRegulated() override { return true; }
    void onLoginRequired(std::function<void()>) override {}

private:
    std::chrono::milliseconds m_delay;
    std::chrono::milliseconds m_timeout;
};

// The pop-up waits as long as the service says an answer may take, neither less nor a fixed time.
TEST(LoginPopupTest, TheWaitIsTheServicesLoginTimeout)
{
    using std::chrono::milliseconds;
    // In the first row, the answer at 1000 ms comes after the 60 ms wait and the login fails. In
    // the other two rows, an answer at 400 ms or at once arrives within an 8000 ms wait.
    const struct
    {
        milliseconds answerAfter;
        milliseconds timeout;
        bool loggedIn;
    } rows[] = {
        {milliseconds(1000), milliseconds(60), false},
        {milliseconds(400), milliseconds(8000), true},
        {milliseconds(0), milliseconds(8000), true},
    };
    TestSupport::ensureWidgetApplication();
    for (const auto& row : rows) {
        // Failures report the row's time-out in milliseconds, which tells the rows apart.
        SCOPED_TRACE(row.timeout.count());
        SlowService service(row.answerAfter, row.timeout);
        LibElectronicRecords::UserManagement holder;
        // Each row publishes its own service and holder, and unpublishes them before they go out
        // of scope at the end of the row.
        LibElectronicRecords::publishRegulatoryServices(&service, nullptr, &holder);
        ScriptedDialogs dialogs;
        dialogs.queueModal([&](QDialog& dialog) {
            logInWith(dialog, "kelpo");
            return 0;
        });
        const auto started = std::chrono::steady_clock::now();
        const std::optional<User> user = LoginPopup::askForLogin(nullptr, nullptr);
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(user.has_value(), row.loggedIn);
        EXPECT_EQ(holder.currentUser().has_value(), row.loggedIn);
        if (row.loggedIn) {
            EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 0u);
        } else {
            // Returning in less than 1000 ms shows that the pop-up stopped at the 60 ms time-out
            // instead of waiting for the answer.
            EXPECT_LT(waited, row.answerAfter); // gave up at the service's time-out
            ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Message), 1u);
            EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Message).text, "Login failed");
            // The late answer logs nobody in.
            std::this_thread::sleep_for(row.answerAfter);
            EXPECT_FALSE(holder.currentUser().has_value());
        }
        LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
    }
}

} // namespace
} // namespace Korvan::LibLumetGui

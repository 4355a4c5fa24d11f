/*
 * Implements the login form and the modal log-in flow around it. askForLogin wraps a LoginPopup in
 * a PopUpWidget and runs it. A click on "Log in" with both fields filled emits loginRequested, and
 * the handler calls waitForLogin. waitForLogin polls the user service's task, keeping events
 * flowing, until the answer is ready, the user cancels or the service's time-out passes. Only a
 * successful answer sets the current user and closes the pop-up; any other outcome selects the
 * password for another try, and a failure that is not a cancel also shows an error.
 */
#include "liblumetgui/regulated/loginpopup.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/dialogbuttonstylesheet.h"
#include "liblumetgui/popup/popupwidget.h"

#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/datamodelconstants.h"

#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include "libutils/log.h"

#include <gsl/assert>
#include <gsl/util>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace Korvan::LibLumetGui {

namespace {

namespace Colors = LibLumetQt::InterfaceColors;
using LibElectronicRecords::User;

// Why a login gave no user: the service's refusal or silence, or the user's cancel.
struct LoginFailure
{
    // The service's message, or a fixed text for a cancel or a time-out; it goes into the log.
    std::wstring message;
    // Set only for the user's cancel, so that no error pop-up follows it.
    bool cancelled = false;
};

// The service's answer, or why there is none. The form shows the wait and stays responsive, so
// that its "Cancel" ends the wait at once.
std::expected<User, LoginFailure> waitForLogin(LoginPopup& form, const std::wstring& username, const std::wstring& password)
{
    auto* service = LibElectronicRecords::userService();
    Expects(service != nullptr);
    const auto task = service->login(username, password);
    // The service knows how long its answer may take (a data service: the request time-out of
    // its settings); giving up sooner would refuse a login still on its way.
    const auto deadline = std::chrono::steady_clock::now() + service->loginTimeout();
    // The log-in button is disabled during the wait, so a second click cannot start another login
    // while events are processed; showWaiting also clears any earlier cancel request.
    form.showWaiting(true);
    // Runs on every return, so the button comes back and the wait row hides whether the login
    // succeeded, was refused, timed out or was cancelled.
    const auto endWait = gsl::finally([&form] { form.showWaiting(false); });
    while (!task.is_ready()) {
        // The pop-up stays open and asks again: a late answer must not log anyone in behind it.
        if (form.cancelRequested()) {
            // Both a cancel and a time-out tell the service to drop the pending login before
            // giving up.
            service->abandonLogins();
            return std::unexpected(LoginFailure{L"cancelled by the user", true});
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            service->abandonLogins();
            return std::unexpected(LoginFailure{L"the user service did not answer in time"});
        }
        // Each turn handles events for up to 5 ms and then sleeps 5 ms, so a Cancel click or the
        // closing of the pop-up is seen within about 10 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto answer = task.get();
    // A refusal carries the service's own message.
    if (!answer)
        return std::unexpected(LoginFailure{answer.error().message});
    return *answer;
}

} // namespace

LoginPopup::LoginPopup(const QString& defaultUserName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginPopup"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel{color: ") + Colors::black +
                  QStringLiteral("; font-size:10pt; background: transparent;}QLineEdit{border: 1px solid ") + Colors::midGrey +
                  QStringLiteral("; min-height:25px;background-color:white;}"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(20);
    auto* loginLabel = new QLabel(tr("Login"));
    loginLabel->setAlignment(Qt::AlignCenter);
    m_userEdit = new QLineEdit(defaultUserName);
    m_userEdit->setObjectName(QStringLiteral("username_edit"));
    // The user name is the account name given and cannot be edited; only the password is typed.
    m_userEdit->setEnabled(false);
    grid->addWidget(loginLabel, 0, 0);
    grid->addWidget(m_userEdit, 0, 1);

    auto* passwordLabel = new QLabel(tr("Password"));
    passwordLabel->setAlignment(Qt::AlignCenter);
    m_passwordEdit = new QLineEdit();
    m_passwordEdit->setObjectName(QStringLiteral("password_edit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_passwordEdit, 1, 1);

    auto* mandatory = new QLabel(tr("Login is mandatory"));
    mandatory->setAlignment(Qt::AlignCenter);
    mandatory->setStyleSheet(QStringLiteral("QLabel{color: ") + Colors::green + QStringLiteral("; font-size:10pt; background: transparent;}"));
    grid->addWidget(mandatory, 2, 0, 1, 2, Qt::AlignCenter);

    m_okButton = new QPushButton(tr("Log in"));
    m_okButton->setObjectName(QStringLiteral("ok_button"));
    m_okButton->setFlat(true);
    m_okButton->setStyleSheet(QStringLiteral("QPushButton{border: none;  color: white; background-color: ") + Colors::black +
                              QStringLiteral(";color: white;font-family:Familiar Pro; font-weight : 600; font-size: 11pt;min-height:60px;"
                                             "min-width:160px}QPushButton:pressed{background-color: ") +
                              Colors::black + QStringLiteral("}QPushButton:hover{background-color: ") + Colors::green +
                              QStringLiteral("}QPushButton:disabled{background-color: ") + Colors::greyBlue + QStringLiteral("}"));
    grid->addWidget(m_okButton, 3, 0, 1, 2, Qt::AlignCenter);

    // The wait row stays hidden until showWaiting(true).
    m_waitRow = new QWidget();
    auto* waitLayout = new QHBoxLayout(m_waitRow);
    waitLayout->setContentsMargins(0, 0, 0, 0);
    auto* waiting = new QLabel(tr("Waiting for the data service..."));
    waiting->setObjectName(QStringLiteral("login_wait_label"));
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel_login_button"));
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton{border: 1px solid ") + Colors::black +
                          QStringLiteral("; color: ") + Colors::black +
                          QStringLiteral("; background-color: white; font-size: 10pt; padding: 3px 14px;}QPushButton:hover{color: white; "
                                         "background-color: ") +
                          Colors::green + QStringLiteral("}"));
    waitLayout->addWidget(waiting);
    waitLayout->addWidget(cancel);
    grid->addWidget(m_waitRow, 4, 0, 1, 2, Qt::AlignCenter);
    m_waitRow->setVisible(false);
    connect(cancel, &QPushButton::clicked, this, &LoginPopup::cancelWaiting);
    // Captions take a third of the width and fields two thirds.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);

    connect(m_okButton, &QPushButton::clicked, this, &LoginPopup::onLogInClicked);
}

void LoginPopup::onLogInClicked()
{
    guardedCall(this, [&] {
        const QString username = m_userEdit->text();
        const QString password = m_passwordEdit->text();
        // Both fields must be non-empty. Otherwise nothing is emitted, and an error pop-up styled
        // like the log-in button appears.
        if (!username.isEmpty() && !password.isEmpty()) {
            emit loginRequested(username, password);
            return;
        }
        PopUpWidget::displayError(this, tr("Please fill username and password field to log in"), m_okButton->styleSheet());
    });
}

void LoginPopup::showWaiting(bool waiting)
{
    // Every change of state clears the cancel request, so a cancel from an earlier wait cannot end
    // the next one.
    m_cancelRequested = false;
    m_okButton->setEnabled(!waiting);
    m_waitRow->setVisible(waiting);
}

void LoginPopup::selectPassword()
{
    m_passwordEdit->setFocus();
    m_passwordEdit->selectAll();
}

QString LoginPopup::accountName()
{
    // The first non-empty variable wins. On Unix, the password database's entry for the current
    // user is tried last; elsewhere, the result can be empty.
    for (const char* variable : {"USERNAME", "USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
#ifdef Q_OS_UNIX
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    return {};
}

std::optional<User> LoginPopup::askForLogin(QWidget* parent, QObject* rectangleSource)
{
    auto* form = new LoginPopup(accountName(), parent);
    // Modal with a close button, covering the parent's geometry, or the main window's area when
    // there is no parent; the pop-up's layout takes the form in.
    PopUpWidget popup(parent, form, QSize(450, 300), nullptr, true, true, true, QStringLiteral("LoginPopupWidget"),
                      parent != nullptr ? parent->geometry() : LibLumetQt::backgroundRect());
    QMetaObject::Connection rectangle;
    if (rectangleSource != nullptr) {
        // A string-based connection: a source without that signal gives an invalid connection, and
        // the pop-up then keeps its rectangle.
        rectangle = QObject::connect(rectangleSource, SIGNAL(backgroundRectUpdated(QRect)), &popup, SLOT(updateBackgroundRect(QRect)));
    }

    // Closing the pop-up while a login is under way gives that login up too.
    QObject::connect(&popup, &QDialog::finished, form, &LoginPopup::cancelWaiting);
    std::optional<User> result;
    // The handler is bound to the parent when there is one, else to the pop-up, and goes when that
    // object is destroyed.
    QObject* context = parent != nullptr ? static_cast<QObject*>(parent) : &popup;
    QObject::connect(form, &LoginPopup::loginRequested, context, [&](const QString& username, const QString& password) {
        guardedCall(parent, [&] {
            auto* holder = LibElectronicRecords::userManagement();
            Expects(holder != nullptr);
            const auto answer = waitForLogin(*form, username.toStdWString(), password.toStdWString());
            if (answer) {
                // Only an answer within the wait logs the user in.
                holder->setUser(*answer);
                result = holder->currentUser();
                popup.close();
                return;
            }
            // After a refusal, time-out or cancel, the form stays open with the password selected
            // for another try.
            form->selectPassword();
            LibUtils::log(L"Login failed: " + answer.error().message, LibUtils::Severity::warning);
            // A cancel is logged but not shown.
            if (!answer.error().cancelled)
                PopUpWidget::displayError(parent, tr("Login failed"), dialogButtonStyleSheet());
        });
    });

    dialogs().runModal(popup);
    if (rectangle)
        QObject::disconnect(rectangle);
    // Empty when the pop-up closed without a successful login.
    return result;
}

} // namespace Korvan::LibLumetGui

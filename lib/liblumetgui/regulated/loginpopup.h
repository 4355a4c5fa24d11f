#pragma once

#include "libelectronicrecords/user.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QObject;
class QPushButton;

namespace Korvan::LibLumetGui {

// The login form: the account's user name (not editable), the password and "Log in".
class LoginPopup : public QWidget
{
    Q_OBJECT

public:
    explicit LoginPopup(const QString& defaultUserName, QWidget* parent = nullptr);

    // Shows the form in a modal pop-up over the parent and logs in through the process-wide user
    // holder until a login succeeds (the current user) or the pop-up is closed (none). A rectangle
    // source with a backgroundRectUpdated(QRect) signal keeps the pop-up over the window.
    static std::optional<LibElectronicRecords::User> askForLogin(QWidget* parent, QObject* rectangleSource);

    // The account's name: USERNAME, else USER, else LOGNAME, else the password database's entry.
    static QString accountName();

    // Gives the password field the focus with its whole text selected, for another try.
    void selectPassword();

    // While a login is under way: "Log in" is disabled, the wait is shown with a "Cancel" button.
    void showWaiting(bool waiting);
    // Ends the current wait without a user ("Cancel", or the pop-up closed).
    void cancelWaiting() { m_cancelRequested = true; }
    bool cancelRequested() const { return m_cancelRequested; }

signals:
    void loginRequested(const QString& username, const QString& password);

private:
    void onLogInClicked();

    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QWidget* m_waitRow = nullptr;
    bool m_cancelRequested = false;
};

} // namespace Korvan::LibLumetGui

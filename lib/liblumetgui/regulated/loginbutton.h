#pragma once

#include "libelectronicrecords/user.h"

#include <QMetaObject>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace Korvan::LibLumetGui {

// The round button of the header: a log-in icon until a user logs in, then the user's initials;
// a click then shows who is logged in.
class LoginButton : public QWidget
{
    Q_OBJECT

public:
    explicit LoginButton(QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

public slots:
    void switchLoggedMode(Korvan::LibElectronicRecords::User user);
    void displayPopup(Korvan::LibElectronicRecords::User user);

private:
    QPushButton* m_button = nullptr;
    QMetaObject::Connection m_click;
};

// Two letters from the full name split at a blank, a dot or a hyphen (an empty part gives
// nothing), else the first two letters of the user name, else "?"; in upper case.
QString userInitials(const LibElectronicRecords::User& user);

// The content of the pop-up that a click on the logged-in button shows: the user's name, full
// name and role under their captions.
QWidget* userInformationWidget(const LibElectronicRecords::User& user);
// The size of that pop-up: 350 by 200 pixels, wider or higher when a long name or role needs it,
// so that neither a caption nor a value is cut.
QSize userInformationSize(const QWidget& content);

// A parentless bold green caption.
QLabel* makeCaptionLabel(const QString& text);

} // namespace Korvan::LibLumetGui

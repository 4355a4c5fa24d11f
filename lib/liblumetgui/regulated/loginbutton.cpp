/*
 * Implements the header's login button and the user-information pop-up it opens. The button starts
 * as a flat 34-pixel icon. switchLoggedMode turns it into a round button showing the user's
 * initials and rewires its click to open a modal pop-up, built by userInformationWidget and sized
 * by userInformationSize. userInitials derives the letters, and makeCaptionLabel styles the
 * pop-up's captions.
 */
#include "liblumetgui/regulated/loginbutton.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"

#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/datamodelconstants.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

namespace Colors = LibLumetQt::InterfaceColors;

LoginButton::LoginButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginButton"));
    setStyleSheet(QStringLiteral("QWidget{background-color: transparent}"));
    setAutoFillBackground(true);
    // A plain widget paints a style-sheet background only when asked to: the header gives it its
    // own colour.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_button = new QPushButton();
    m_button->setFlat(true);
    const QPixmap icon = QPixmap(QStringLiteral(":/images/login_out.png"));
    // A missing resource leaves the button without an icon; its size is fixed either way.
    if (!icon.isNull())
        m_button->setIcon(icon.scaled(34, 34, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_button->setIconSize(QSize(34, 34));
    m_button->setFixedSize(34, 34);
    layout->addWidget(m_button);
    // Leaves 10 pixels of space after the button.
    layout->addSpacing(10);
}

void LoginButton::switchLoggedMode(LibElectronicRecords::User user)
{
    // The icon is removed so that the initials show alone; a radius of 15 on a 30-pixel square
    // makes the button a circle.
    m_button->setIcon(QIcon());
    m_button->setFixedSize(30, 30);
    m_button->setStyleSheet(QStringLiteral("QPushButton{border: 2px solid white; background-color: transparent; border-radius: 15px; "
                                           ";color:white;font-weight: bold}QPushButton:hover{border: 3px solid white; background-color: ") +
                            Colors::green + QStringLiteral(";}QPushButton:pressed{border: 3px solid white; background-color: ") +
                            Colors::green + QStringLiteral(";}"));
    m_button->setText(userInitials(user).toUpper());
    // A later login replaces the user the click shows instead of adding a second pop-up.
    disconnect(m_click);
    // The user is captured by value, so the pop-up shows the user of the latest switch.
    m_click = connect(m_button, &QPushButton::clicked, this, [this, user] { displayPopup(user); });
}

void LoginButton::displayPopup(LibElectronicRecords::User user)
{
    guardedCall(this, [&] {
        QWidget* content = userInformationWidget(user);
        // Modal and with a close button; the pop-up lives on the stack while the dialog service
        // runs it.
        PopUpWidget popup(this, content, userInformationSize(*content), nullptr, true, true, true,
                          QStringLiteral("PopUpWidget"), LibLumetQt::backgroundRect());
        dialogs().runModal(popup);
    });
}

QWidget* userInformationWidget(const LibElectronicRecords::User& user)
{
    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    QLabel* title = makeCaptionLabel(LoginButton::tr("User information"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addStretch(1);
    auto* form = new QFormLayout();
    form->setContentsMargins(10, 10, 10, 10);
    form->setSpacing(10);
    // The service's texts are shown as they are: markup in them is text, never formatting or links.
    for (const auto& [caption, value] : {std::pair{LoginButton::tr("Username"), user.username},
                                         std::pair{LoginButton::tr("Full name"), user.fullName},
                                         std::pair{LoginButton::tr("Role"), user.role}}) {
        auto* label = new QLabel(QString::fromStdWString(value));
        label->setTextFormat(Qt::PlainText);
        QLabel* captionLabel = makeCaptionLabel(caption);
        // The caption keeps at least its natural width, so a long value widens the form instead of
        // shrinking the caption.
        captionLabel->setMinimumWidth(captionLabel->sizeHint().width());
        form->addRow(captionLabel, label);
    }
    layout->addLayout(form);
    layout->addStretch(2);
    return content;
}

// A content whose size hint is 300 by 180 gives 340 by 220, which is widened to 350 by 220.
QSize userInformationSize(const QWidget& content)
{
    // Room for the pop-up's frame and close button around the content.
    return QSize(350, 200).expandedTo(content.sizeHint() + QSize(40, 40));
}

QString userInitials(const LibElectronicRecords::User& user)
{
    const QString fullName = QString::fromStdWString(user.fullName);
    // Separators are tried in order, and the first that splits the name wins. 'Mary-Ann' has no
    // blank or dot, so it splits at the hyphen and gives MA. ' Smith' splits at the blank into an
    // empty part and 'Smith', giving only S.
    for (const QChar separator : {QChar(' '), QChar('.'), QChar('-')}) {
        const QStringList parts = fullName.split(separator, Qt::KeepEmptyParts);
        if (parts.size() > 1)
            return (parts[0].left(1) + parts[1].left(1)).toUpper();
    }
    // When no separator splits the full name, a user name of 'jdoe' gives JD and one of 'x' gives
    // X.
    const QString name = QString::fromStdWString(user.username);
    if (name.isEmpty())
        return QStringLiteral("?");
    return name.left(2).toUpper();
}

QLabel* makeCaptionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("QLabel{color:") + Colors::green + QStringLiteral(";font-weight: bold}"));
    return label;
}

} // namespace Korvan::LibLumetGui

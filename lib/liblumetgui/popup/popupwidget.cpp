/*
 * Builds and runs the application's pop-up dialogs: a frameless window over a given rectangle, a
 * dark translucent backdrop filling it, and a fixed-size white container centred on the backdrop
 * that holds an optional close tool bar, the content and an optional button row. When moveable is
 * set, the mouse handlers let the user drag the container. A press inside it starts the drag,
 * moves shift a painted outline, and the release moves the container there. The factory functions
 * assemble message and question pop-ups from an icon-and-text row, and a question pop-up records
 * in m_questionAnswer which button closed it. The static display and ask functions build nothing
 * here; they hand the request to the dialog service.
 */
#include "liblumetgui/popup/popupwidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/popup/beneathpicture.h"
#include "liblumetgui/popup/boxlayouts.h"
#include "liblumetgui/resources/guiresources.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QAction>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

namespace {

// Resource paths of the icons the error, no-experiment and error-on-primary-screen messages carry;
// the success message carries the other one.
const QString errorIcon = QStringLiteral(":/images/Global_Close_1.png");
const QString successIcon = QStringLiteral(":/images/Global_Check.png");

// The icon and text row shared by messages and questions.
QWidget* makeIconAndText(const QPixmap& icon, QLabel*& textLabel, const QString& text)
{
    // textLabel is an out parameter, so callers get the label back to measure it and turn on word
    // wrap; the row stays parentless until a pop-up's layout takes it.
    auto* content = new QWidget;
    auto* layout = makeHBoxLayout(8, 20, content);
    textLabel = new QLabel(text);
    textLabel->setStyleSheet(QStringLiteral("color:black;"));
    auto* iconLabel = new QLabel;
    // A null pixmap is passed on as it is, leaving an empty icon label; any other is fitted inside
    // 50 by 50 pixels with its proportions kept, so a 200 by 100 image becomes 50 by 25.
    iconLabel->setPixmap(icon.isNull() ? icon : icon.scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Equal stretches on both sides keep the icon and the text together in the middle of the row.
    layout->addStretch(0);
    layout->addWidget(iconLabel);
    layout->addWidget(textLabel);
    layout->addStretch(0);
    return content;
}

} // namespace

PopUpWidget::PopUpWidget(QWidget* parent, QWidget* content, QSize containerSize, QWidget* buttonBar, bool modal,
                         const QRect& geometry)
    : PopUpWidget(parent, content, containerSize, buttonBar, modal, !modal, true, QStringLiteral("PopUpWidget"),
                  geometry)
{
}

// Nests the dialog, a backdrop that fills it, and the container centred on the backdrop. With
// centreContent, stretches above and below centre the content and the buttons vertically; without
// it, the content takes all the spare height.
PopUpWidget::PopUpWidget(QWidget* parent, QWidget* content, QSize containerSize, QWidget* buttonBar, bool modal,
                         bool withCloseButton, bool centreContent, const QString& objectName, const QRect& geometry)
    : QDialog(parent)
    , m_content(content ? content : new QWidget)
    , m_modal(modal)
    , m_questionAnswer(QMessageBox::Cancel)
{
    initResources();
    setObjectName(objectName);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // An X server without a compositing manager shows a translucent window black: the pop-up is
    // then opaque and paints the window beneath under its backdrop itself.
    if (translucentWindowsShow())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        m_beneath = new BeneathPicture(this);
    setAutoFillBackground(true);
    setGeometry(geometry);
    // The dialog itself stays transparent; the dimming comes from the backdrop's own style sheet.
    setStyleSheet(QStringLiteral("QWidget { background-color: transparent; padding: 0;margin:0;}"));
    auto* outerLayout = makeVBoxLayout(0, 0, this);

    m_backdrop = new QWidget;
    m_backdrop->setGeometry(LibLumetQt::backgroundRect());
    m_backdrop->setAutoFillBackground(true);
    m_backdrop->setStyleSheet(QStringLiteral("QWidget {background-color: rgba(0, 0, 0, 0.33); padding: 0;margin:0;}"));
    auto* backdropLayout = makeVBoxLayout(0, 0, m_backdrop);
    outerLayout->addWidget(m_backdrop);

    m_container = new QWidget;
    // The panel paints its own white background, whatever the translucency of the dialog around
    // it.
    m_container->setAttribute(Qt::WA_TranslucentBackground, false);
    m_container->setFixedSize(containerSize);
    m_container->setAutoFillBackground(true);
    m_container->setStyleSheet(QStringLiteral("QWidget { background-color: white; padding: 0;margin:0;}"));
    // The effect is parented to the container and goes with it; the shadow falls 10 pixels right
    // and 10 down.
    auto* shadow = new QGraphicsDropShadowEffect(m_container);
    shadow->setBlurRadius(80);
    shadow->setColor(QColor(0, 0, 0, 120));
    shadow->setOffset(10, 10);
    m_container->setGraphicsEffect(shadow);
    backdropLayout->addWidget(m_container, 0, Qt::AlignCenter);

    auto* containerLayout = makeVBoxLayout(0, 0, m_container);
    if (withCloseButton) {
        auto* toolBar = new QToolBar;
        toolBar->setStyleSheet(QStringLiteral("padding: 0;margin:0;background-color:white;"));
        m_closeAction = toolBar->addAction(QIcon(QStringLiteral(":/images/close.png")), tr("Close"));
        // The action closes through close(), so deactivateCloseButton() and reject() decide
        // whether the pop-up really goes.
        connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
        containerLayout->addWidget(toolBar, 0, Qt::AlignRight | Qt::AlignTop);
    }
    if (centreContent)
        containerLayout->addStretch(0);
    m_content->setAutoFillBackground(true);
    // Stretch factor 0 when centred lets the two stretches share the spare height; factor 1
    // otherwise lets the content grow into it.
    containerLayout->addWidget(m_content, centreContent ? 0 : 1);
    if (buttonBar) {
        // The button bar sits in a vertical box between two equal stretches, 10 pixels apart.
        auto* buttonRow = makeVBoxLayout(10, 0);
        buttonRow->addStretch(1);
        buttonRow->addWidget(buttonBar, 1);
        buttonRow->addStretch(1);
        containerLayout->addLayout(buttonRow);
    }
    if (centreContent)
        containerLayout->addStretch(0);

    setModal(modal);
}

void PopUpWidget::setTransparentBackdrop()
{
    m_backdrop->setStyleSheet(QStringLiteral("QWidget {background-color: rgba(0, 0, 0, 0); padding: 0;margin:0;}"));
}

void PopUpWidget::deactivateCloseButton()
{
    // Kept apart from the action so that reject() still refuses to close a pop-up that has no
    // close action.
    m_closable = false;
    if (m_closeAction)
        m_closeAction->setEnabled(false);
}

void PopUpWidget::activateCloseButton()
{
    m_closable = true;
    if (m_closeAction)
        m_closeAction->setEnabled(true);
}

void PopUpWidget::updateBackgroundRect(const QRect& rect)
{
    // A slot, so a signal carrying the main window's new area can keep the pop-up over it;
    // askForLogin connects it that way.
    setGeometry(rect);
}

void PopUpWidget::updateBackgroundRect()
{
    setGeometry(LibLumetQt::backgroundRect());
}

void PopUpWidget::setContainerStylesheet(const QString& styleSheet)
{
    m_container->setStyleSheet(styleSheet);
}

void PopUpWidget::reject()
{
    // Escape reaches this through QDialog's key handling; while m_closable is false the pop-up
    // stays open.
    if (m_closable)
        QDialog::reject();
}

void PopUpWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The container's place is known only once the layout has run at show. It is relative to the
    // backdrop, which fills the dialog without margins, so it serves as dialog coordinates for the
    // drag and the outline.
    m_containerRect = m_container->geometry();
    m_outlineTopLeft = m_containerRect.topLeft();
}

void PopUpWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->globalPos();
    // The container's rectangle in screen coordinates, to compare with the press's global
    // position.
    const QRect onScreen(mapToGlobal(m_containerRect.topLeft()), m_containerRect.size());
    // Only a press inside the container, and only when moveable is set, starts a drag; every press
    // is still passed on.
    if (onScreen.contains(position) && moveable) {
        m_pressPosition = position;
        m_containerTopLeftAtPress = m_containerRect.topLeft();
        m_dragging = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void PopUpWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint distance = event->globalPos() - m_pressPosition;
    // The outline follows only while the pointer is more than 10 pixels left or right of the
    // press. A press at x 500 moved to x 515 puts the outline 15 pixels right of the container; a
    // move back to x 505 leaves it where it was.
    if (distance.x() < -10 || distance.x() > 10) {
        m_outlineTopLeft = m_containerTopLeftAtPress + distance;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void PopUpWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a drag, the release is not passed on to QWidget.
    if (!m_dragging)
        return;
    // The container jumps to the outline's last place, and its rectangle is read again so that the
    // next press tests the new spot.
    m_container->move(m_outlineTopLeft);
    m_dragging = false;
    m_containerRect = m_container->geometry();
    update();
    QWidget::mouseReleaseEvent(event);
}

void PopUpWidget::paintEvent(QPaintEvent*)
{
    // With neither a drag nor a picture of the window beneath there is nothing to draw here; the
    // style sheets paint the rest.
    if (!m_dragging && !m_beneath)
        return;
    QPainter painter(this);
    // The window beneath is painted first, so it lies under the backdrop.
    if (m_beneath)
        m_beneath->paint(painter);
    if (!m_dragging)
        return;
    // The outline has the container's size at the dragged position; the container itself moves
    // only on release.
    painter.setPen(QPen(QColor(160, 160, 230, 180), 1));
    painter.drawRect(QRect(m_outlineTopLeft, m_containerRect.size()));
}

void PopUpWidget::keyPressEvent(QKeyEvent* event)
{
    // A modal pop-up ignores Escape altogether; a non-modal one lets QDialog turn it into
    // reject().
    if (m_modal && event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

std::unique_ptr<PopUpWidget> PopUpWidget::makeMessage(QWidget* parent, const QString& text, const QString& iconPath,
                                                      const QString& buttonStyle, const QRect& geometry)
{
    initResources();
    QLabel* textLabel = nullptr;
    auto* content = makeIconAndText(QPixmap(iconPath), textLabel, text);
    // The label is new and parentless, so its width is still Qt's default; the text is measured on
    // one line, line breaks included.
    const bool tall = QFontMetricsF(textLabel->font()).boundingRect(text).width() > textLabel->width();
    textLabel->setWordWrap(true);

    auto* okButton = new QPushButton(tr("OK"));
    okButton->setStyleSheet(buttonStyle);
    // The bar starts as a child of content; adding it to the pop-up's button row reparents it into
    // the container.
    auto* buttonBar = new QWidget(content);
    auto* buttonLayout = makeHBoxLayout(8, 20, buttonBar);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(okButton, 1);
    buttonLayout->addStretch(1);

    // A text wider than the label on one line gets a container 50 pixels taller, 360 by 250
    // instead of 360 by 200. Not being modal, the pop-up also gets a close button.
    auto popup = std::make_unique<PopUpWidget>(parent, content, tall ? QSize(360, 250) : QSize(360, 200), buttonBar,
                                               false, geometry);
    // OK only closes; a message gives no answer.
    connect(okButton, &QPushButton::clicked, popup.get(), &QWidget::close);
    return popup;
}

std::unique_ptr<PopUpWidget> PopUpWidget::makeQuestion(QWidget* parent, const QString& text, bool withCancel,
                                                       const QString& firstButton, const QString& secondButton,
                                                       const QString& buttonStyle, const QPixmap& icon)
{
    initResources();
    QLabel* textLabel = nullptr;
    auto* content = makeIconAndText(icon, textLabel, text);
    textLabel->setWordWrap(true);

    auto* buttonBar = new QWidget;
    auto* layout = makeHBoxLayout(10, 10, buttonBar);
    auto* first = new QPushButton(firstButton);
    auto* second = new QPushButton(secondButton);
    first->setObjectName(QStringLiteral("first_button"));
    second->setObjectName(QStringLiteral("second_button"));
    // Buttons get stretch 2 and the gaps stretch 1, so with Cancel the row divides 1:2:1:2:1:2:1.
    layout->addStretch(1);
    layout->addWidget(first, 2);
    layout->addStretch(1);
    layout->addWidget(second, 2);
    QPushButton* cancel = nullptr;
    if (withCancel) {
        cancel = new QPushButton(tr("Cancel"));
        cancel->setObjectName(QStringLiteral("cancel_button"));
        layout->addStretch(1);
        layout->addWidget(cancel, 2);
    }
    layout->addStretch(1);
    // cancel is null without withCancel, hence the check.
    for (auto* button : {first, second, cancel}) {
        if (button)
            button->setStyleSheet(buttonStyle);
    }

    // Always over the main window's area, unlike a message, whose rectangle the caller picks.
    auto popup = std::make_unique<PopUpWidget>(parent, content, QSize(450, 220), buttonBar, false,
                                               LibLumetQt::backgroundRect());
    PopUpWidget* dialog = popup.get();
    // The answer is set before closing, so it is in place once the pop-up has finished.
    connect(first, &QPushButton::clicked, dialog, [dialog] {
        dialog->m_questionAnswer = QMessageBox::Yes;
        dialog->close();
    });
    connect(second, &QPushButton::clicked, dialog, [dialog] {
        dialog->m_questionAnswer = QMessageBox::No;
        dialog->close();
    });
    // Cancel only closes, like the close action, and so leaves the answer at QMessageBox::Cancel.
    if (cancel)
        connect(cancel, &QPushButton::clicked, dialog, &QWidget::close);
    return popup;
}

void PopUpWidget::displayMessage(QWidget* parent, const QString& text, const QString& iconPath,
                                 const QString& buttonStyle, const QRect& geometry)
{
    // The message kind tells the dialog service which display function called it.
    dialogs().showMessage(parent, {MessageKind::Message, text, iconPath, buttonStyle, geometry});
}

void PopUpWidget::displayError(QWidget* parent, const QString& text, const QString& buttonStyle)
{
    dialogs().showMessage(parent, {MessageKind::Error, text, errorIcon, buttonStyle, LibLumetQt::backgroundRect()});
}

void PopUpWidget::displaySuccess(QWidget* parent, const QString& text, const QString& buttonStyle)
{
    dialogs().showMessage(parent, {MessageKind::Success, text, successIcon, buttonStyle, LibLumetQt::backgroundRect()});
}

void PopUpWidget::displayNoExperimentPopup(QWidget* parent, const QString& buttonStyle)
{
    dialogs().showMessage(parent, {MessageKind::NoExperiment, tr("Please load an experiment to use this feature."),
                                   errorIcon, buttonStyle, LibLumetQt::backgroundRect()});
}

void PopUpWidget::displayErrorOnPrimaryScreen(QWidget* parent, const QString& text, const QString& buttonStyle)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the rectangle is empty.
    dialogs().showMessage(parent, {MessageKind::ErrorOnPrimaryScreen, text, errorIcon, buttonStyle,
                                   screen ? screen->geometry() : QRect()});
}

int PopUpWidget::askQuestion(QWidget* parent, const QString& text, bool withCancel, const QString& firstButton,
                             const QString& secondButton, const QString& buttonStyle, const QPixmap& icon)
{
    // The answer is whatever the dialog service returns for the question.
    return dialogs().askQuestion(parent, {text, withCancel, firstButton, secondButton, buttonStyle, icon});
}

} // namespace Korvan::LibLumetGui

#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QAction;

namespace Korvan::LibLumetGui {

class BeneathPicture;

// The one pop-up of the application: a frameless dialog that dims the main window's area and
// shows, centred on it, a white container of fixed size. Pages speak to the user through its
// static functions, which go through the dialog service (dialogs()) so that tests never block.
class PopUpWidget : public QDialog
{
    Q_OBJECT

public:
    // With a close button exactly when not modal, content centred, object name "PopUpWidget".
    PopUpWidget(QWidget* parent, QWidget* content, QSize containerSize, QWidget* buttonBar, bool modal,
                const QRect& geometry);
    // Content and button bar may be null: an empty widget takes the content's place, and there
    // is no button row.
    PopUpWidget(QWidget* parent, QWidget* content, QSize containerSize, QWidget* buttonBar, bool modal,
                bool withCloseButton, bool centreContent, const QString& objectName, const QRect& geometry);

    // Dragging the container is allowed; callers set it right after construction.
    bool moveable = false;

    // The backdrop stops dimming, so that the user sees what lies behind the panel.
    void setTransparentBackdrop();

    QWidget* content() const { return m_content; }
    QWidget* container() const { return m_container; }
    QWidget* backdrop() const { return m_backdrop; }
    // Null on a pop-up without a close button.
    QAction* closeAction() const { return m_closeAction; }
    bool isClosable() const { return m_closable; }
    bool isDragging() const { return m_dragging; }
    // Where the platform cannot show a translucent window (X without a compositing manager), the
    // picture of the window beneath that the pop-up paints under its backdrop; null elsewhere.
    BeneathPicture* beneathPicture() const { return m_beneath; }
    // The answer of a question pop-up (QMessageBox::StandardButton), QMessageBox::Cancel until a
    // button set it.
    int questionAnswer() const { return m_questionAnswer; }

    static void displayMessage(QWidget* parent, const QString& text, const QString& iconPath,
                               const QString& buttonStyle, const QRect& geometry);
    static void displayError(QWidget* parent, const QString& text, const QString& buttonStyle);
    static void displaySuccess(QWidget* parent, const QString& text, const QString& buttonStyle);
    static void displayNoExperimentPopup(QWidget* parent, const QString& buttonStyle);
    static void displayErrorOnPrimaryScreen(QWidget* parent, const QString& text, const QString& buttonStyle);
    // QMessageBox::Yes for the first button, QMessageBox::No for the second, QMessageBox::Cancel
    // otherwise (the "Cancel" button, the close action, Escape).
    static int askQuestion(QWidget* parent, const QString& text, bool withCancel, const QString& firstButton,
                           const QString& secondButton, const QString& buttonStyle, const QPixmap& icon);

    // The pop-ups behind the static functions, built but not run; the system dialog service runs
    // them, tests drive them.
    static std::unique_ptr<PopUpWidget> makeMessage(QWidget* parent, const QString& text, const QString& iconPath,
                                                    const QString& buttonStyle, const QRect& geometry);
    static std::unique_ptr<PopUpWidget> makeQuestion(QWidget* parent, const QString& text, bool withCancel,
                                                     const QString& firstButton, const QString& secondButton,
                                                     const QString& buttonStyle, const QPixmap& icon);

public slots:
    void deactivateCloseButton();
    void activateCloseButton();
    void updateBackgroundRect(const QRect& rect);
    void updateBackgroundRect();
    void setContainerStylesheet(const QString& styleSheet);
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QWidget* m_container = nullptr;
    QWidget* m_backdrop = nullptr;
    QAction* m_closeAction = nullptr;
    BeneathPicture* m_beneath = nullptr;
    bool m_closable = true;
    QPoint m_pressPosition;
    QPoint m_containerTopLeftAtPress;
    QPoint m_outlineTopLeft;
    QRect m_containerRect;
    bool m_dragging = false;
    bool m_modal = false;
    int m_questionAnswer;
};

} // namespace Korvan::LibLumetGui

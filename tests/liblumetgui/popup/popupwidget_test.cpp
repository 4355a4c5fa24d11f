/*
 * Tests PopUpWidget, the dialog behind the application's messages and questions: its sizes, its
 * answers, how modality and the close button work, dragging, and how its static functions reach
 * the dialog service. DrivenDialogs runs the real pop-ups without an event loop. It shows each
 * one, records its container size and runs a script on it, then returns the dialog's result.
 * ScopedDialogService installs such a service for one scope. ScriptedDialogs records each call
 * instead of showing a pop-up. Only the last test enters a real nested event loop.
 */
#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include "liblumetgui/dialogs/systemdialogservice.h"
#include "liblumetgui/popup/popupwidget.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Korvan::LibLumetGui {
namespace {

using TestSupport::ScriptedDialogs;

// The real pop-ups, driven by a script instead of a nested event loop.
class DrivenDialogs : public SystemDialogService
{
public:
    // Runs in place of the event loop. It must answer or close the dialog itself, or the returned
    // result is whatever the dialog held.
    std::function<void(QDialog&)> script;
    // Taken right after show, before the script can close the pop-up.
    QSize lastContainerSize;
    int runs = 0;

    // Counts every run, so a test can check how many pop-ups the static functions brought up.
    int runModal(QDialog& dialog) override
    {
        ++runs;
        dialog.show();
        if (auto* popup = qobject_cast<PopUpWidget*>(&dialog))
            lastContainerSize = popup->container()->size();
        if (script)
            script(dialog);
        // QDialog::result holds the code set by done, accept or reject.
        return dialog.result();
    }
};

class PopUpWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }

    static void pressKey(QWidget& widget, int key)
    {
        // Only the key press is sent, with no matching release.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
    }

    static void sendMouse(QWidget& widget, QEvent::Type type, QPoint local)
    {
        // The left button is held during press and move, and released on release.
        QMouseEvent event(type, local, widget.mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // A text whose single line is wider than the default width of a new label.
    static QString textWiderThan(int width, const QString& piece)
    {
        QLabel label;
        const QFontMetricsF metrics(label.font());
        QString text = piece;
        // Appends pieces until the text, measured on one line in a new label's font, is just wider
        // than the given width.
        while (metrics.boundingRect(text).width() <= width)
            text += piece;
        return text;
    }
};

TEST_F(PopUpWidgetTest, MessageHeightFollowsTheOneLineWidthOfItsText)
{
    QLabel label;
    // A label that was never shown defaults to 640 wide, which the wide texts are measured
    // against.
    ASSERT_EQ(label.width(), 640);
    const QString wide = textWiderThan(640, QStringLiteral("wide "));
    // Short lines that are wide only when set on one line.
    const QString brokenWide = textWiderThan(640, QStringLiteral("line\n"));
    struct Case
    {
        QString text;
        QSize expected;
    };
    // A short message gets a 360 by 200 box. A text wider than 640 on one line gets 360 by 250,
    // even when its newlines break it into short lines.
    for (const Case& row : {Case{QStringLiteral("Saved."), QSize(360, 200)}, Case{wide, QSize(360, 250)},
                            Case{brokenWide, QSize(360, 250)}}) {
        auto popup = PopUpWidget::makeMessage(nullptr, row.text, QStringLiteral(":/images/Global_Check.png"),
                                              QString(), QRect(0, 0, 800, 600));
        EXPECT_EQ(popup->container()->size(), row.expected) << row.text.toStdString();
        EXPECT_EQ(popup->objectName(), QStringLiteral("PopUpWidget"));
        // A message built as non-modal has a close action.
        EXPECT_NE(popup->closeAction(), nullptr);
    }
}

TEST_F(PopUpWidgetTest, QuestionAnswersByButtonAndCancelsEveryOtherWay)
{
    struct Case
    {
        const char* name;
        bool withCancel;
        std::function<void(PopUpWidget&)> act;
        int expected;
    };
    auto click = [](const char* objectName) {
        // Finds the button by object name and clicks it; a missing button fails this row with its
        // name.
        return [objectName](PopUpWidget& popup) {
            auto* button = popup.findChild<QPushButton*>(QString::fromLatin1(objectName));
            ASSERT_NE(button, nullptr) << objectName;
            button->click();
        };
    };
    // The first button gives Yes, the second No, and the cancel button Cancel. Escape and the
    // close action give Cancel as well, with or without a cancel button.
    const std::vector<Case> cases{
        {"first", false, click("first_button"), QMessageBox::Yes},
        {"second", true, click("second_button"), QMessageBox::No},
        {"cancel button", true, click("cancel_button"), QMessageBox::Cancel},
        {"escape", false, [](PopUpWidget& popup) { pressKey(popup, Qt::Key_Escape); }, QMessageBox::Cancel},
        {"close action", true, [](PopUpWidget& popup) { popup.closeAction()->trigger(); }, QMessageBox::Cancel},
    };
    for (const Case& row : cases) {
        DrivenDialogs driven;
        // Each row gets its own service, installed only for that iteration.
        ScopedDialogService installed(driven);
        driven.script = [&row](QDialog& dialog) {
            auto& popup = dynamic_cast<PopUpWidget&>(dialog);
            row.act(popup);
            // Every way of answering must also hide the pop-up before the run returns.
            EXPECT_FALSE(popup.isVisible()) << row.name;
        };
        const int answer = PopUpWidget::askQuestion(nullptr, QStringLiteral("Save the experiment?"), row.withCancel,
                                                    QStringLiteral("Yes"), QStringLiteral("No"), QString(), QPixmap());
        EXPECT_EQ(answer, row.expected) << row.name;
        // A question's box is 450 by 220 whether or not it has a cancel button.
        EXPECT_EQ(driven.lastContainerSize, QSize(450, 220)) << row.name;
    }
}

TEST_F(PopUpWidgetTest, QuestionWithoutCancelOptionHasNoCancelButton)
{
    auto popup = PopUpWidget::makeQuestion(nullptr, QStringLiteral("?"), false, QStringLiteral("Yes"),
                                           QStringLiteral("No"), QString(), QPixmap());
    EXPECT_EQ(popup->findChild<QPushButton*>(QStringLiteral("cancel_button")), nullptr);
    // A question nobody has answered reports Cancel.
    EXPECT_EQ(popup->questionAnswer(), QMessageBox::Cancel);
}

TEST_F(PopUpWidgetTest, ModalPopUpHasNoCloseButtonAndIgnoresEscape)
{
    // Passing true for modality builds no close action, and Escape leaves the pop-up open.
    PopUpWidget modal(nullptr, nullptr, QSize(300, 200), nullptr, true, QRect(0, 0, 800, 600));
    EXPECT_EQ(modal.closeAction(), nullptr);
    modal.show();
    pressKey(modal, Qt::Key_Escape);
    EXPECT_TRUE(modal.isVisible());

    PopUpWidget plain(nullptr, nullptr, QSize(300, 200), nullptr, false, QRect(0, 0, 800, 600));
    plain.show();
    pressKey(plain, Qt::Key_Escape);
    EXPECT_FALSE(plain.isVisible());
}

TEST_F(PopUpWidgetTest, DeactivatedCloseButtonKeepsThePopUpOpenUntilActivatedAgain)
{
    PopUpWidget popup(nullptr, nullptr, QSize(300, 200), nullptr, false, QRect(0, 0, 800, 600));
    popup.show();
    // While deactivated, Escape, close and reject all leave the pop-up visible.
    popup.deactivateCloseButton();
    EXPECT_FALSE(popup.closeAction()->isEnabled());
    pressKey(popup, Qt::Key_Escape);
    popup.close();
    popup.reject();
    EXPECT_TRUE(popup.isVisible());

    popup.activateCloseButton();
    EXPECT_TRUE(popup.closeAction()->isEnabled());
    popup.close();
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopUpWidgetTest, NullContentAndButtonBarGiveAnEmptyWidgetAndNoButtonRow)
{
    PopUpWidget bare(nullptr, nullptr, QSize(300, 200), nullptr, true, QRect(0, 0, 800, 600));
    // A null content argument still yields a content widget, so content() never returns null here.
    ASSERT_NE(bare.content(), nullptr);
    // Stretch, content, stretch: no close bar, no button row.
    EXPECT_EQ(bare.container()->layout()->count(), 3);

    auto* bar = new QWidget;
    PopUpWidget withBar(nullptr, new QLabel(QStringLiteral("x")), QSize(300, 200), bar, false, QRect(0, 0, 800, 600));
    // A non-modal pop-up with a button bar has two items more than the bare one, and the bar ends
    // up inside the container.
    EXPECT_EQ(withBar.container()->layout()->count(), 5);
    EXPECT_TRUE(withBar.container()->isAncestorOf(bar));
}

TEST_F(PopUpWidgetTest, DragMovesTheContainerOnlyPastTenPixelsAndOnlyWhenMoveable)
{
    PopUpWidget popup(nullptr, nullptr, QSize(200, 100), nullptr, false, QRect(0, 0, 800, 600));
    popup.show();
    // Processes pending events so the container's geometry is settled before it is read.
    QApplication::processEvents();
    const QPoint start = popup.container()->geometry().topLeft();
    const QPoint inside = popup.container()->geometry().center();

    sendMouse(popup, QEvent::MouseButtonPress, inside);
    // A press inside the container starts no drag while moveable is false.
    EXPECT_FALSE(popup.isDragging()) << "not moveable";

    popup.moveable = true;
    // (2, 2) lies on the backdrop, outside the container, so no drag starts.
    sendMouse(popup, QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_FALSE(popup.isDragging()) << "press on the backdrop";

    sendMouse(popup, QEvent::MouseButtonPress, inside);
    ASSERT_TRUE(popup.isDragging());
    sendMouse(popup, QEvent::MouseMove, inside + QPoint(10, 80));
    sendMouse(popup, QEvent::MouseButtonRelease, inside + QPoint(10, 80));
    EXPECT_FALSE(popup.isDragging());
    // A move of (10, 80) leaves the container where it was.
    EXPECT_EQ(popup.container()->geometry().topLeft(), start);

    sendMouse(popup, QEvent::MouseButtonPress, inside);
    sendMouse(popup, QEvent::MouseMove, inside + QPoint(40, 20));
    sendMouse(popup, QEvent::MouseButtonRelease, inside + QPoint(40, 20));
    // A move of (40, 20) shifts the container by exactly that offset.
    EXPECT_EQ(popup.container()->geometry().topLeft(), start + QPoint(40, 20));
}

TEST_F(PopUpWidgetTest, StaticFunctionsGoThroughTheDialogService)
{
    // Records each static call as a message or question with its text and details.
    // queueQuestionAnswer sets the answer to the next question, and the second question, with none
    // queued, gets Cancel.
    ScriptedDialogs scripted;
    PopUpWidget::displayError(nullptr, QStringLiteral("Broken"), QStringLiteral("style"));
    PopUpWidget::displaySuccess(nullptr, QStringLiteral("Done"), QString());
    PopUpWidget::displayNoExperimentPopup(nullptr, QString());
    PopUpWidget::displayErrorOnPrimaryScreen(nullptr, QStringLiteral("Early"), QString());
    scripted.queueQuestionAnswer(QMessageBox::No);
    EXPECT_EQ(PopUpWidget::askQuestion(nullptr, QStringLiteral("Q"), true, QStringLiteral("Yes"), QStringLiteral("No"),
                                       QString(), QPixmap()),
              QMessageBox::No);
    EXPECT_EQ(PopUpWidget::askQuestion(nullptr, QStringLiteral("Q2"), false, QStringLiteral("Yes"),
                                       QStringLiteral("No"), QString(), QPixmap()),
              QMessageBox::Cancel);

    // Four message calls in order: the error, the success, the no-experiment notice and the error
    // on the primary screen. Each carries its kind and icon.
    ASSERT_EQ(scripted.count(ScriptedDialogs::Kind::Message), 4u);
    const auto& calls = scripted.calls();
    EXPECT_EQ(calls[0].message.kind, MessageKind::Error);
    EXPECT_EQ(calls[0].message.iconPath, QStringLiteral(":/images/Global_Close_1.png"));
    EXPECT_EQ(calls[0].message.buttonStyle, QStringLiteral("style"));
    EXPECT_EQ(calls[1].message.iconPath, QStringLiteral(":/images/Global_Check.png"));
    EXPECT_EQ(calls[2].text, QStringLiteral("Please load an experiment to use this feature."));
    EXPECT_EQ(calls[3].message.kind, MessageKind::ErrorOnPrimaryScreen);
    EXPECT_EQ(scripted.last(ScriptedDialogs::Kind::Question).text, QStringLiteral("Q2"));
}

TEST_F(PopUpWidgetTest, StaticPopUpsAreDeletedAfterTheyRan)
{
    QWidget parent;
    DrivenDialogs driven;
    ScopedDialogService installed(driven);
    // The script closes each pop-up at once, so each run returns straight away.
    driven.script = [](QDialog& dialog) { dialog.close(); };
    PopUpWidget::displayError(&parent, QStringLiteral("Broken"), QString());
    PopUpWidget::askQuestion(&parent, QStringLiteral("Q"), false, QStringLiteral("Yes"), QStringLiteral("No"),
                             QString(), QPixmap());
    EXPECT_EQ(driven.runs, 2);
    // After each run the static functions delete their pop-up, so none is left among the parent's
    // children.
    EXPECT_TRUE(parent.findChildren<PopUpWidget*>().isEmpty());
}

TEST_F(PopUpWidgetTest, SystemDialogsRunTheRealPopUpAndReturnWhenItCloses)
{
    // The one test of the real nested event loop: Escape is sent from inside it.
    QTimer::singleShot(0, [] {
        // This zero-delay timer fires inside the nested loop, where the running pop-up is the
        // active modal widget. Escape there gives Cancel.
        if (auto* popup = qobject_cast<PopUpWidget*>(QApplication::activeModalWidget()))
            pressKey(*popup, Qt::Key_Escape);
    });
    // A backstop: any modal widget still open after five seconds is closed, so a failing run
    // cannot hang the test.
    QTimer::singleShot(5000, [] {
        if (auto* modal = QApplication::activeModalWidget())
            modal->close();
    });
    QWidget parent;
    const int answer = PopUpWidget::askQuestion(&parent, QStringLiteral("Q"), true, QStringLiteral("Yes"),
                                                QStringLiteral("No"), QString(), QPixmap());
    EXPECT_EQ(answer, QMessageBox::Cancel);
}

} // namespace
} // namespace Korvan::LibLumetGui

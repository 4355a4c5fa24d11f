/*
 * Checks that guardedCall turns any exception from its callable into an error pop-up shown through
 * the dialog service and returns false, and returns true when nothing is thrown. It also checks
 * ScriptedDialogs. While it lives, it replaces the global dialogs() service, answers queued
 * requests in order, and gives cancelled answers once its queue is empty. When it is destroyed,
 * the previous service is back.
 */
#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "libutils/runtimeerror.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Korvan::LibLumetGui {
namespace {

using TestSupport::ScriptedDialogs;

TEST(GuardedCallTest, AnExceptionBecomesAnErrorPopUpAndNeverLeaves)
{
    TestSupport::ensureWidgetApplication();
    ScriptedDialogs scripted;
    QWidget parent;
    int ran = 0;
    EXPECT_TRUE(guardedCall(&parent, [&] { ++ran; }));
    EXPECT_FALSE(guardedCall(&parent, [] { throw LibUtils::RuntimeError(L"Unable to load experiment: no chamber"); }));
    EXPECT_FALSE(guardedCall(&parent, [] { throw std::out_of_range("invalid map<K, T> key"); }));
    // A thrown int carries no message, so the pop-up text falls back to "Unknown error".
    EXPECT_FALSE(guardedCall(&parent, [] { throw 3; }));
    EXPECT_EQ(ran, 1);

    // Three failures give three message calls; the successful call added none.
    ASSERT_EQ(scripted.count(ScriptedDialogs::Kind::Message), 3u);
    EXPECT_EQ(scripted.calls()[0].text, QStringLiteral("Unable to load experiment: no chamber"));
    EXPECT_EQ(scripted.calls()[0].message.kind, MessageKind::Error);
    EXPECT_EQ(scripted.calls()[0].parent, &parent);
    EXPECT_EQ(scripted.calls()[1].text, QStringLiteral("invalid map<K, T> key"));
    EXPECT_EQ(scripted.calls()[2].text, QStringLiteral("Unknown error"));
}

TEST(ScriptedDialogsTest, AnswersInOrderCancelsWhenEmptyAndRestoresTheService)
{
    TestSupport::ensureWidgetApplication();
    DialogService* system = &dialogs();
    {
        ScriptedDialogs scripted;
        EXPECT_EQ(&dialogs(), &scripted);
        scripted.queueFile(QStringLiteral("/tmp/a.lmr"));
        FileRequest request;
        request.caption = QStringLiteral("Open");
        EXPECT_EQ(dialogs().chooseFile(nullptr, request), QStringLiteral("/tmp/a.lmr"));
        // Only one file was queued, so the second request gets an empty answer, as a cancel would.
        EXPECT_TRUE(dialogs().chooseFile(nullptr, request).isEmpty());
        // No colour was queued, so the answer is an invalid colour.
        EXPECT_FALSE(dialogs().chooseColor(nullptr, {Qt::red, QStringLiteral("Select Color")}).isValid());
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("LoginPopup"));
        scripted.queueModal([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(dialogs().runModal(dialog), QDialog::Accepted);
        // The single queued modal answer is used up, so the second run is rejected.
        EXPECT_EQ(dialogs().runModal(dialog), QDialog::Rejected);
        // A modal call records the dialog's object name as its text.
        EXPECT_EQ(scripted.last(ScriptedDialogs::Kind::Modal).text, QStringLiteral("LoginPopup"));
        EXPECT_EQ(scripted.count(ScriptedDialogs::Kind::File), 2u);
    }
    // Once the scripted service goes out of scope, the original one is in place again.
    EXPECT_EQ(&dialogs(), system);
}

} // namespace
} // namespace Korvan::LibLumetGui

/*
 * Exercises the ActionStateManager singleton and the hover filters installed on target widgets.
 * Arming a state sets one override cursor and notifies stateChanged, and it makes each
 * ActionStateHoverlayFilter show an overlay over its target. A left release on the target then
 * invokes the slot named by slotName for that state and disarms, while a right release only
 * disarms. The singleton outlives each test, so TearDown disarms it and pops every override
 * cursor.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"
#include "liblumetgui/pointeractions/actionstatemanager.h"

#include "copytarget.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Korvan::Gui::ActionState {
namespace {

// Has no action slot, so it shows what reaches a widget the armed action cannot run on.
class PlainTarget : public QWidget
{
public:
    using QWidget::QWidget;
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

class PointerActionsTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
    void TearDown() override
    {
        // Left armed, the singleton would carry its state and cursor into the next test.
        if (manager().currentState())
            manager().disarm();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    static ActionStateManager& manager() { return ActionStateManager::instance(); }

    static void click(QWidget& widget, QEvent::Type type, Qt::MouseButton button)
    {
        // The press holds the button down; any other event type has no buttons held.
        QMouseEvent event(type, QPointF(5, 5), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // How many override cursors are stacked.
    static int cursorDepth()
    {
        // Pops every override cursor to count them, then pushes that many default cursors back, so
        // the depth is kept but not the cursor shapes.
        int depth = 0;
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++depth;
        }
        for (int i = 0; i < depth; ++i)
            QGuiApplication::setOverrideCursor(QCursor());
        return depth;
    }
};

TEST_F(PointerActionsTest, ArmingTwiceLeavesOneOverrideCursor)
{
    int notified = 0;
    // The scoped connection disconnects when the test ends. Two arms and one disarm make three
    // notifications.
    boost::signals2::scoped_connection connection = manager().stateChanged.connect([&](auto) { ++notified; });
    manager().arm(ActionStateManager::CopyToClipboard);
    // Arming over an armed state replaces it without stacking a second cursor.
    manager().arm(ActionStateManager::DisplayHelpPopup);
    EXPECT_EQ(cursorDepth(), 1);
    EXPECT_TRUE(manager().currentState() == ActionStateManager::DisplayHelpPopup);
    manager().disarm();
    EXPECT_EQ(cursorDepth(), 0);
    EXPECT_FALSE(manager().currentState());
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(manager().slotName(ActionStateManager::SaveAsVectorImage), "saveAsVectorImage");
    // A state value outside the known ones throws std::out_of_range rather than giving a name.
    EXPECT_THROW(manager().slotName(ActionStateManager::ActionState(7)), std::out_of_range);
}

TEST_F(PointerActionsTest, LeftReleaseRunsTheActionOnceAndEndsIt)
{
    QWidget window;
    auto* target = new CopyTarget(&window);
    target->setGeometry(10, 10, 100, 50);
    // The filter is a child of the target, so it is deleted with the target.
    auto* filter = new ActionStateHoverlayFilter(target);
    target->installEventFilter(filter);
    window.show();

    EXPECT_FALSE(filter->accepts(target)) << "nothing armed";
    manager().arm(ActionStateManager::CopyToClipboard);
    ASSERT_NE(filter->overlay(), nullptr);
    EXPECT_TRUE(filter->overlay()->isVisible());
    // Arming creates a visible overlay with exactly the target's geometry.
    EXPECT_EQ(filter->overlay()->geometry(), target->geometry());
    EXPECT_TRUE(filter->accepts(target));

    click(*target, QEvent::MouseButtonPress, Qt::LeftButton);
    // While armed, the press never reaches the target.
    EXPECT_EQ(target->presses, 0) << "the press is consumed";
    click(*target, QEvent::MouseButtonRelease, Qt::LeftButton);
    // The left release calls copyToClipboard once, disarms and pops the cursor.
    EXPECT_EQ(target->copies, 1);
    EXPECT_FALSE(manager().currentState());
    EXPECT_EQ(cursorDepth(), 0);

    click(*target, QEvent::MouseButtonPress, Qt::LeftButton);
    click(*target, QEvent::MouseButtonRelease, Qt::LeftButton);
    // Once disarmed, the filter passes presses and releases through as usual.
    EXPECT_EQ(target->copies, 1) << "a second click does nothing special";
    EXPECT_EQ(target->presses, 1);
}

TEST_F(PointerActionsTest, RightReleaseEndsTheActionWithoutRunningIt)
{
    CopyTarget target;
    auto* filter = new ActionStateHoverlayFilter(&target);
    target.installEventFilter(filter);
    manager().arm(ActionStateManager::CopyToClipboard);
    // A right release disarms but does not call the slot.
    click(target, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(target.copies, 0);
    EXPECT_FALSE(manager().currentState());
}

TEST_F(PointerActionsTest, WidgetWithoutTheSlotGetsTheClickAndTheActionStaysArmed)
{
    PlainTarget target;
    auto* filter = new ActionStateHoverlayFilter(&target);
    target.installEventFilter(filter);
    manager().arm(ActionStateManager::SaveAsVectorImage);
    // The target lacks the slot for the armed state, so the release reaches it and the state stays
    // armed.
    click(target, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(target.releases, 1);
    EXPECT_TRUE(manager().currentState() == ActionStateManager::SaveAsVectorImage);
}

TEST_F(PointerActionsTest, OverlayHighlightsOnEnterAndFollowsTheTarget)
{
    QWidget window;
    auto* target = new CopyTarget(&window);
    target->setGeometry(0, 0, 40, 40);
    auto* filter = new ActionStateHoverlayFilter(target);
    target->installEventFilter(filter);
    window.show();
    manager().arm(ActionStateManager::CopyToClipboard);
    auto* overlay = filter->overlay();
    ASSERT_NE(overlay, nullptr);
    // An overlay created by arming shows only its frame; highlighting starts with an Enter event
    // and ends with Leave.
    EXPECT_FALSE(overlay->isHighlighted()) << "the frame only, until the next Enter";

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(overlay->isHighlighted());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(target, &leave);
    EXPECT_FALSE(overlay->isHighlighted());

    // The overlay follows a moved target and lets mouse events through to it.
    target->setGeometry(20, 30, 60, 70);
    EXPECT_EQ(overlay->geometry(), QRect(20, 30, 60, 70));
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(PointerActionsTest, FilterMadeWhileArmedShowsNoOverlayUntilTheNextChange)
{
    manager().arm(ActionStateManager::CopyToClipboard);
    CopyTarget target;
    ActionStateHoverlayFilter filter(&target);
    // A filter created while a state is already armed has no overlay until the next state change.
    EXPECT_EQ(filter.overlay(), nullptr);
    manager().arm(ActionStateManager::SaveAsImage);
    EXPECT_NE(filter.overlay(), nullptr);
}

// The base filter accepts everything: every press is consumed and a release ends with finish.
class CountingFilter : public Hoverlay::HoverlayFilter
{
public:
    using HoverlayFilter::HoverlayFilter;
    int performed = 0;
    int finished = 0;
    // Counts the calls the base filter makes; it never checks a slot, so every left release
    // performs the action.
    void performAction(QObject*) override { ++performed; }
    void finish() override { ++finished; }
};

TEST_F(PointerActionsTest, BaseFilterConsumesPressesAndFinishesOnEveryRelease)
{
    PlainTarget target;
    auto* filter = new CountingFilter(&target);
    target.installEventFilter(filter);
    // Neither release reaches the target. The left release performs the action and both releases
    // finish, giving 1 and 2.
    click(target, QEvent::MouseButtonRelease, Qt::RightButton);
    click(target, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(target.releases, 0);
    EXPECT_EQ(filter->performed, 1);
    EXPECT_EQ(filter->finished, 2);
}

} // namespace
} // namespace Korvan::Gui::ActionState

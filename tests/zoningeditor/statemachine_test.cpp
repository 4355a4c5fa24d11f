#include "zoningeditor/statemachine.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvan::ZoningEditor {
namespace {

// Records which hook ran and answers with a set verdict.
class RecordingMachine : public StateMachine {
public:
    explicit RecordingMachine(int start, bool accept = true) : accept(accept)
    {
        // Reach the start state through the table itself.
        const bool keep = this->accept;
        this->accept = true;
        if (start == Pressed || start == Moving)
            processEvent(Pressed, {}, Qt::LeftButton);
        if (start == Moving)
            processEvent(Moving, {}, Qt::LeftButton);
        if (start == Selected)
            processEvent(Selected, {}, Qt::LeftButton);
        this->accept = keep;
        hooks.clear();
    }
    bool accept;
    std::string hooks;

protected:
    bool onPressed(QPoint, Qt::MouseButton) override { return record("pressed"); }
    bool onSelected(QPoint, Qt::MouseButton) override { return record("selected"); }
    bool onIdle(QPoint, Qt::MouseButton) override { return record("idle"); }
    bool onMoved(QPoint, Qt::MouseButton) override { return record("moved"); }
    bool onRepeated(QPoint, Qt::MouseButton) override { return record("repeated"); }

private:
    bool record(const char* name)
    {
        hooks += name;
        return accept;
    }
};

struct Transition {
    int from;
    int to;
    const char* hook; // empty: not in the table
};

const Transition allPairs[] = {
    {Idle, Idle, "repeated"},        {Idle, Pressed, "pressed"},      {Idle, Moving, ""},
    {Idle, Selected, "selected"},    {Pressed, Idle, "idle"},         {Pressed, Pressed, "repeated"},
    {Pressed, Moving, "moved"},      {Pressed, Selected, "selected"}, {Moving, Idle, ""},
    {Moving, Pressed, "repeated"},   {Moving, Moving, "moved"},       {Moving, Selected, "selected"},
    {Selected, Idle, "idle"},        {Selected, Pressed, "pressed"},  {Selected, Moving, "moved"},
    {Selected, Selected, ""},
};

TEST(StateMachine, EveryPairOfTheTableRunsItsHookAndTheOthersStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Transition& t : allPairs) {
        SCOPED_TRACE(std::to_string(t.from) + " -> " + std::to_string(t.to));
        RecordingMachine machine(t.from);
        ASSERT_EQ(machine.state(), t.from);
        if (std::string(t.hook).empty()) {
            EXPECT_FALSE(StateMachine::isKnownTransition(t.from, t.to));
            EXPECT_DEATH(machine.processEvent(t.to, {}, Qt::LeftButton), "");
            continue;
        }
        EXPECT_TRUE(machine.processEvent(t.to, {3, 4}, Qt::LeftButton));
        EXPECT_EQ(machine.hooks, t.hook);
        EXPECT_EQ(machine.state(), t.to);
    }
}

TEST(StateMachine, ARefusedHookRestoresTheOldState)
{
    for (const Transition& t : allPairs) {
        if (std::string(t.hook).empty())
            continue;
        SCOPED_TRACE(std::to_string(t.from) + " -> " + std::to_string(t.to));
        RecordingMachine machine(t.from, false);
        EXPECT_FALSE(machine.processEvent(t.to, {}, Qt::LeftButton));
        EXPECT_EQ(machine.hooks, t.hook);
        EXPECT_EQ(machine.state(), t.from);
    }
}

TEST(StateMachine, StatesOutsideTheTableStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingMachine machine(Idle);
    EXPECT_DEATH(machine.processEvent(4, {}, Qt::LeftButton), "");
    EXPECT_DEATH(machine.processEvent(-1, {}, Qt::LeftButton), "");
}

TEST(StateMachine, HoverIsAFlagOfItsOwn)
{
    RecordingMachine machine(Idle);
    EXPECT_FALSE(machine.isHovered());
    machine.setHovered(true);
    EXPECT_TRUE(machine.isHovered());
    EXPECT_EQ(machine.state(), Idle);
}

} // namespace
} // namespace Korvan::ZoningEditor

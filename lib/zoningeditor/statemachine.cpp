/*
 * Holds the transition table behind StateMachine: one static map from (from, to) state pairs to
 * hooks, shared by every machine and read by isKnownTransition and processEvent. processEvent
 * stores the new state before running the hook and restores the old state when the hook returns
 * false.
 */
#include "zoningeditor/statemachine.h"

#include <gsl/assert>

#include <map>
#include <utility>

namespace Korvan::ZoningEditor {

namespace {

using Hook = bool (StateMachine::*)(QPoint, Qt::MouseButton);

// Derives from StateMachine only so that the protected hooks can be named and their member
// addresses taken here.
class HookAccess : public StateMachine {
public:
    static const std::map<std::pair<int, int>, Hook>& transitionTable()
    {
        // Thirteen pairs, built once on first use; calls through these member pointers to virtual
        // hooks still reach each item's override.
        static const std::map<std::pair<int, int>, Hook> table{
            {{Idle, Pressed}, &HookAccess::onPressed},
            {{Selected, Pressed}, &HookAccess::onPressed},
            {{Idle, Selected}, &HookAccess::onSelected},
            {{Pressed, Selected}, &HookAccess::onSelected},
            {{Moving, Selected}, &HookAccess::onSelected},
            {{Pressed, Idle}, &HookAccess::onIdle},
            {{Selected, Idle}, &HookAccess::onIdle},
            {{Pressed, Moving}, &HookAccess::onMoved},
            {{Moving, Moving}, &HookAccess::onMoved},
            {{Selected, Moving}, &HookAccess::onMoved},
            {{Idle, Idle}, &HookAccess::onRepeated},
            {{Pressed, Pressed}, &HookAccess::onRepeated},
            {{Moving, Pressed}, &HookAccess::onRepeated},
        };
        return table;
    }
};

} // namespace

bool StateMachine::isKnownTransition(int from, int to)
{
    return HookAccess::transitionTable().contains({from, to});
}

bool StateMachine::processEvent(int newState, QPoint canvasPosition, Qt::MouseButton button)
{
    const auto& table = HookAccess::transitionTable();
    const auto found = table.find({m_state, newState});
    Expects(found != table.end());
    const int oldState = m_state;
    m_state = newState;
    // Because the state is set first, a hook reading state() sees the new one; on refusal only the
    // state is rolled back, not anything else the hook changed.
    if (!(this->*(found->second))(canvasPosition, button)) {
        m_state = oldState;
        return false;
    }
    return true;
}

} // namespace Korvan::ZoningEditor

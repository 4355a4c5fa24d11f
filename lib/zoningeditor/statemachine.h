#pragma once

#include <QPoint>
#include <Qt>

namespace Korvan::ZoningEditor {

// The states a zoning item moves through while the user points at it.
enum ItemState : int { Idle = 0, Pressed = 1, Moving = 2, Selected = 3 };

// The pointer-driven state of one zoning item. `processEvent` looks the (current, new) pair up in
// a fixed table and runs the hook of that pair with the new state already set; a hook that
// refuses puts the old state back. A pair outside the table stops the program: callers only ask
// for the transitions the editor knows.
class StateMachine {
public:
    virtual ~StateMachine() = default;

    bool processEvent(int newState, QPoint canvasPosition, Qt::MouseButton button);

    int state() const { return m_state; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }

    // Whether the pair has a hook; every other pair is a contract violation for processEvent.
    static bool isKnownTransition(int from, int to);

protected:
    virtual bool onPressed(QPoint canvasPosition, Qt::MouseButton button) = 0;
    virtual bool onSelected(QPoint canvasPosition, Qt::MouseButton button) = 0;
    virtual bool onIdle(QPoint canvasPosition, Qt::MouseButton button) = 0;
    virtual bool onMoved(QPoint canvasPosition, Qt::MouseButton button) = 0;
    virtual bool onRepeated(QPoint canvasPosition, Qt::MouseButton button) = 0;

private:
    int m_state = Idle;
    bool m_hovered = false;
};

} // namespace Korvan::ZoningEditor

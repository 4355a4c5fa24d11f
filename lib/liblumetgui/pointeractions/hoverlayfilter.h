#pragma once

#include "liblumetgui/pointeractions/actionstatemanager.h"
#include "liblumetgui/pointeractions/hoverlay.h"

#include <boost/signals2/connection.hpp>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Korvan::Gui::Hoverlay {


// Frames its target while a pointer action is armed, highlights it under the pointer and turns a
// click on it into the action. The creator installs it on the target (and on the target's
// graphics scene, if any); it is the target's child and lives as long as the target.
class HoverlayFilter : public QObject
{
    Q_OBJECT

public:
    explicit HoverlayFilter(QWidget* target);

    // In this base: nothing, always true, nothing.
    virtual void performAction(QObject* object);
    virtual bool accepts(QObject* object);
    virtual void finish();

    bool eventFilter(QObject* object, QEvent* event) override;

    // Null until an action is armed after the filter was made.
    Hoverlay* overlay() const { return m_overlay; }

private:
    void onStateChanged(const boost::optional<ActionState::ActionStateManager::ActionState>& state);
    void completeClick(QObject* object, bool leftButton);

    QPointer<QWidget> m_target;
    QPointer<Hoverlay> m_overlay;
    boost::signals2::scoped_connection m_connection;
};

} // namespace Korvan::Gui::Hoverlay

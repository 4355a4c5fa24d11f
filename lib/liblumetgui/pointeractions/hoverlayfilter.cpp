/*
 * Ties a target widget to the pointer-action manager. Each change of the armed action rebuilds the
 * overlay over the target, and enter and leave events toggle its highlight. A press and release on
 * an accepting object are swallowed; the release runs the action on a left click and then
 * finishes. Subclasses decide acceptance and the action through the virtual hooks.
 */
#include "liblumetgui/pointeractions/hoverlayfilter.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/hoverlay.h"

#include <QEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>

namespace Korvan::Gui::Hoverlay {

using ActionState::ActionStateManager;

HoverlayFilter::HoverlayFilter(QWidget* target) : QObject(target), m_target(target)
{
    // The scoped connection disconnects when the filter is destroyed, so the manager never calls a
    // filter that no longer exists.
    m_connection = ActionStateManager::instance().stateChanged.connect(
        [this](const boost::optional<ActionStateManager::ActionState>& state) { onStateChanged(state); });
}

void HoverlayFilter::performAction(QObject*)
{
}

bool HoverlayFilter::accepts(QObject*)
{
    return true;
}

void HoverlayFilter::finish()
{
}

void HoverlayFilter::onStateChanged(const boost::optional<ActionStateManager::ActionState>& state)
{
    if (m_overlay) {
        m_overlay->hide();
        // A new action gets a new overlay; the old one is not used again.
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
    if (!state || !m_target)
        return;
    // The overlay is a sibling of the target, so the target's geometry, given in the parent's
    // coordinates, places it exactly over the target.
    m_overlay = new Hoverlay(m_target->parentWidget());
    m_overlay->setGeometry(m_target->geometry());
    m_overlay->show();
}

bool HoverlayFilter::eventFilter(QObject* object, QEvent* event)
{
    const bool isWidget = object->isWidgetType();
    const QEvent::Type type = event->type();
    if (isWidget && (type == QEvent::Enter || type == QEvent::GraphicsSceneHoverEnter) && accepts(object)) {
        if (m_overlay)
            m_overlay->setHighlighted(true);
        return false;
    }
    if (isWidget && type == QEvent::Leave) {
        if (m_overlay)
            m_overlay->setHighlighted(false);
        return false;
    }
    if (isWidget && (type == QEvent::Move || type == QEvent::Resize)) {
        if (object == m_target && m_overlay)
            m_overlay->setGeometry(m_target->geometry());
        return false;
    }
    // The press is swallowed so that the widget does not react to the click that triggers the
    // action.
    if (type == QEvent::MouseButtonPress && accepts(object))
        return true;
    if (type == QEvent::MouseButtonRelease && accepts(object)) {
        completeClick(object, static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
        return true;
    }
    // A release inside the target's graphics scene is run against the target widget, not against
    // the scene object that received it.
    if (type == QEvent::GraphicsSceneMouseRelease && m_target && accepts(m_target)) {
        completeClick(m_target, static_cast<QGraphicsSceneMouseEvent*>(event)->button() == Qt::LeftButton);
        return true;
    }
    return false;
}

void HoverlayFilter::completeClick(QObject* object, bool leftButton)
{
    // The action may open dialogs or write files: nothing it throws leaves the event filter, and
    // the armed state ends either way.
    QPointer<HoverlayFilter> self(this);
    if (leftButton)
        LibLumetGui::guardedCall(m_target, [&] { performAction(object); });
    // The action may have destroyed this filter, for example by deleting the target; in that case
    // nothing more of it is touched.
    if (!self)
        return;
    LibLumetGui::guardedCall(m_target, [&] { finish(); });
    if (self && m_overlay)
        m_overlay->hide();
}

} // namespace Korvan::Gui::Hoverlay

/*
 * Specialises the hover-overlay filter for pointer actions. Accepting and clicking both look up
 * the armed action's slot name on the object's meta-object. Finishing disarms the manager, whose
 * state change then removes the overlays.
 */
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"

#include <QByteArray>
#include <QMetaObject>

namespace Korvan::Gui::ActionState {

namespace {

// Whether the object declares the armed action's slot; its name when it does.
bool declaresArmedSlot(const QObject* object, std::string& name)
{
    const auto& manager = ActionStateManager::instance();
    const auto armed = manager.currentState();
    if (!armed || !object)
        return false;
    name = manager.slotName(*armed);
    // The slot is looked up with no arguments, so a slot of that name that takes parameters does
    // not match.
    const QByteArray signature = QMetaObject::normalizedSignature((name + "()").c_str());
    return object->metaObject()->indexOfSlot(signature.constData()) >= 0;
}

} // namespace

ActionStateHoverlayFilter::ActionStateHoverlayFilter(QWidget* target) : Hoverlay::HoverlayFilter(target)
{
}

bool ActionStateHoverlayFilter::accepts(QObject* object)
{
    std::string name;
    return declaresArmedSlot(object, name);
}

void ActionStateHoverlayFilter::performAction(QObject* object)
{
    std::string name;
    if (declaresArmedSlot(object, name))
        QMetaObject::invokeMethod(object, name.c_str());
}

void ActionStateHoverlayFilter::finish()
{
    ActionStateManager::instance().disarm();
}

} // namespace Korvan::Gui::ActionState

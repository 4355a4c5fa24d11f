#pragma once

#include "liblumetgui/pointeractions/hoverlayfilter.h"

namespace Korvan::Gui::ActionState {

// The hover-overlay filter of the pointer actions: a widget accepts the armed action when it
// declares the action's slot, and a left click calls that slot.
class ActionStateHoverlayFilter : public Hoverlay::HoverlayFilter
{
    Q_OBJECT

public:
    explicit ActionStateHoverlayFilter(QWidget* target);

    void performAction(QObject* object) override;
    bool accepts(QObject* object) override;
    void finish() override;
};

} // namespace Korvan::Gui::ActionState

#pragma once

#include <boost/optional.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <string>

namespace Korvan::Gui::ActionState {

// The pointer action the user armed and applies to one widget by clicking it. An action calls
// the clicked widget's slot named after it, so a widget takes part by declaring that slot.
class ActionStateManager
{
public:
    // A fixed underlying type: an unknown value asked of the table is refused, not undefined.
    enum ActionState : int { DisplayHelpPopup = 0, CopyToClipboard = 1, SaveAsImage = 2, SaveAsVectorImage = 3 };

    static ActionStateManager& instance();

    // Replaces the armed action and its cursor; override cursors never pile up.
    void arm(ActionState action);
    void disarm();
    boost::optional<ActionState> currentState() const { return m_armed; }
    // Throws std::out_of_range "invalid map<K, T> key" for an action without a row.
    const std::string& slotName(ActionState action) const;
    const std::string& cursorImage(ActionState action) const;

    // Emitted after every change of the armed action with the new value.
    boost::signals2::signal<void(boost::optional<ActionState>)> stateChanged;

    ActionStateManager(const ActionStateManager&) = delete;
    ActionStateManager& operator=(const ActionStateManager&) = delete;

private:
    struct Row
    {
        std::string slotName;
        std::string cursorImage;
    };

    ActionStateManager();
    const Row& row(ActionState action) const;

    std::map<ActionState, Row> m_table;
    boost::optional<ActionState> m_armed;
};

} // namespace Korvan::Gui::ActionState

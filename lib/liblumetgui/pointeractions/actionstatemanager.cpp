/*
 * Holds the application-wide armed pointer action. A fixed table maps each action to the slot a
 * clicked widget must declare and to the cursor picture shown while the action is armed. Arming
 * and disarming swap the override cursor, and every change is announced through stateChanged.
 */
#include "liblumetgui/pointeractions/actionstatemanager.h"

#include "liblumetgui/resources/guiresources.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>

#include <stdexcept>

namespace Korvan::Gui::ActionState {

ActionStateManager& ActionStateManager::instance()
{
    // Built once, on first use.
    static ActionStateManager manager;
    return manager;
}

ActionStateManager::ActionStateManager()
    : m_table{{DisplayHelpPopup, {"displayHelpPopup", ":/images/help_pointer_32.png"}},
              {CopyToClipboard, {"copyToClipboard", ":/images/common_pointer_32.png"}},
              {SaveAsImage, {"saveAsImage", ":/images/common_pointer_32.png"}},
              {SaveAsVectorImage, {"saveAsVectorImage", ":/images/common_pointer_32.png"}}}
{
    LibLumetGui::initResources();
}

const ActionStateManager::Row& ActionStateManager::row(ActionState action) const
{
    const auto found = m_table.find(action);
    if (found == m_table.end())
        throw std::out_of_range("invalid map<K, T> key");
    return found->second;
}

const std::string& ActionStateManager::slotName(ActionState action) const
{
    return row(action).slotName;
}

const std::string& ActionStateManager::cursorImage(ActionState action) const
{
    return row(action).cursorImage;
}

void ActionStateManager::arm(ActionState action)
{
    const Row& found = row(action);
    // Re-arming pops the previous override before pushing the new one, so repeated calls leave
    // only one override cursor on the stack.
    if (m_armed)
        QGuiApplication::restoreOverrideCursor();
    const QPixmap picture(QString::fromStdString(found.cursorImage));
    // A picture that fails to load falls back to a default cursor; otherwise the hotspot is the
    // picture's top-left pixel.
    QGuiApplication::setOverrideCursor(picture.isNull() ? QCursor() : QCursor(picture, 0, 0));
    m_armed = action;
    stateChanged(m_armed);
}

void ActionStateManager::disarm()
{
    QGuiApplication::restoreOverrideCursor();
    m_armed = boost::none;
    stateChanged(m_armed);
}

} // namespace Korvan::Gui::ActionState

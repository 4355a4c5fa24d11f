/*
 * Shows the first picture at 50 by 50 pixels on a flat button. Each toggleIcon call swaps to the
 * other picture, and m_firstShown records which one is shown.
 */
#include "liblumetgui/widgets/togglablebutton.h"

#include "liblumetgui/shell/widgethelpers.h"

namespace Korvan::Gui {

TogglableButton::TogglableButton(const QPixmap& first, const QPixmap& second, QWidget* parent) : QPushButton(parent)
{
    m_first.addPixmap(first, QIcon::Normal, QIcon::Off);
    m_second.addPixmap(second, QIcon::Normal, QIcon::Off);
    setStyleSheet(plotToolButtonStyleSheet());
    setFlat(true);
    setIconSize(QSize(50, 50));
    setIcon(m_first);
}

void TogglableButton::toggleIcon()
{
    m_firstShown = !m_firstShown;
    setIcon(m_firstShown ? m_first : m_second);
}

} // namespace Korvan::Gui

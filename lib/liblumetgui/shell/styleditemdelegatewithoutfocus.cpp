/*
 * Lets the base delegate fill the item's style option, then clears its focus flag, so the style
 * draws no focus frame for the current cell.
 */
#include "liblumetgui/shell/styleditemdelegatewithoutfocus.h"

namespace Korvan::Gui {

StyledItemDelegateWithoutFocus::StyledItemDelegateWithoutFocus(QObject* parent) : QStyledItemDelegate(parent)
{
}

void StyledItemDelegateWithoutFocus::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
}

} // namespace Korvan::Gui

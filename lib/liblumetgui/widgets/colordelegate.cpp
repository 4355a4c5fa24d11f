/*
 * Paints a solid colour swatch over the standard cell painting. The colour is read from role
 * Qt::UserRole + 1 and centred with swatchRect.
 */
#include "liblumetgui/widgets/colordelegate.h"

#include <QPainter>

namespace Korvan::Gui {

ColorDelegate::ColorDelegate(QObject* parent) : StyledItemDelegateWithoutFocus(parent)
{
}

QRect ColorDelegate::swatchRect(const QRect& cell)
{
    // Cell 100 by 31: dx = 41, dy = 6, leaving an 18 by 19 swatch, because integer halving gives
    // an odd leftover to the swatch.
    const int dx = (cell.width() - 18) / 2;
    const int dy = (cell.height() - 18) / 2;
    return cell.adjusted(dx, dy, -dx, -dy);
}

void ColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base paint runs first so the swatch sits on top of the selection background.
    StyledItemDelegateWithoutFocus::paint(painter, option, index);
    painter->save();
    painter->setPen(Qt::NoPen);
    const QVariant value = index.data(Qt::UserRole + 1);
    // Data that cannot convert to a colour gives an invalid QColor.
    const QColor color = value.canConvert<QColor>() ? value.value<QColor>() : QColor();
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawRect(swatchRect(option.rect));
    painter->restore();
}

} // namespace Korvan::Gui

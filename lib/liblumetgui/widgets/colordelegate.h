#pragma once

#include "liblumetgui/shell/styleditemdelegatewithoutfocus.h"

namespace Korvan::Gui {

// Draws the colour of the index (role Qt::UserRole + 1) as an 18 or 19 pixel swatch centred in
// the cell.
class ColorDelegate : public StyledItemDelegateWithoutFocus
{
    Q_OBJECT

public:
    explicit ColorDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QRect swatchRect(const QRect& cell);
};

} // namespace Korvan::Gui

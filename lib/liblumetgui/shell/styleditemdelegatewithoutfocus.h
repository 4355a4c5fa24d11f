#pragma once

#include <QStyledItemDelegate>

namespace Korvan::Gui {

// Paints the current cell of a view like any other: no focus frame.
class StyledItemDelegateWithoutFocus : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StyledItemDelegateWithoutFocus(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace Korvan::Gui

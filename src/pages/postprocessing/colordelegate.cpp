/*
 * Shows a target's colour as a centred 18-pixel square and edits it in a colour dialog. The colour
 * lives in the custom role Qt::UserRole + 1, read for painting and the dialog and written back on
 * commit.
 */
#include "pages/postprocessing/colordelegate.h"

#include <QColorDialog>
#include <QPainter>

namespace Korvan::Gui::PostProcessingEditionDelegates {

namespace {
constexpr int colorRole = Qt::UserRole + 1;
}

QWidget* ColorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new QColorDialog(parent);
}

void ColorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QColorDialog*>(editor)->setCurrentColor(index.data(colorRole).value<QColor>());
}

void ColorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!mayEdit())
        return;
    model->setData(index, static_cast<QColorDialog*>(editor)->currentColor(), colorRole);
}

void ColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    AbstractDelegate::paint(painter, option, index);
    const QRect cell = option.rect;
    // The inset per side centres the square: a 100 by 30 cell gives dx 41 and dy 6, leaving an 18
    // by 18 rect.
    const int dx = (cell.width() - 18) / 2;
    const int dy = (cell.height() - 18) / 2;
    // save and restore keep the pen and brush changes from reaching later painting.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(index.data(colorRole).value<QColor>());
    painter->drawRect(cell.adjusted(dx, dy, -dx, -dy));
    painter->restore();
}

} // namespace Korvan::Gui::PostProcessingEditionDelegates

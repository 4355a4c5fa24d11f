/*
 * A delegate that paints each cell as a plain background, with an eye wherever the item is not
 * unchecked. When toggling is on, it turns each mouse release into a check-state flip through the
 * model. The release is consumed even when isUserToggleable refuses the flip, so the base delegate
 * never sees it.
 */
#include "liblumetgui/widgets/visibleselectiondelegate.h"

#include "liblumetgui/resources/guiresources.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace Korvan::LibLumetGui {

bool isUserToggleable(const QModelIndex& index)
{
    const Qt::ItemFlags flags = index.flags();
    return flags.testFlag(Qt::ItemIsEnabled) && flags.testFlag(Qt::ItemIsUserCheckable);
}

VisibleSelectionDelegate::VisibleSelectionDelegate(bool toggleOnClick, QObject* parent)
    : QStyledItemDelegate(parent), m_toggleOnClick(toggleOnClick)
{
    initResources();
}

QRect VisibleSelectionDelegate::iconRect(const QRect& cell)
{
    const int height = cell.height();
    // Side and half come from the same height: a cell 40 high gives a 28-pixel square whose
    // top-left lies 14 left of and above the centre.
    const int side = int(0.7 * height);
    const int half = int(0.35 * height);
    return QRect(cell.center().x() - half, cell.center().y() - half, side, side);
}

void VisibleSelectionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    namespace Colors = LibLumetQt::InterfaceColors;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(option.state.testFlag(QStyle::State_Selected) ? Colors::lighterGrey : Colors::white));
    painter->drawRect(option.rect);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Any state but Unchecked shows the eye, so a partially checked item shows it too.
    if (index.data(Qt::CheckStateRole).toInt() != Qt::Unchecked) {
        // The image is loaded and scaled on every paint, then stretched to the iconRect square by
        // drawPixmap.
        const QPixmap eye = QPixmap(QStringLiteral(":/images/Visibily2_on.png"))
                                .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawPixmap(iconRect(option.rect), eye);
    }
    painter->restore();
}

QWidget* VisibleSelectionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    return QStyledItemDelegate::createEditor(parent, option, index);
}

bool VisibleSelectionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && m_toggleOnClick) {
        // A read-only item (signed experiment, missing right) is never toggled by a click.
        if (isUserToggleable(index)) {
            const bool unchecked = index.data(Qt::CheckStateRole).toInt() == Qt::Unchecked;
            // The flip goes through setData, so the model decides whether it is kept; a partially
            // checked item becomes Unchecked.
            model->setData(index, unchecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Korvan::LibLumetGui

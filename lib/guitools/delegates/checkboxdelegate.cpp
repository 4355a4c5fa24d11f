/*
 * Draws a check state as a picture in the cell and toggles it on mouse release. paint fills the
 * cell's background according to selection, picks the checked or unchecked picture from the
 * check-state role, and draws it into iconRect. editorEvent writes the negated state back through
 * the model.
 */
#include "guitools/delegates/checkboxdelegate.h"

#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/widgets/visibleselectiondelegate.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include <gsl/narrow>

#include <cmath>

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

QString CheckBoxDelegate::pictureOf(const QVariant& checkState)
{
    // Only a value equal to integer 0 shows unchecked; Qt::PartiallyChecked (1) and Qt::Checked
    // (2) both show checked.
    const bool unchecked = checkState == QVariant(0);
    return unchecked ? QStringLiteral(":/images/Global_Check_unchecked.png") : QStringLiteral(":/images/Global_Check.png");
}

QRect CheckBoxDelegate::iconRect(const QRect& cell)
{
    const double height = cell.height();
    // For a 30-pixel cell, half = ceil(10.5) = 11 and size = ceil(21) = 21; gsl::narrow throws if
    // a value does not fit an int.
    const int half = gsl::narrow<int>(std::round(std::ceil(height * 0.35)));
    const int size = gsl::narrow<int>(std::round(std::ceil(height * 0.7)));
    return QRect(cell.center().x() - half, cell.center().y() - half, size, size);
}

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Registers the resource images before QPixmap loads one by its path.
    LibLumetGui::initResources();
    painter->setPen(Qt::NoPen);
    // Fills the whole cell first, so the picture sits on a plain background instead of the default
    // item look.
    painter->setBrush(QColor(option.state.testFlag(QStyle::State_Selected) ? QStringLiteral("#F4F4F4")
                                                                             : QStringLiteral("#FFFFFF")));
    painter->drawRect(option.rect);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->save();
    const QPixmap picture = QPixmap(pictureOf(index.data(Qt::CheckStateRole)))
                                .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawPixmap(iconRect(option.rect), picture);
    painter->restore();
}

bool CheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A read-only item (signed experiment, missing right) is never toggled by a click.
        if (LibLumetGui::isUserToggleable(index))
            model->setData(index, !index.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
        // Returns true even when nothing changed, so a release on a read-only item is consumed and
        // never reaches the base class.
        return true;
    }
    // Every other event, such as a press or a key, gets the default handling.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

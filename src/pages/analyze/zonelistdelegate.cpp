/*
 * Paints the cells of a four-column zone table and handles clicks on them. Column 1 is drawn as
 * centred text. The other columns are drawn as small pictures chosen from the cell's check state
 * and from two edition flags. iconPath picks the picture, icon loads and caches it, and paint
 * draws it centred in a 21-pixel box over a plain or selected background. editorEvent refuses
 * clicks on the Positive or Negative column while its flag is off; otherwise a mouse release flips
 * the cell's check state through the model.
 */
#include "pages/analyze/zonelistdelegate.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace Korvan::Gui::Populations {

namespace {

constexpr int VisibleColumn = 0;
constexpr int NameColumn = 1;
constexpr int PositiveColumn = 2;
constexpr int NegativeColumn = 3;

// Loads each path once through the shared pixmap cache, scaled to fit 30 by 30 with its
// proportions kept; later calls return the cached copy.
QPixmap icon(const QString& path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    pixmap = QPixmap(path);
    if (!pixmap.isNull())
        pixmap = pixmap.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// Active pictures are used while the matching edition is on; greyed ones otherwise.
QString checkIcon(bool checked, bool active)
{
    if (checked)
        return active ? QStringLiteral(":/images/Global_Check.png") : QStringLiteral(":/images/Global_Check_disable.png");
    return active ? QStringLiteral(":/images/Global_Check_unchecked.png")
                  : QStringLiteral(":/images/Global_Check_unchecked_disable.png");
}

} // namespace

ZoneListDelegate::ZoneListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QString ZoneListDelegate::iconPath(const QModelIndex& index) const
{
    // Any non-zero state, partial included, counts as checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() != 0;
    switch (index.column()) {
    case VisibleColumn:
        // The Visible column shows its picture only when checked, so an unchecked cell stays
        // blank.
        return checked ? QStringLiteral(":/images/Visibily2_on.png") : QString();
    case PositiveColumn:
        return checkIcon(checked, m_edition);
    case NegativeColumn:
        return checkIcon(checked, m_negativeEdition);
    default:
        return {};
    }
}

void ZoneListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setPen(Qt::NoPen);
    // Selected rows get a light grey background and all others white, before any content is drawn.
    painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? QColor(0xF4, 0xF4, 0xF4) : QColor(Qt::white));
    if (index.column() == NameColumn) {
        painter->setPen(QColor(50, 50, 50));
        painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    } else {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QString path = iconPath(index);
        if (!path.isEmpty()) {
            const QPoint centre = option.rect.center();
            // A 21 by 21 box around the cell centre; for a 40 by 30 cell at the origin the centre
            // is (19, 14) and the box starts at (8, 3).
            const QRect box(centre.x() - 11, centre.y() - 11, 21, 21);
            // A picture that is not square keeps its shape, centred in the box.
            const QPixmap picture = icon(path);
            // For example, a 30 by 20 picture fitted into the 21 by 21 box becomes 21 by 14.
            const QSize fitted = picture.size().scaled(box.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), fitted);
            target.moveCenter(box.center());
            painter->drawPixmap(target, picture);
        }
    }
    // Restoring undoes the pen and render hint, so the next cell starts from the painter's
    // previous state.
    painter->restore();
}

QWidget* ZoneListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Outside edition an editor may still be created, but it is disabled so it cannot change the
    // cell.
    if (editor != nullptr && !m_edition)
        editor->setEnabled(false);
    return editor;
}

bool ZoneListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const bool positive = index.column() == PositiveColumn;
    const bool negative = index.column() == NegativeColumn;
    if ((positive && !m_edition) || (negative && !m_negativeEdition)) {
        // The standard handling would toggle the mark through its own (undrawn) check indicator:
        // outside their edition these marks are read-only.
        return false;
    }
    // Only the release toggles, so a press followed by a release flips the mark once.
    if (event->type() == QEvent::MouseButtonRelease && (positive || negative)) {
        const bool checked = index.data(Qt::CheckStateRole).toBool();
        // The opposite of the current mark is written as a bool; the model decides how it stores
        // it.
        model->setData(index, !checked, Qt::CheckStateRole);
        return true;
    }
    // Other columns and other events get the standard handling.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Korvan::Gui::Populations

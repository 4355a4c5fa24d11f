/*
 * Draws column 0 of the chamber views: the row number in grey, the shortened and elided name, and
 * a flag at the right, with the excluded overlay on top when the item asks for it. The flag colour
 * and the exclusion come from two user roles of the model, and the drawing itself uses the
 * ChamberListDrawing helpers. Rows are 30 pixels high, and a tooltip shows the full display text.
 */
#include "experimentmvc/chambernamewithflagdelegate.h"

#include "liblumetgui/shell/stylesheetregistry.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <gsl/assert>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::ExperimentMvc {

namespace {

constexpr int flagColourRole = Qt::UserRole + 1;
constexpr int excludedRole = Qt::UserRole + 2;
constexpr int chamberRowHeight = 30;
constexpr int flagSize = 18;
constexpr int longestWholeName = 31;

} // namespace

ChamberNameWithFlagDelegate::ChamberNameWithFlagDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    Expects(parent != nullptr);
}

// Names of up to 31 characters pass unchanged; a 40-character name becomes its first 32 characters
// plus "...", 35 in all.
QString ChamberNameWithFlagDelegate::shownName(const QString& name)
{
    if (name.size() <= longestWholeName)
        return name;
    return name.left(longestWholeName + 1) + QStringLiteral("...");
}

QString ChamberNameWithFlagDelegate::flagColour(const QModelIndex& index)
{
    const QVariant colour = index.data(flagColourRole);
    // A value that is not a string, or a disabled item, gives "Gray".
    if (colour.userType() == QMetaType::QString && (index.flags() & Qt::ItemIsEnabled))
        return colour.toString();
    return QStringLiteral("Gray");
}

bool ChamberNameWithFlagDelegate::isExcluded(const QModelIndex& index)
{
    return index.data(excludedRole).toBool();
}

QSize ChamberNameWithFlagDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(chamberRowHeight);
    return size;
}

void ChamberNameWithFlagDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool small = !StyleSheetRegistry::instance().largeInForce();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    drawBackground(painter, option.rect, (option.state & QStyle::State_Selected) != 0);

    // The flag is centred vertically and placed flush right, then moved 16 pixels left, plus 100
    // more in small mode: with a cell whose right edge is 300, the flag's right edge is 284, or
    // 184 in small mode.
    QRect flagRect(0, 0, flagSize, flagSize);
    flagRect.moveCenter(option.rect.center());
    flagRect.moveRight(option.rect.right());
    if (small)
        flagRect.translate(-100, 0);
    flagRect.translate(-16, 0);

    QRect textRect = option.rect.adjusted(0, 0, -17, 0);
    // In small mode the text area shrinks to its width divided by 1.75, rounded up; 283 pixels
    // becomes 162.
    if (small)
        textRect.setWidth(static_cast<int>(std::ceil(textRect.width() / 1.75)));
    // The 25-pixel shift leaves room on the left for the row number.
    QRect nameRect = textRect.translated(25, 0);
    // A long name stops short of the flag instead of running under it.
    nameRect.setRight(std::min(nameRect.right(), flagRect.left() - 4));
    const QVariant name = index.data(Qt::DisplayRole);
    if (!name.isNull()) {
        const QPen previousPen = painter->pen();
        painter->setPen(QColor(130, 130, 130));
        QRect numberRect = nameRect;
        // The number starts 5 pixels inside the cell and is 1-based within the item's parent, so
        // the children of a pooling count again from "1.".
        numberRect.moveLeft(option.rect.left() + 5);
        drawText(painter, numberRect, QString::number(index.row() + 1) + QLatin1Char('.'));
        painter->setPen(previousPen);
        // The name is first cut by shownName, then elided to whatever width is left before the
        // flag.
        drawText(painter, nameRect,
                 painter->fontMetrics().elidedText(shownName(name.toString()), Qt::ElideRight, nameRect.width()));
    }

    drawFlag(painter, flagRect, flagColour(index));
    if (isExcluded(index))
        drawExcludedOverlay(painter, flagRect);
    painter->restore();
}

bool ChamberNameWithFlagDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                            const QModelIndex& index)
{
    // With no event or no view, false is returned and the event counts as not handled.
    if (event == nullptr || view == nullptr)
        return false;
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QVariant text = index.data(Qt::DisplayRole);
    // The tooltip shows the full name even when the cell shows it shortened; with no text, the
    // base class gets its turn, and any tooltip still showing is hidden when the base class does
    // not handle the event either.
    if (text.canConvert<QString>() && !text.isNull())
        QToolTip::showText(event->globalPos(), text.toString(), view);
    else if (!QStyledItemDelegate::helpEvent(event, view, option, index))
        QToolTip::hideText();
    return true;
}

} // namespace Korvan::Gui::ExperimentMvc

/*
 * A header whose sections are painted by hand in two halves: the group title from a user role
 * above, the column label below, both in the column's foreground colour and made smaller until
 * they fit. The sort arrow stays hidden until a section is clicked or the model reports a sort
 * through onModelSorted, which moves the arrow without emitting header signals. The model is
 * always read through the view given at construction.
 */
#include "experimentmvc/coloredheaderview.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <gsl/assert>

namespace Korvan::Gui::ExperimentMvc {

namespace {

constexpr int upperLabelRole = Qt::UserRole + 3;

} // namespace

ColoredHeaderView::ColoredHeaderView(Qt::Orientation orientation, QAbstractItemView* view, QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_view(view)
{
    Expects(view != nullptr);
    setSectionsClickable(true);
    setHighlightSections(true);
    setSortIndicatorShown(false);
    // Once shown by a first click, the indicator stays shown until onModelSorted gets a negative
    // column.
    connect(this, &QHeaderView::sectionClicked, this, [this] { setSortIndicatorShown(true); });
    setStyleSheet(QStringLiteral("QHeaderView { background-color: white; padding-bottom: 2px;"
                                 " border-bottom: 1px solid #bfbfbf; font-size: 10pt; }"));
}

void ColoredHeaderView::onModelSorted(int column, Qt::SortOrder order)
{
    // A negative column means the model is unsorted, so the arrow is hidden.
    if (column < 0) {
        setSortIndicatorShown(false);
        return;
    }
    setSortIndicatorShown(true);
    // Only the arrow follows: the model is sorted already, and every view whose header changed
    // would otherwise sort it again.
    const QSignalBlocker blocker(this);
    setSortIndicator(column, order);
    viewport()->update();
}

void ColoredHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QAbstractItemModel* model = m_view->model();
    if (model == nullptr || !rect.isValid())
        return;
    painter->save();
    const QVariant foreground = model->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    // With no foreground brush, the pen takes the colour of a default QBrush.
    painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color() : QBrush().color());

    // Each label wraps at blanks and, when it still does not fit its half of the section, is
    // written smaller (down to 6 points), so that long titles are not cut off.
    const QFont previousFont = painter->font();
    const auto drawFitted = [&](const QRect& area, int flags, const QString& label) {
        QFont font = previousFont;
        painter->setFont(font);
        const auto fits = [&] {
            const QRect needed = painter->boundingRect(area, flags, label);
            return needed.height() <= area.height() && needed.width() <= area.width();
        };
        // The font shrinks one point at a time: a 10-point label that does not fit tries 9, 8, 7
        // and 6, and is drawn at 6 even if it still does not fit.
        while (font.pointSize() > 6 && !fits()) {
            font.setPointSize(font.pointSize() - 1);
            painter->setFont(font);
        }
        painter->drawText(area, flags, label);
        // Restoring the font makes the lower label start from the same size as the upper one.
        painter->setFont(previousFont);
    };
    QRect upper = rect;
    // For a section 40 pixels high from top 0, the upper half ends at 39 minus 20, so at 19.
    upper.setBottom(rect.bottom() - rect.height() / 2);
    drawFitted(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter | Qt::TextWordWrap,
               model->headerData(logicalIndex, orientation(), upperLabelRole).toString());

    QRect lower = rect;
    // The lower half starts at top plus 20, so the halves meet without overlap.
    lower.setTop(rect.top() + rect.height() / 2);
    drawFitted(lower, Qt::AlignCenter | Qt::TextWordWrap, model->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());

    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        QPixmap arrow(QStringLiteral(":/images/arrow_down.png"));
        if (!arrow.isNull()) {
            // The arrow image points down; it is turned half round for ascending order.
            if (sortIndicatorOrder() == Qt::AscendingOrder)
                arrow = arrow.transformed(QTransform().rotate(180));
            arrow = arrow.scaled(6, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The 6 by 4 arrow is centred horizontally and sits on the section's bottom edge.
            painter->drawPixmap(rect.center().x() - 3, rect.bottom() - 4, arrow);
        }
    }
    painter->restore();
}

} // namespace Korvan::Gui::ExperimentMvc

/*
 * Paints the parts of a chamber-name cell with a painter the caller supplies. Background and text
 * save and restore the painter, so their pen and brush changes stay local; each pixmap draw is
 * skipped when its image cannot be loaded.
 */
#include "experimentmvc/chamberlistdrawing.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace Korvan::Gui::ExperimentMvc {

void ChamberListDrawing::drawBackground(QPainter* painter, const QRect& rect, bool selected) const
{
    painter->save();
    painter->setPen(Qt::NoPen);
    // Selected rows get a light grey and others white, and with no pen the rectangle has no
    // outline.
    painter->setBrush(QColor(selected ? "#F4F4F4" : "#FFFFFF"));
    painter->drawRect(rect);
    painter->restore();
}

void ChamberListDrawing::drawExcludedOverlay(QPainter* painter, const QRect& rect) const
{
    const QPixmap overlay(QStringLiteral(":/images/flag_overlay_excluded.png"));
    if (!overlay.isNull())
        painter->drawPixmap(rect, overlay);
}

void ChamberListDrawing::drawFlag(QPainter* painter, const QRect& rect, const QString& colour) const
{
    const QPixmap flag = LibLumetQt::flagPixmap(colour);
    if (!flag.isNull())
        painter->drawPixmap(rect, flag);
}

void ChamberListDrawing::drawText(QPainter* painter, const QRect& rect, const QString& text) const
{
    painter->save();
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace Korvan::Gui::ExperimentMvc

/*
 * Draws the scale bar inward from its anchor. The bar ends margin left of and above the anchor,
 * runs barLength to the left, and has a tick at each end. Bar, ticks and text go into one path
 * that is outlined in black and then filled white.
 */
#include "liblumetgui/widgets/scalebar.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace Korvan::LibLumetGui {

void drawScaleBar(QPainter* painter, const ScaleBarGeometry& geometry, const QString& text)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(QColor(0, 0, 0, 255)), geometry.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int right = geometry.anchorX - geometry.margin;
    const int base = geometry.anchorY - geometry.margin;
    const int left = right - geometry.barLength;

    const QRect bar(QPoint(left, base - geometry.barThickness), QPoint(right, base));
    // Ticks are centred on the bar's base line: with base 100 and tickHeight 10, each tick starts
    // at y 95 and is 10 pixels tall.
    const int tickTop = base - geometry.tickHeight / 2;
    const QRect leftTick(left - geometry.barThickness, tickTop, geometry.barThickness, geometry.tickHeight);
    const QRect rightTick(right + geometry.barThickness / 2, tickTop, geometry.barThickness, geometry.tickHeight);

    QPainterPath path;
    path.addRect(leftTick);
    path.addRect(rightTick);
    path.addRect(bar);
    QFont font;
    font.setPointSize(geometry.fontPointSize);
    path.addText(QPointF(bar.center()) + QPointF(geometry.textOffsetX, geometry.textOffsetY), font, text);

    painter->drawPath(path);
    // Filling after stroking paints white over the inner half of the outline, so the shapes stay
    // white with a black edge.
    painter->fillPath(path, Qt::white);
}

} // namespace Korvan::LibLumetGui

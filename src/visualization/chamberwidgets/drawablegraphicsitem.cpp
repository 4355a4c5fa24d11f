/*
 * Keeps a flat list of circle and cross marks and paints all of them in one paint call of a single
 * scene item. Marks are only appended until clear empties the list and asks for a repaint. The
 * item's area is the size given through setSize, anchored at the origin, and painting is clipped
 * to it. centres and dropletAt read the same list, so centre sets and hit tests match what is
 * painted.
 */
#include "visualization/chamberwidgets/drawablegraphicsitem.h"

#include <QPainter>

namespace Korvan::Gui::Visualization::ChamberWidgets {

DrawableGraphicsItem::DrawableGraphicsItem()
{
    // Marks of droplets near the border stop at the picture's edge instead of leaving traces
    // outside the item's area.
    setFlag(QGraphicsItem::ItemClipsToShape);
}

void DrawableGraphicsItem::addCircle(QPointF centre, int radius, const QPen& pen, const QBrush& brush)
{
    // Adding a mark does not ask for a repaint; clear does, and callers fill the list afterwards.
    m_shapes.push_back({ShapeKind::Circle, centre, radius, pen, brush});
}

void DrawableGraphicsItem::addCross(QPointF centre, int halfSize, const QPen& pen)
{
    m_shapes.push_back({ShapeKind::Cross, centre, halfSize, pen, QBrush(Qt::NoBrush)});
}

void DrawableGraphicsItem::clear()
{
    m_shapes.clear();
    update();
}

std::set<QPointF, PointLess> DrawableGraphicsItem::centres() const
{
    std::set<QPointF, PointLess> result;
    for (const auto& shape : m_shapes)
        result.insert(shape.centre);
    return result;
}

std::optional<QPointF> DrawableGraphicsItem::dropletAt(QPointF point) const
{
    for (const auto& shape : m_shapes) {
        // Only the inner 90 % counts, and the test is strict: radius 7 gives reach 6.3, so a point
        // 6 away is a hit and one 6.3 away is not. The first mark in the list wins.
        const double reach = 0.9 * shape.radius;
        const QPointF d = point - shape.centre;
        if (reach * reach > d.x() * d.x() + d.y() * d.y())
            return shape.centre;
    }
    return std::nullopt;
}

void DrawableGraphicsItem::setSize(QSize size)
{
    // Qt requires prepareGeometryChange before boundingRect changes, so the scene updates its
    // index and repaints the old area.
    prepareGeometryChange();
    m_size = size;
}

QRectF DrawableGraphicsItem::boundingRect() const
{
    // A default or invalid size gives an empty rectangle, so nothing is painted or clipped in.
    return m_size.isValid() ? QRectF(QPointF(0, 0), QSizeF(m_size)) : QRectF();
}

void DrawableGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    for (const auto& shape : m_shapes) {
        painter->setPen(shape.pen);
        painter->setBrush(shape.brush);
        const double r = shape.radius;
        const double x = shape.centre.x();
        const double y = shape.centre.y();
        if (shape.kind == ShapeKind::Circle) {
            // For a circle the radius is the radius; for a cross the same field is the half-width
            // along each axis, since both diagonals run from −r to +r.
            painter->drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
        } else {
            painter->drawLine(QPointF(x - r, y - r), QPointF(x + r, y + r));
            painter->drawLine(QPointF(x - r, y + r), QPointF(x + r, y - r));
        }
    }
}

} // namespace Korvan::Gui::Visualization::ChamberWidgets

#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPen>
#include <QPointF>
#include <QSize>

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace Korvan::Gui::Visualization::ChamberWidgets {

// Orders centres by x, then y.
struct PointLess
{
    bool operator()(const QPointF& a, const QPointF& b) const
    {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    }
};

// One scene item that paints every droplet mark of a chamber image: tens of thousands of marks
// would make as many scene items far too slow.
class DrawableGraphicsItem : public QGraphicsItem
{
public:
    enum class ShapeKind : int
    {
        Circle = 0,
        Cross = 1,
    };

    struct DrawableShape
    {
        ShapeKind kind = ShapeKind::Circle;
        QPointF centre;
        int radius = 0;
        QPen pen;
        QBrush brush;
    };

    DrawableGraphicsItem();

    void addCircle(QPointF centre, int radius, const QPen& pen, const QBrush& brush);
    void addCross(QPointF centre, int halfSize, const QPen& pen);
    void clear();
    std::size_t shapeCount() const { return m_shapes.size(); }
    const std::vector<DrawableShape>& shapes() const { return m_shapes; }
    std::set<QPointF, PointLess> centres() const;
    // The centre of the first mark (in the order added) whose inner 90 % covers the point.
    std::optional<QPointF> dropletAt(QPointF point) const;
    void setSize(QSize size);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<DrawableShape> m_shapes;
    QSize m_size;
};

} // namespace Korvan::Gui::Visualization::ChamberWidgets

#pragma once

#include "zoningeditor/plotitemabstract.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

#include <optional>

namespace Korvan::ZoningEditor {

class ReferenceShapeItem;

// A closed polygon in plot coordinates whose outline the user drags as a whole, reshapes by
// dragging a vertex, and edits with right clicks (remove the vertex under the pointer, or insert an
// edge midpoint). While it changes, a dashed outline shows its former shape, unless it was built
// without reference. A press on a polygon presses only it. A locked polygon is never hit, so it
// can be neither moved nor edited.
class PlotItemPolygon : public PlotItemAbstract {
    Q_OBJECT
public:
    static constexpr int minimumVertexCount = 3;

    PlotItemPolygon(QwtPlot* plot, const QList<QPointF>& vertices, const QColor& color, bool withoutReference,
                    bool locked);
    ~PlotItemPolygon() override;

    QList<QPointF> vertices() const { return m_vertices; }
    void setVertices(const QList<QPointF>& vertices);
    // Contract: the polygon was not built without reference.
    void setReferenceVertices(const QList<QPointF>& vertices);
    QList<QPointF> referenceVertices() const { return m_referenceVertices; }
    // The dashed outline, or null while there is none.
    const QwtPlotShapeItem* referenceOutline() const;
    void setColor(const QColor& color, bool faint);
    // Shows a floating last vertex while a polygon is being drawn; the vertex list is unchanged.
    void moveVertex(const QPointF& plotPoint);

    bool hitTest(const QPointF& canvasPosition) const override;
    bool allowsMultiSelection() const override { return false; }
    bool hasPriority() const override { return true; }
    void detachFromPlot() override;
    void highlight(const QPointF& canvasPosition) override;
    void updateAppearance() override;

signals:
    void polygonUpdatedVertices();

protected:
    bool onPressed(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onSelected(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onIdle(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onMoved(QPoint canvasPosition, Qt::MouseButton button) override;
    bool onRepeated(QPoint canvasPosition, Qt::MouseButton button) override;

private:
    QRectF vertexBox(const QPointF& canvasPosition) const;
    std::optional<QPointF> vertexNear(const QPointF& canvasPosition) const;
    // The index of the first edge that the plot point lies within the tolerance of and projects
    // inside; the edge runs from that vertex to the next one (the last closing to the first).
    std::optional<qsizetype> edgeNear(const QPointF& plotPoint) const;
    QSizeF handleSize() const;
    QPainterPath decoratedPath(const QPointF& canvasPosition) const;
    bool removeOrInsertVertex(QPoint canvasPosition);
    void createReferenceOutline();
    void moveWhole(QPoint canvasPosition);
    void moveEditedVertex(QPoint canvasPosition);
    void applyNormalStyle();
    void applyEditingStyle();

    QList<QPointF> m_vertices;
    QColor m_color;
    int m_fillAlpha = 120;
    std::optional<QPointF> m_editedVertex;
    QList<QPointF> m_referenceVertices;
    ReferenceShapeItem* m_referenceOutline = nullptr;
    bool m_withoutReference;
    QPointF m_lastPosition;
};

} // namespace Korvan::ZoningEditor

/*
 * An editable zoning polygon whose vertices are kept in plot coordinates. A press remembers the
 * vertex under the pointer. A move then drags that vertex or, with none, the whole polygon. A
 * right click without movement removes the vertex under the pointer or adds a midpoint on the edge
 * under it. The drawn shape is the plain outline, or the outline with a handle at each vertex
 * while highlighted or selected. A reference outline created before the first edit keeps the
 * previous shape in view, unless the polygon was built without one.
 */
#include "zoningeditor/plotitempolygon.h"

#include "zoningeditor/referenceshapeitem.h"

#include <QPen>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <gsl/assert>

#include <cmath>

namespace Korvan::ZoningEditor {

namespace {
// Pointer distance, in pixels, within which an edge counts as hit.
constexpr double toleranceInPixels = 10.0;
// Half the side of the square around the pointer that catches a vertex, so the square is 40 pixels
// across.
constexpr double vertexBoxInPixels = 20.0;
constexpr int editingAlpha = 60;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}
} // namespace

PlotItemPolygon::PlotItemPolygon(QwtPlot* plot, const QList<QPointF>& vertices, const QColor& color,
                                 bool withoutReference, bool locked)
    : PlotItemAbstract(plot, locked), m_vertices(vertices), m_color(color), m_withoutReference(withoutReference)
{
    setShape(outlinePath(m_vertices));
    applyNormalStyle();
    setZ(20.0);
}

PlotItemPolygon::~PlotItemPolygon()
{
    ReferenceShapeItem::destroy(m_referenceOutline);
}

const QwtPlotShapeItem* PlotItemPolygon::referenceOutline() const
{
    return m_referenceOutline;
}

void PlotItemPolygon::setVertices(const QList<QPointF>& vertices)
{
    m_vertices = vertices;
    setShape(outlinePath(m_vertices));
    applyNormalStyle();
}

void PlotItemPolygon::setReferenceVertices(const QList<QPointF>& vertices)
{
    Expects(!m_withoutReference);
    // Created on demand with an empty path, which the next line replaces.
    if (m_referenceOutline == nullptr)
        m_referenceOutline = new ReferenceShapeItem(ownerPlot(), QPainterPath(), m_color, z(), &m_referenceOutline);
    m_referenceVertices = vertices;
    m_referenceOutline->setShape(outlinePath(vertices));
}

void PlotItemPolygon::setColor(const QColor& color, bool faint)
{
    m_color = color;
    m_fillAlpha = faint ? 15 : 120;
    QPen pen = this->pen();
    pen.setColor(color);
    setPen(pen);
    setBrush(withAlpha(color, m_fillAlpha));
    if (m_referenceOutline != nullptr)
        m_referenceOutline->setColor(color);
}

void PlotItemPolygon::moveVertex(const QPointF& plotPoint)
{
    m_editedVertex = plotPoint;
    applyEditingStyle();
    emit itemIsEdited();
    m_lastPosition = QPointF(ownerPlot()->canvasMap(QwtPlot::xBottom).transform(plotPoint.x()),
                             ownerPlot()->canvasMap(QwtPlot::yLeft).transform(plotPoint.y()));
    // The point is drawn as an extra last vertex while the stored vertices stay untouched.
    setShape(outlinePath(m_vertices + QList<QPointF>{plotPoint}));
    replotOwner();
}

void PlotItemPolygon::detachFromPlot()
{
    ReferenceShapeItem::destroy(m_referenceOutline);
    PlotItemAbstract::detachFromPlot();
}

QRectF PlotItemPolygon::vertexBox(const QPointF& canvasPosition) const
{
    // Canvas y grows downward, so the plot corners come out swapped and are normalized. A pointer
    // at (100, 100) spans pixels 80..120 in both directions.
    return QRectF(toPlotCoordinates(canvasPosition + QPointF(-vertexBoxInPixels, vertexBoxInPixels)),
                  toPlotCoordinates(canvasPosition + QPointF(vertexBoxInPixels, -vertexBoxInPixels)))
        .normalized();
}

std::optional<QPointF> PlotItemPolygon::vertexNear(const QPointF& canvasPosition) const
{
    const QRectF box = vertexBox(canvasPosition);
    for (const QPointF& vertex : m_vertices)
        if (box.contains(vertex))
            return vertex;
    return std::nullopt;
}

std::optional<qsizetype> PlotItemPolygon::edgeNear(const QPointF& q) const
{
    // In double precision throughout: ten pixels may span more plot units than a float holds exactly.
    const double t = pixelsInPlotUnits(QwtPlot::xBottom, toleranceInPixels);
    for (qsizetype i = 0; i < m_vertices.size(); ++i) {
        const QPointF v = m_vertices[i];
        const QPointF next = m_vertices[(i + 1) % m_vertices.size()];
        const QPointF edge = next - v;
        const double length = std::hypot(edge.x(), edge.y());
        // Repeated consecutive vertices give no edge to test.
        if (length <= 0.0)
            continue;
        const QPointF fromV = q - v;
        // The cross product divided by the length is the distance from q to the edge's line.
        // Example: v (0, 0), next (10, 0) and q (4, 3) give 30 / 10 = 3, and both dot products (40
        // and 60) are positive.
        const double distance = std::abs(edge.x() * fromV.y() - edge.y() * fromV.x()) / length;
        // Both projections positive: q projects inside the segment.
        if (distance < t && dot(edge, fromV) > 0.0 && dot(v - next, q - next) >= 0.0)
            return i;
    }
    return std::nullopt;
}

bool PlotItemPolygon::hitTest(const QPointF& canvasPosition) const
{
    // A locked polygon (one being drawn, or a zone the user may not change) is never pressed.
    if (m_vertices.isEmpty() || isLocked())
        return false;
    if (vertexNear(canvasPosition))
        return true;
    const double t = pixelsInPlotUnits(QwtPlot::xBottom, toleranceInPixels);
    const QPointF q = toPlotCoordinates(canvasPosition);
    // The bounding box widened by the tolerance rejects distant points before the edge test.
    if (!outlinePath(m_vertices).boundingRect().adjusted(-t, -t, t, t).contains(q))
        return false;
    return edgeNear(q).has_value();
}

QSizeF PlotItemPolygon::handleSize() const
{
    const QwtScaleMap x = ownerPlot()->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap y = ownerPlot()->canvasMap(QwtPlot::yLeft);
    // One percent of each visible range; the longer canvas side's share is divided by the aspect
    // so that handles look round. Example: 800 × 400 pixels over x 0..1000 and y 0..100: w 10
    // becomes 5 and h stays 1, both four pixels.
    double w = 0.01 * std::abs(x.s2() - x.s1());
    double h = 0.01 * std::abs(y.s2() - y.s1());
    const QWidget* canvas = ownerPlot()->canvas();
    if (canvas->height() > 0 && canvas->width() > 0) {
        const double r = double(canvas->width()) / canvas->height();
        if (r > 1.0)
            w /= r;
        else
            h /= r;
    }
    return {w, h};
}

QPainterPath PlotItemPolygon::decoratedPath(const QPointF& canvasPosition) const
{
    Expects(!m_vertices.isEmpty());
    const QSizeF handle = handleSize();
    const QRectF box = vertexBox(canvasPosition);
    QPainterPath path;
    path.moveTo(m_vertices.front());
    // Each edge is its own closed subpath with an ellipse at its start vertex. Handles inside the
    // pointer's vertex box are drawn twice as large.
    for (qsizetype i = 0; i < m_vertices.size(); ++i) {
        const QPointF v = m_vertices[i];
        const QPointF next = m_vertices[(i + 1) % m_vertices.size()];
        path.moveTo(v);
        path.lineTo(next);
        path.closeSubpath();
        const double grow = box.contains(v) ? 2.0 : 1.0;
        path.addEllipse(v, handle.width() * grow, handle.height() * grow);
    }
    return path;
}

void PlotItemPolygon::applyNormalStyle()
{
    setPen(QPen(m_color, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setBrush(withAlpha(m_color, m_fillAlpha));
}

void PlotItemPolygon::applyEditingStyle()
{
    setPen(QPen(m_color, 1.5, Qt::SolidLine));
    setBrush(withAlpha(m_color, editingAlpha));
}

void PlotItemPolygon::highlight(const QPointF& canvasPosition)
{
    setPen(QPen(m_color, 3.0, Qt::SolidLine));
    setBrush(withAlpha(m_color, m_fillAlpha));
    if (!m_vertices.isEmpty())
        setShape(decoratedPath(canvasPosition));
}

void PlotItemPolygon::updateAppearance()
{
    // A selected polygon keeps its handles, sized from the last pointer position.
    if (state() == Selected && !m_vertices.isEmpty())
        setShape(decoratedPath(m_lastPosition));
    else
        setShape(outlinePath(m_vertices));
    applyNormalStyle();
}

bool PlotItemPolygon::onPressed(QPoint canvasPosition, Qt::MouseButton)
{
    // The vertex found here, or none, decides whether onMoved drags one vertex or the whole
    // polygon.
    m_editedVertex = vertexNear(canvasPosition);
    m_lastPosition = canvasPosition;
    return true;
}

bool PlotItemPolygon::onSelected(QPoint canvasPosition, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        m_lastPosition = canvasPosition;
        applyNormalStyle();
        if (!m_vertices.isEmpty())
            setShape(decoratedPath(canvasPosition));
        replotOwner();
        return true;
    }
    // A right click counts only when released on the pixel it was pressed on, which onPressed
    // recorded.
    if (button == Qt::RightButton && QPointF(canvasPosition) == m_lastPosition)
        return removeOrInsertVertex(canvasPosition);
    return false;
}

bool PlotItemPolygon::removeOrInsertVertex(QPoint canvasPosition)
{
    m_editedVertex.reset();
    applyNormalStyle();
    // The reference is created before the change so that it shows the shape as it was.
    if (m_referenceOutline == nullptr)
        createReferenceOutline();
    const QRectF box = vertexBox(canvasPosition);
    bool removed = false;
    // Removes the first vertex in the box, but never below minimumVertexCount. With nothing
    // removed, an edge near the pointer gets its midpoint inserted after its start, e.g. (5, 0)
    // between (0, 0) and (10, 0).
    for (qsizetype i = 0; i < m_vertices.size() && m_vertices.size() > minimumVertexCount; ++i) {
        if (box.contains(m_vertices[i])) {
            m_vertices.removeAt(i);
            removed = true;
            emit itemIsEdited();
            emit polygonUpdatedVertices();
            break;
        }
    }
    if (!removed) {
        if (const auto edge = edgeNear(toPlotCoordinates(canvasPosition))) {
            const QPointF v = m_vertices[*edge];
            const QPointF next = m_vertices[(*edge + 1) % m_vertices.size()];
            // For the wrapping last edge the insert index equals the size, so the midpoint is
            // appended.
            m_vertices.insert(*edge + 1, (v + next) / 2.0);
            emit itemIsEdited();
            emit polygonUpdatedVertices();
        }
    }
    if (!m_vertices.isEmpty())
        setShape(decoratedPath(canvasPosition));
    replotOwner();
    return true;
}

bool PlotItemPolygon::onIdle(QPoint, Qt::MouseButton)
{
    setShape(outlinePath(m_vertices));
    applyNormalStyle();
    replotOwner();
    return true;
}

void PlotItemPolygon::createReferenceOutline()
{
    // Snapshots the current vertices as the reference and replaces any outline already shown.
    if (m_withoutReference)
        return;
    m_referenceVertices = m_vertices;
    ReferenceShapeItem::destroy(m_referenceOutline);
    m_referenceOutline =
        new ReferenceShapeItem(ownerPlot(), outlinePath(m_vertices), m_color, z(), &m_referenceOutline);
    replotOwner();
}

bool PlotItemPolygon::onMoved(QPoint canvasPosition, Qt::MouseButton)
{
    // A move that does not change the pixel is rejected.
    if (QPointF(canvasPosition) == m_lastPosition)
        return false;
    emit itemIsEdited();
    if (m_referenceOutline == nullptr)
        createReferenceOutline();
    if (m_editedVertex) {
        applyEditingStyle();
        moveEditedVertex(canvasPosition);
    } else {
        moveWhole(canvasPosition);
    }
    m_lastPosition = canvasPosition;
    return true;
}

void PlotItemPolygon::moveWhole(QPoint canvasPosition)
{
    const QwtScaleMap x = ownerPlot()->canvasMap(xAxis());
    const QwtScaleMap y = ownerPlot()->canvasMap(yAxis());
    // Offset in plot units between the last and current pointer positions on the item's own axes.
    // Example: at 2 units per pixel, 10 pixels to the right give +20.
    const QPointF d(x.invTransform(canvasPosition.x()) - x.invTransform(m_lastPosition.x()),
                    y.invTransform(canvasPosition.y()) - y.invTransform(m_lastPosition.y()));
    setShape(shape().translated(d));
    for (QPointF& vertex : m_vertices)
        vertex += d;
    emit polygonUpdatedVertices();
}

void PlotItemPolygon::moveEditedVertex(QPoint canvasPosition)
{
    const QPointF q = toPlotCoordinates(canvasPosition);
    for (QPointF& vertex : m_vertices) {
        // Found by exact comparison with the remembered position, which is updated so that the
        // next move finds it again; only the first equal vertex moves.
        if (vertex == *m_editedVertex) {
            vertex = q;
            m_editedVertex = q;
            setShape(outlinePath(m_vertices));
            emit polygonUpdatedVertices();
            return;
        }
    }
}

bool PlotItemPolygon::onRepeated(QPoint, Qt::MouseButton)
{
    return false;
}

} // namespace Korvan::ZoningEditor

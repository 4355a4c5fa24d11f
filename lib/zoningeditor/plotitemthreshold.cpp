/*
 * Draws a threshold as a straight path across the plot at a value held on one axis, spanning a
 * fixed extent on the other axis, and moves it by the pointer's delta along that value axis. The
 * pressed, selected and idle handlers record the canvas position that onMoved measures its first
 * delta from. The first move creates a dashed reference copy of the line at its pre-drag position
 * and value. setReferenceValue or rebuildReferenceLine can later reposition or recolor that copy.
 */
#include "zoningeditor/plotitemthreshold.h"

#include "zoningeditor/referenceshapeitem.h"

#include <QPen>
#include <qwt_plot.h>

namespace Korvan::ZoningEditor {

namespace {
constexpr double normalWidth = 1.0;
constexpr double selectedWidth = 2.4;
constexpr double highlightWidth = 3.0;
constexpr double toleranceInPixels = 10.0;
} // namespace

PlotItemThreshold::PlotItemThreshold(QwtPlot* plot, double value, const QColor& color, Qt::Orientation orientation,
                                     bool locked)
    : PlotItemAbstract(plot, locked), m_color(color), m_orientation(orientation), m_value(value)
{
    setZ(10.0);
    setShape(lineAt(m_value));
    setBrush(Qt::NoBrush);
    applyPen(normalWidth);
}

PlotItemThreshold::~PlotItemThreshold()
{
    ReferenceShapeItem::destroy(m_referenceLine);
}

const QwtPlotShapeItem* PlotItemThreshold::referenceLine() const
{
    return m_referenceLine;
}

// A vertical threshold at value 3 with the default extent runs from (3, -65536) to (3, 65536); a
// horizontal one swaps the coordinates.
QPainterPath PlotItemThreshold::lineAt(double value) const
{
    QPainterPath path;
    if (m_orientation == Qt::Vertical) {
        path.moveTo(value, m_extentFrom);
        path.lineTo(value, m_extentTo);
    } else {
        path.moveTo(m_extentFrom, value);
        path.lineTo(m_extentTo, value);
    }
    return path;
}

void PlotItemThreshold::applyPen(double width)
{
    setPen(QPen(m_color, width, Qt::SolidLine));
}

void PlotItemThreshold::createReferenceLine()
{
    ReferenceShapeItem::destroy(m_referenceLine);
    // The reference copies the current shape and z, so it marks where the line stands now.
    m_referenceLine = new ReferenceShapeItem(ownerPlot(), shape(), m_color, z(), &m_referenceLine);
    m_referenceLine->setVisible(isVisible());
    replotOwner();
    m_referenceValue = m_value;
}

void PlotItemThreshold::setPosition(double value)
{
    m_value = value;
    setShape(lineAt(m_value));
    replotOwner();
}

void PlotItemThreshold::setReferenceValue(double value)
{
    m_referenceValue = value;
    if (m_referenceLine == nullptr)
        createReferenceLine();
    // createReferenceLine sets m_referenceValue to the current value, so it is assigned again
    // here.
    m_referenceValue = value;
    m_referenceLine->setShape(lineAt(value));
    replotOwner();
}

void PlotItemThreshold::rebuildReferenceLine()
{
    // Saved because createReferenceLine resets the reference value to the current one; rebuilding
    // picks up a new color while keeping the reference position.
    const double keep = m_referenceValue;
    createReferenceLine();
    m_referenceValue = keep;
    m_referenceLine->setShape(lineAt(keep));
    replotOwner();
}

void PlotItemThreshold::setExtent(double from, double to)
{
    m_extentFrom = from;
    m_extentTo = to;
    setShape(lineAt(m_value));
}

void PlotItemThreshold::resetExtent()
{
    setExtent(-defaultExtent, defaultExtent);
}

void PlotItemThreshold::setColor(const QColor& color)
{
    m_color = color;
    updateAppearance();
    rebuildReferenceLine();
}

void PlotItemThreshold::setVisible(bool visible)
{
    PlotItemAbstract::setVisible(visible);
    if (m_referenceLine != nullptr)
        m_referenceLine->setVisible(visible);
}

bool PlotItemThreshold::hitTest(const QPointF& canvasPosition) const
{
    if (isLocked())
        return false;
    const int valueAxis = m_orientation == Qt::Vertical ? QwtPlot::xBottom : QwtPlot::yLeft;
    // The 10-pixel tolerance is converted into plot units of the axis that holds the value.
    const double t = pixelsInPlotUnits(valueAxis, toleranceInPixels);
    // A straight line's bounding box has zero thickness, so it is widened by the tolerance across
    // its thinner side. A vertical line at x = 3 with t = 0.5 accepts x from 2.5 to 3.5 over its
    // whole extent.
    QRectF r = shape().boundingRect();
    if (r.width() <= r.height())
        r.adjust(-t, 0.0, t, 0.0);
    else
        r.adjust(0.0, -t, 0.0, t);
    return r.contains(toPlotCoordinates(canvasPosition));
}

void PlotItemThreshold::detachFromPlot()
{
    ReferenceShapeItem::destroy(m_referenceLine);
    PlotItemAbstract::detachFromPlot();
}

void PlotItemThreshold::highlight(const QPointF&)
{
    if (isLocked())
        return;
    applyPen(highlightWidth);
}

void PlotItemThreshold::updateAppearance()
{
    applyPen(state() == Selected ? selectedWidth : normalWidth);
}

bool PlotItemThreshold::onPressed(QPoint canvasPosition, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    m_lastPosition = canvasPosition;
    return true;
}

bool PlotItemThreshold::onSelected(QPoint canvasPosition, Qt::MouseButton button)
{
    if (isLocked() || button != Qt::LeftButton)
        return false;
    m_lastPosition = canvasPosition;
    applyPen(selectedWidth);
    replotOwner();
    return true;
}

bool PlotItemThreshold::onIdle(QPoint canvasPosition, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    m_lastPosition = canvasPosition;
    applyPen(normalWidth);
    replotOwner();
    return true;
}

bool PlotItemThreshold::onMoved(QPoint canvasPosition, Qt::MouseButton)
{
    if (isLocked())
        return false;
    // Created on the first drag step, before the shape moves, so it keeps the position the drag
    // started from.
    if (m_referenceLine == nullptr)
        createReferenceLine();
    emit itemIsEdited();
    // Delta between this and the previous pointer position, in plot units; only the part along the
    // value axis is applied. For example, dragging a vertical line from plot x 2 to 2.5 adds 0.5
    // to the value.
    const QPointF d = toPlotCoordinates(canvasPosition) - toPlotCoordinates(m_lastPosition);
    QPainterPath moved = shape();
    if (m_orientation == Qt::Vertical) {
        m_value += d.x();
        moved.translate(d.x(), 0.0);
    } else {
        m_value += d.y();
        moved.translate(0.0, d.y());
    }
    setShape(moved);
    m_lastPosition = canvasPosition;
    return true;
}

bool PlotItemThreshold::onRepeated(QPoint, Qt::MouseButton)
{
    return false;
}

} // namespace Korvan::ZoningEditor

/*
 * Draws a zone as a hatched outline of its corners beneath other items. It switches the zone
 * between normal, highlighted and selected styles as the base class feeds it presses and state
 * changes. select and unselect drive the same state path as a click but set m_silent for the call,
 * so onSelected and onIdle skip checkStateModified.
 */
#include "zoningeditor/plotitemzone.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <qwt_plot.h>

#include <gsl/assert>

namespace Korvan::ZoningEditor {

namespace {
const QColor selectedColor("#f78c3e");
constexpr int darkerFactor = 110;
constexpr double toleranceInPixels = 10.0;
} // namespace

PlotItemZone::PlotItemZone(QwtPlot* plot, const QList<QPointF>& corners, const QColor& color)
    : PlotItemAbstract(plot, true), m_color(color), m_corners(corners)
{
    Expects(!corners.isEmpty());
    setZ(-10.0);
    setShape(outlinePath(m_corners));
    applyNormalStyle();
}

bool PlotItemZone::select()
{
    // The handlers ignore the position, so a fixed point is passed.
    m_silent = true;
    const bool done = processEvent(Selected, QPoint(0, 0), Qt::LeftButton);
    m_silent = false;
    return done;
}

bool PlotItemZone::unselect()
{
    m_silent = true;
    const bool done = processEvent(Idle, QPoint(0, 0), Qt::LeftButton);
    m_silent = false;
    return done;
}

bool PlotItemZone::hitTest(const QPointF& canvasPosition) const
{
    const double t = pixelsInPlotUnits(QwtPlot::xBottom, toleranceInPixels);
    const QPointF q = toPlotCoordinates(canvasPosition);
    // Quick rejection by the widened bounding box before building the polygon union.
    if (!shape().boundingRect().adjusted(-t, -t, t, t).contains(q))
        return false;
    // The polygon is united with copies shifted by ±t on both axes, so points up to t outside its
    // edges hit. t comes from the bottom axis and is used for both axes.
    const QPolygonF polygon(m_corners.toVector());
    QPolygonF widened = polygon.translated(-t, -t);
    widened = widened.united(polygon.translated(-t, t));
    widened = widened.united(polygon.translated(t, -t));
    widened = widened.united(polygon.translated(t, t));
    return widened.containsPoint(q, Qt::OddEvenFill);
}

void PlotItemZone::highlight(const QPointF&)
{
    // A selected zone keeps its selected style under the pointer.
    if (state() == Selected)
        return;
    applyHighlightStyle();
    emit itemIsEdited();
}

void PlotItemZone::updateAppearance()
{
    if (state() != Selected)
        applyNormalStyle();
}

void PlotItemZone::applyNormalStyle()
{
    setPen(QPen(m_color.darker(darkerFactor), 1.0));
    setBrush(QBrush(m_color, Qt::DiagCrossPattern));
    emit itemIsEdited();
}

void PlotItemZone::applySelectedStyle()
{
    setPen(QPen(selectedColor, 1.0));
    setBrush(QBrush(selectedColor, Qt::DiagCrossPattern));
}

void PlotItemZone::applyHighlightStyle()
{
    setPen(QPen(m_color, 2.0));
    setBrush(QBrush(m_color.darker(darkerFactor), Qt::DiagCrossPattern));
}

bool PlotItemZone::onPressed(QPoint, Qt::MouseButton button)
{
    return button == Qt::LeftButton;
}

bool PlotItemZone::onSelected(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    // applySelectedStyle emits nothing itself, so the redraw signal is sent here.
    applySelectedStyle();
    emit itemIsEdited();
    if (!m_silent)
        emit checkStateModified();
    return true;
}

bool PlotItemZone::onIdle(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    applyNormalStyle();
    if (!m_silent)
        emit checkStateModified();
    return true;
}

bool PlotItemZone::onMoved(QPoint, Qt::MouseButton)
{
    return false;
}

bool PlotItemZone::onRepeated(QPoint, Qt::MouseButton)
{
    return false;
}

} // namespace Korvan::ZoningEditor

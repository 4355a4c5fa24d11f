/*
 * Shared behaviour of the zoning items. Construction configures the item and attaches it to its
 * plot. The helpers convert between canvas pixels and the plot units of the bottom and left axes
 * through the plot's canvas maps.
 */
#include "zoningeditor/plotitemabstract.h"

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <gsl/assert>

#include <cmath>

namespace Korvan::ZoningEditor {

PlotItemAbstract::PlotItemAbstract(QwtPlot* plot, bool locked) : QObject(plot), m_locked(locked), m_plot(plot)
{
    Expects(plot != nullptr);
    // Kept out of autoscaling so that the item never widens the plot's axes.
    setItemAttribute(QwtPlotItem::AutoScale, false);
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setTitle(QString());
    attach(plot);
}

PlotItemAbstract::~PlotItemAbstract() = default;

void PlotItemAbstract::detachFromPlot()
{
    detach();
    replotOwner();
}

QPointF PlotItemAbstract::toPlotCoordinates(const QPointF& canvasPosition) const
{
    const QwtScaleMap xMap = m_plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = m_plot->canvasMap(QwtPlot::yLeft);
    return {xMap.invTransform(canvasPosition.x()), yMap.invTransform(canvasPosition.y())};
}

double PlotItemAbstract::pixelsInPlotUnits(int axis, double pixels) const
{
    const QwtScaleMap map = m_plot->canvasMap(axis);
    const double paint = std::abs(map.p2() - map.p1());
    if (paint <= 0.0)
        return 0.0;
    // Example: 500 painted pixels spanning 1000 units turn 10 pixels into 10 × 1000 / 500 = 20
    // units.
    return pixels * std::abs(map.s2() - map.s1()) / paint;
}

void PlotItemAbstract::applyHover(PlotItemAbstract* item, bool on, const QPointF& canvasPosition)
{
    item->setHovered(on);
    if (on)
        item->highlight(canvasPosition);
    else
        item->updateAppearance();
}

QPainterPath PlotItemAbstract::outlinePath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    // Closes back to the first point; a single point gives a zero-length path there.
    path.lineTo(points.front());
    return path;
}

void PlotItemAbstract::replotOwner() const
{
    m_plot->replot();
}

} // namespace Korvan::ZoningEditor

/*
 * Adds panning and wheel zooming to a plot's bottom and left axes, and keeps default bounds that
 * double clicks and resets restore. Default bounds are computed lazily from the axes' autoscaled
 * extent. Once fixXMinimum or setYMinimum is called, the x minimum is pinned to 0 and the y
 * minimum to m_yMinimum. After each pan, onPanned clamps fixed axes back inside the defaults and
 * emits xAxisDivHasChanged. m_bounds holds the bounds last applied or announced; the setBounds
 * family only records and announces them, without touching the plot's axes.
 */
#include "zoningeditor/plotnavigator.h"

#include <QRect>
#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <gsl/assert>

#include <algorithm>

namespace Korvan::ZoningEditor {

namespace {
constexpr double wheelFactor = 1.05;

QwtInterval axisInterval(const QwtPlot& plot, int axis)
{
    return plot.axisScaleDiv(axis).interval();
}
} // namespace

PlotNavigator::PlotNavigator(QwtPlot* plot, double initialXMin, double initialYMin)
    : m_plot(plot), m_panner(nullptr), m_bounds{initialXMin, 0.0, initialYMin, 0.0}
{
    Expects(plot != nullptr);
    m_panner = new QwtPlotPanner(plot->canvas());
    m_panner->setAxisEnabled(QwtPlot::yRight, false);
    auto* magnifier = new QwtPlotMagnifier(plot->canvas());
    magnifier->setWheelFactor(wheelFactor);
    // No mouse button zooms, which leaves only the wheel; the right axis is never panned or
    // zoomed.
    magnifier->setMouseButton(Qt::NoButton);
    magnifier->setAxisEnabled(QwtPlot::yRight, false);
    connect(m_panner, &QwtPlotPanner::panned, this, &PlotNavigator::onPanned);
}

PlotNavigator::~PlotNavigator() = default;

PlotBounds PlotNavigator::currentBounds() const
{
    const QwtScaleDiv& x = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv& y = m_plot->axisScaleDiv(QwtPlot::yLeft);
    return {x.lowerBound(), x.upperBound(), y.lowerBound(), y.upperBound()};
}

void PlotNavigator::computeDefaultBounds()
{
    // Autoscaling is switched on only to learn the data's extent. The remembered view is restored
    // afterwards so the visible range does not change.
    const PlotBounds remembered = currentBounds();
    m_plot->setAxisAutoScale(QwtPlot::xBottom, true);
    m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
    m_plot->updateAxes();
    const QwtInterval x = axisInterval(*m_plot, QwtPlot::xBottom);
    const QwtInterval y = axisInterval(*m_plot, QwtPlot::yLeft);
    m_defaultBounds = PlotBounds{m_xMinimumFixed ? 0.0 : x.minValue(), x.maxValue(),
                                 m_yMinimumFixed ? m_yMinimum : y.minValue(), y.maxValue()};
    m_plot->setAxisScale(QwtPlot::yLeft, remembered.yMin, remembered.yMax);
    m_plot->setAxisScale(QwtPlot::xBottom, remembered.xMin, remembered.xMax);
    m_plot->updateAxes();
}

void PlotNavigator::ensureDefaultBounds()
{
    if (!m_defaultBounds)
        computeDefaultBounds();
}

void PlotNavigator::applyDefaults()
{
    // Precondition: m_defaultBounds is set; both callers call ensureDefaultBounds first.
    const PlotBounds d = *m_defaultBounds;
    m_plot->setAxisScale(QwtPlot::yLeft, d.yMin, d.yMax);
    m_plot->setAxisScale(QwtPlot::xBottom, d.xMin, d.xMax);
    m_plot->updateAxes();
    m_plot->replot();
    m_bounds = d;
    emit xAxisDivHasChanged();
}

void PlotNavigator::resetView()
{
    ensureDefaultBounds();
    applyDefaults();
}

void PlotNavigator::resetHorizontalView()
{
    ensureDefaultBounds();
    m_plot->setAxisScale(QwtPlot::xBottom, m_defaultBounds->xMin, m_defaultBounds->xMax);
    m_bounds.xMin = m_defaultBounds->xMin;
    m_bounds.xMax = m_defaultBounds->xMax;
    m_plot->updateAxes();
    emit xAxisDivHasChanged();
}

void PlotNavigator::refreshDefaultHorizontalBounds()
{
    if (!m_defaultBounds)
        return;
    m_plot->setAxisAutoScale(QwtPlot::xBottom, true);
    m_plot->updateAxes();
    const QwtInterval x = axisInterval(*m_plot, QwtPlot::xBottom);
    m_defaultBounds->xMin = x.minValue();
    m_defaultBounds->xMax = x.maxValue();
}

void PlotNavigator::fixXMinimum()
{
    m_xMinimumFixed = true;
}

void PlotNavigator::setYMinimum(double y)
{
    m_yMinimum = y;
    m_yMinimumFixed = true;
}

void PlotNavigator::setDefaultHorizontalInterval(const QwtInterval& interval)
{
    ensureDefaultBounds();
    m_defaultBounds->xMax = interval.maxValue();
    m_defaultBounds->xMin = m_xMinimumFixed ? 0.0 : interval.minValue();
}

void PlotNavigator::setDefaultVerticalInterval(const QwtInterval& interval)
{
    ensureDefaultBounds();
    m_defaultBounds->yMax = interval.maxValue();
    m_defaultBounds->yMin = m_yMinimumFixed ? m_yMinimum : interval.minValue();
}

void PlotNavigator::setBounds(const PlotBounds& bounds)
{
    m_bounds = bounds;
    emit verticalBoundsChanged(bounds.yMin, bounds.yMax);
    emit horizontalBoundsChanged(bounds.xMin, bounds.xMax);
}

void PlotNavigator::setHorizontalBounds(const PlotBounds& bounds)
{
    m_bounds.xMax = bounds.xMax;
    m_bounds.xMin = m_xMinimumFixed ? 0.0 : bounds.xMin;
    emit horizontalBoundsChanged(m_bounds.xMin, m_bounds.xMax);
}

void PlotNavigator::setVerticalBounds(const PlotBounds& bounds)
{
    m_bounds.yMax = bounds.yMax;
    m_bounds.yMin = m_yMinimumFixed ? m_yMinimum : bounds.yMin;
    emit verticalBoundsChanged(m_bounds.yMin, m_bounds.yMax);
}

void PlotNavigator::setPanningEnabled(bool enabled)
{
    m_panner->setEnabled(enabled);
}

void PlotNavigator::onDoubleClick(QPoint position)
{
    const QWidget* canvas = m_plot->canvas();
    const QWidget* leftAxis = m_plot->axisWidget(QwtPlot::yLeft);
    // Both rectangles start at the origin, so the position is compared only with the canvas and
    // left-axis sizes. A point outside the canvas size, or inside the axis size, counts as an axis
    // click and does not reset the view.
    if (!QRect(0, 0, canvas->width(), canvas->height()).contains(position) ||
        QRect(0, 0, leftAxis->width(), leftAxis->height()).contains(position)) {
        emit axisCliked();
        return;
    }
    ensureDefaultBounds();
    applyDefaults();
}

bool PlotNavigator::isWithinDefaultBounds()
{
    ensureDefaultBounds();
    if (m_xMinimumFixed) {
        // Normalized so a reversed axis compares its smaller end with the minimum. Only axes with
        // a fixed minimum are checked: an x range of 0..50 inside defaults of 0..100 passes, while
        // -5..50 fails.
        const QwtInterval x = axisInterval(*m_plot, QwtPlot::xBottom).normalized();
        if (m_defaultBounds->xMin > x.minValue() || x.maxValue() > m_defaultBounds->xMax)
            return false;
    }
    if (m_yMinimumFixed) {
        const QwtInterval y = axisInterval(*m_plot, QwtPlot::yLeft).normalized();
        if (m_defaultBounds->yMin > y.minValue() || y.maxValue() > m_defaultBounds->yMax)
            return false;
    }
    return true;
}

void PlotNavigator::onPanned(int dx, int)
{
    ensureDefaultBounds();
    if (m_xMinimumFixed) {
        const QwtInterval x = axisInterval(*m_plot, QwtPlot::xBottom);
        const double lo = x.minValue();
        const double hi = x.maxValue();
        // At least 1, so a zero-width canvas does not divide by zero.
        const int width = std::max(1, m_plot->canvas()->width());
        // The pixel delta is converted to plot units: a 50-pixel drag on a 500-pixel canvas
        // showing 100 units gives a shift of -10.
        const double shift = -dx * (hi - lo) / width;
        double newLo = lo;
        double newHi = hi;
        // When the view passed the default minimum, the lower end is pinned to it. The later check
        // pins the upper end at the default maximum instead, and wins if both apply.
        if (m_defaultBounds->xMin > lo) {
            newLo = m_defaultBounds->xMin;
            newHi = hi - shift;
        }
        if (hi > m_defaultBounds->xMax) {
            newLo = lo - shift;
            newHi = m_defaultBounds->xMax;
        }
        m_plot->setAxisScale(QwtPlot::xBottom, newLo, newHi);
        m_bounds.xMin = newLo;
        m_bounds.xMax = newHi;
        m_plot->updateAxes();
    }
    if (m_yMinimumFixed) {
        const QwtInterval y = axisInterval(*m_plot, QwtPlot::yLeft);
        double newLo = y.minValue();
        double newHi = y.maxValue();
        // Each end is clamped to the defaults separately.
        if (m_defaultBounds->yMin > y.minValue())
            newLo = m_defaultBounds->yMin;
        if (y.maxValue() > m_defaultBounds->yMax)
            newHi = m_defaultBounds->yMax;
        m_plot->setAxisScale(QwtPlot::yLeft, newLo, newHi);
        m_bounds.yMin = newLo;
        m_bounds.yMax = newHi;
        m_plot->updateAxes();
    }
    // Emitted after every pan, whether or not an axis was clamped.
    emit xAxisDivHasChanged();
}

} // namespace Korvan::ZoningEditor

/*
 * Creates and owns the Qwt items that the uncertainty plot draws around its curve. The minimum
 * point, the two limit lines and the measured cross are made once and attached to the plot. clear
 * hides these four and deletes the row dots and grey curves added during a drawing. showMarkers
 * must come before the setters that can hide single items again. Grey curves are thinned out
 * before they are attached.
 */
#include "visualization/dotplots/uncertaintydecorations.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <QPen>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// A vertical dashed light-grey line, attached at once; setLimits only moves it along x.
QwtPlotMarker* limitLine(QwtPlot* plot)
{
    auto* marker = new QwtPlotMarker();
    marker->setLineStyle(QwtPlotMarker::VLine);
    marker->setLinePen(QColor(210, 210, 210, 255), 2, Qt::DashLine);
    marker->attach(plot);
    return marker;
}

// The grey curves only give the picture: painting their 10,000 points each (antialiased, for every
// chamber) costs far more than anything else in a redraw or an export. Points that lie closer to
// the last one kept than a fraction of a pixel of either axis, on either scale, are dropped; the
// ends stay.
QVector<QPointF> thinnedOut(const QVector<QPointF>& points)
{
    constexpr double relativeStep = 1e-3;
    constexpr double percentStep = 0.02;
    // With fewer than three points there is nothing between the two ends to drop.
    if (points.size() < 3)
        return points;
    QVector<QPointF> kept;
    kept.reserve(points.size() / 2);
    kept.append(points.front());
    for (int i = 1; i + 1 < points.size(); ++i) {
        const QPointF& last = kept.back();
        const QPointF& point = points[i];
        // Each point is compared with the last one kept, not with its neighbour, so a slow drift
        // still adds a point. Example: after (100, 5), the point (100.05, 5.01) is dropped and
        // (100.2, 5.01) is kept, since 0.2 exceeds 0.1.
        if (std::abs(point.x() - last.x()) > relativeStep * std::abs(last.x()) || std::abs(point.y() - last.y()) > percentStep)
            kept.append(point);
    }
    kept.append(points.back());
    return kept;
}

} // namespace

UncertaintyDecorations::UncertaintyDecorations(const QColor& color, QwtPlot* plot)
    : m_plot(plot)
    , m_minimum(new QwtPlotCurve())
    , m_lowerLimit(limitLine(plot))
    , m_upperLimit(limitLine(plot))
    , m_measured(new QwtPlotMarker())
{
    m_minimum->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    m_minimum->setStyle(QwtPlotCurve::NoCurve);
    m_minimum->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::white), QPen(color, 0), QSize(8, 8)));
    // Z 10 places the minimum above the grey curves at z 1.
    m_minimum->setZ(10);
    m_minimum->attach(plot);
    m_measured->setLineStyle(QwtPlotMarker::Cross);
    m_measured->setLinePen(color, 1, Qt::DotLine);
    // AutoScale lets the measured point take part in the axes' auto scaling.
    m_measured->setItemAttribute(QwtPlotItem::AutoScale, true);
    m_measured->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color, 0), QSize(12, 12)));
    m_measured->attach(plot);
    // Every item starts hidden until showMarkers is called.
    clear();
}

UncertaintyDecorations::~UncertaintyDecorations()
{
    // clear deletes the row dots and grey curves; the four fixed items are deleted here.
    clear();
    delete m_minimum;
    delete m_lowerLimit;
    delete m_upperLimit;
    delete m_measured;
}

void UncertaintyDecorations::clear()
{
    // The measured marker also goes back to (0, 0), as when setMeasuredPoint receives a non-finite
    // point.
    m_measured->setValue(0, 0);
    for (QwtPlotItem* item : std::initializer_list<QwtPlotItem*>{m_lowerLimit, m_upperLimit, m_measured, m_minimum})
        item->setVisible(false);
    for (auto* marker : m_rowMarkers)
        delete marker;
    m_rowMarkers.clear();
    for (auto* curve : m_backgroundCurves)
        delete curve;
    m_backgroundCurves.clear();
}

void UncertaintyDecorations::showMarkers()
{
    for (QwtPlotItem* item : std::initializer_list<QwtPlotItem*>{m_lowerLimit, m_upperLimit, m_measured, m_minimum})
        item->setVisible(true);
}

void UncertaintyDecorations::setMeasuredPoint(QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
        m_measured->setVisible(false);
        m_measured->setValue(0, 0);
        return;
    }
    m_measured->setVisible(true);
    m_measured->setValue(point);
}

void UncertaintyDecorations::setMinimumPoint(QPointF point)
{
    // A single-sample curve in NoCurve style draws only the ring symbol.
    m_minimum->setSamples(QVector<QPointF>{point});
}

void UncertaintyDecorations::hideMinimum()
{
    m_minimum->setSamples(QVector<QPointF>());
    m_minimum->setVisible(false);
}

void UncertaintyDecorations::setLimits(double lower, double upper)
{
    m_lowerLimit->setXValue(lower);
    m_upperLimit->setXValue(upper);
}

void UncertaintyDecorations::addMeasuredPoint(QPointF point, const QColor& color)
{
    auto* marker = new QwtPlotMarker();
    marker->setLineStyle(QwtPlotMarker::NoLine);
    // Each call adds a new auto-scaled dot, which is kept until the next clear.
    marker->setItemAttribute(QwtPlotItem::AutoScale, true);
    marker->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color), QSize(6, 6)));
    marker->setValue(point);
    marker->attach(m_plot);
    m_rowMarkers.push_back(marker);
}

void UncertaintyDecorations::addBackgroundCurve(const QVector<QPointF>& points)
{
    auto* curve = new QwtPlotCurve();
    curve->setStyle(QwtPlotCurve::Lines);
    curve->setPen(QColor(235, 235, 235, 255), 2, Qt::SolidLine);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    // Z 1 keeps the grey curves beneath every other item.
    curve->setZ(1);
    curve->setSamples(thinnedOut(points));
    curve->attach(m_plot);
    m_backgroundCurves.push_back(curve);
}

double UncertaintyDecorations::maximumMarkerValue() const
{
    // The floor of 20 keeps a set of low dots from squeezing the y axis.
    double largest = 20;
    for (const auto* marker : m_rowMarkers) {
        const double y = marker->yValue();
        if (std::isfinite(y))
            largest = std::max(largest, y);
    }
    return largest;
}

} // namespace Korvan::Gui::Visualization::Dotplots

#pragma once

#include <QColor>
#include <QPointF>
#include <QVector>

#include <vector>

class QwtPlot;
class QwtPlotCurve;
class QwtPlotMarker;

namespace Korvan::Gui::Visualization::Dotplots {

// What the uncertainty plot draws around its curve, in one population's colour: the minimum
// point, the two limits of the dynamic range, the measured point with its cross, one dot per row
// when several rows are selected, and the grey curves of every chamber and pooling. Owns its
// items, all attached to the plot.
class UncertaintyDecorations
{
public:
    UncertaintyDecorations(const QColor& color, QwtPlot* plot);
    ~UncertaintyDecorations();
    UncertaintyDecorations(const UncertaintyDecorations&) = delete;
    UncertaintyDecorations& operator=(const UncertaintyDecorations&) = delete;

    // Hides the markers and deletes the row dots and grey curves.
    void clear();
    void showMarkers();
    // A point with a non-finite coordinate hides the cross.
    void setMeasuredPoint(QPointF point);
    void setMinimumPoint(QPointF point);
    void hideMinimum();
    void setLimits(double lower, double upper);
    void addMeasuredPoint(QPointF point, const QColor& color);
    void addBackgroundCurve(const QVector<QPointF>& points);
    // The largest finite y among the row dots, and at least 20.
    double maximumMarkerValue() const;

    const QwtPlotMarker& measuredMarker() const { return *m_measured; }
    const QwtPlotCurve& minimumCurve() const { return *m_minimum; }
    const QwtPlotMarker& lowerLimit() const { return *m_lowerLimit; }
    const QwtPlotMarker& upperLimit() const { return *m_upperLimit; }
    const std::vector<QwtPlotMarker*>& rowMarkers() const { return m_rowMarkers; }
    const std::vector<QwtPlotCurve*>& backgroundCurves() const { return m_backgroundCurves; }

private:
    QwtPlot* m_plot;
    QwtPlotCurve* m_minimum;
    QwtPlotMarker* m_lowerLimit;
    QwtPlotMarker* m_upperLimit;
    QwtPlotMarker* m_measured;
    std::vector<QwtPlotMarker*> m_rowMarkers;
    std::vector<QwtPlotCurve*> m_backgroundCurves;
};

} // namespace Korvan::Gui::Visualization::Dotplots

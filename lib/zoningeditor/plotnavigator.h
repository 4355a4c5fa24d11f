#pragma once

#include "zoningeditor/plotbounds.h"

#include <QObject>
#include <QPoint>

#include <optional>

class QwtPlot;
class QwtPlotPanner;
class QwtInterval;

namespace Korvan::ZoningEditor {

// Panning with the left button and zooming with the wheel on a plot's bottom and left axes, with
// default bounds that a double click or a reset restores, and optional fixed minima that panning
// never goes below.
class PlotNavigator : public QObject {
    Q_OBJECT
public:
    // Contract: the plot is not null. The navigator has no parent; the plot's owner deletes it.
    PlotNavigator(QwtPlot* plot, double initialXMin, double initialYMin);
    ~PlotNavigator() override;

    PlotBounds currentBounds() const;
    void computeDefaultBounds();
    void resetView();
    void resetHorizontalView();
    void refreshDefaultHorizontalBounds();
    void fixXMinimum();
    void setYMinimum(double y);
    void setDefaultHorizontalInterval(const QwtInterval& interval);
    void setDefaultVerticalInterval(const QwtInterval& interval);
    void setBounds(const PlotBounds& bounds);
    void setHorizontalBounds(const PlotBounds& bounds);
    void setVerticalBounds(const PlotBounds& bounds);
    void setPanningEnabled(bool enabled);
    bool isWithinDefaultBounds();
    std::optional<PlotBounds> defaultBounds() const { return m_defaultBounds; }
    // The bounds last applied or announced.
    PlotBounds announcedBounds() const { return m_bounds; }

public slots:
    // The position is in the plot widget's coordinates.
    void onDoubleClick(QPoint position);

signals:
    void axisCliked();
    void xAxisDivHasChanged();
    void verticalBoundsChanged(double lower, double upper);
    void horizontalBoundsChanged(double lower, double upper);

private slots:
    void onPanned(int dx, int dy);

private:
    void ensureDefaultBounds();
    void applyDefaults();

    QwtPlot* m_plot;
    QwtPlotPanner* m_panner;
    bool m_xMinimumFixed = false;
    bool m_yMinimumFixed = false;
    double m_yMinimum = 0.0;
    std::optional<PlotBounds> m_defaultBounds;
    PlotBounds m_bounds;
};

} // namespace Korvan::ZoningEditor

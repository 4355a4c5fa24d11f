#pragma once

#include <qwt_plot.h>

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <map>

class QwtLegend;
class QwtPlotHistogram;
class QwtPlotMarker;

namespace Korvan::Gui::Visualization::Dotplots {

// Droplet counts by the start of their intensity bin.
using DataCollection = std::map<double, std::size_t>;

// A plot of histogram bars and vertical lines under a grid of faint horizontal lines, optionally
// with a legend whose entries show and hide the items.
class HistogramWidget : public QwtPlot
{
    Q_OBJECT

public:
    HistogramWidget(const QString& bottomTitle, bool withLegend, QWidget* parent);
    ~HistogramWidget() override;

    const QList<QwtPlotHistogram*>& histograms() const { return m_histograms; }
    const QList<QwtPlotMarker*>& verticalLines() const { return m_verticalLines; }

public slots:
    // Empty bins are drawn 0.1 high on a baseline of 0.1, so that they show nothing, also on a
    // logarithmic axis. Throws gsl::narrowing_error for a count a double cannot hold exactly.
    void addValues(QString legend, QColor color, Korvan::Gui::Visualization::Dotplots::DataCollection values,
                   double step_size);
    void addVerticalLine(std::size_t channel, float value, QColor color, QString label);
    void addVerticalLine(std::size_t channel, float value, QColor color);
    void clearHistograms();
    void clearVerticalThresholds();
    void setColor(QwtPlotHistogram* histogram, QColor color);
    void showItem(QVariant item_info, bool on);

private:
    QwtLegend* m_legend = nullptr;
    QList<QwtPlotHistogram*> m_histograms;
    QList<QwtPlotMarker*> m_verticalLines;
};

} // namespace Korvan::Gui::Visualization::Dotplots

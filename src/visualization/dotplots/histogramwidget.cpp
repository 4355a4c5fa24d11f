/*
 * Draws histogram bars and vertical marker lines on a Qwt plot and keeps each kind in its own
 * list, so bars and lines can be removed separately. Each added item is attached to the plot and,
 * when a legend exists, its entry is checked; toggling an entry shows or hides the item through
 * showItem. Automatic replot is off, so callers must call replot after adding or clearing items.
 */
#include "visualization/dotplots/histogramwidget.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_marker.h>

#include <gsl/narrow>

#include <QPen>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// The height of an empty bin and the baseline of every bar; vertical lines are anchored at the
// same y.
constexpr double emptyBinHeight = 0.1;

} // namespace

HistogramWidget::HistogramWidget(const QString& bottomTitle, bool withLegend, QWidget* parent) : QwtPlot(parent)
{
    setAxisTitle(QwtPlot::xBottom, bottomTitle);
    // Only major horizontal grid lines are drawn.
    auto* grid = new QwtPlotGrid;
    grid->enableX(false);
    grid->enableY(true);
    grid->enableXMin(false);
    grid->enableYMin(false);
    grid->setMajorPen(QColor(QStringLiteral("#E4E4E4")), 0, Qt::DotLine);
    grid->attach(this);
    if (withLegend) {
        m_legend = new QwtLegend;
        m_legend->setDefaultItemMode(QwtLegendData::Checkable);
        insertLegend(m_legend, QwtPlot::BottomLegend, -1);
        connect(m_legend, &QwtLegend::checked, this, &HistogramWidget::showItem);
    }
    setAutoReplot(false);
}

HistogramWidget::~HistogramWidget() = default;

void HistogramWidget::addValues(QString legend, QColor color, DataCollection values, double step_size)
{
    // An invalid colour is drawn as white.
    if (!color.isValid())
        color = Qt::white;
    QVector<QwtIntervalSample> samples;
    samples.reserve(gsl::narrow<int>(values.size()));
    for (const auto& [start, count] : values) {
        const double height = count == 0 ? emptyBinHeight : gsl::narrow<double>(count);
        // Each bin covers [start, start + step_size) so that a value on a shared edge belongs to
        // one bin only, e.g. start 819.1875 with step 819.1875 covers up to 1638.375, exclusive.
        samples.append(QwtIntervalSample(height, QwtInterval(start, start + step_size, QwtInterval::ExcludeMaximum)));
    }
    auto* histogram = new QwtPlotHistogram(legend);
    histogram->setStyle(QwtPlotHistogram::Columns);
    setColor(histogram, color);
    histogram->setSamples(samples);
    histogram->setBaseline(emptyBinHeight);
    histogram->attach(this);
    m_histograms.append(histogram);
    if (m_legend)
        if (auto* label = qobject_cast<QwtLegendLabel*>(m_legend->legendWidget(itemToInfo(histogram))))
            label->setChecked(true);
}

void HistogramWidget::addVerticalLine(std::size_t channel, float value, QColor color, QString label)
{
    static_cast<void>(channel);
    auto* line = label.isEmpty() ? new QwtPlotMarker : new QwtPlotMarker(label);
    line->setLineStyle(QwtPlotMarker::VLine);
    line->setLinePen(color, 0, Qt::SolidLine);
    // The marker's y is 0.1, the same as the bars' baseline.
    line->setValue(static_cast<double>(value), emptyBinHeight);
    line->setVisible(true);
    line->setItemAttribute(QwtPlotItem::Legend, true);
    line->attach(this);
    m_verticalLines.append(line);
    if (m_legend)
        if (auto* legendLabel = qobject_cast<QwtLegendLabel*>(m_legend->legendWidget(itemToInfo(line))))
            legendLabel->setChecked(true);
}

void HistogramWidget::addVerticalLine(std::size_t channel, float value, QColor color)
{
    addVerticalLine(channel, value, color, QString());
}

void HistogramWidget::clearHistograms()
{
    for (auto* histogram : m_histograms) {
        // The legend entry is scheduled for deletion, and the item is detached before it is
        // deleted so that the plot no longer lists it.
        if (m_legend)
            if (auto* widget = m_legend->legendWidget(itemToInfo(histogram)))
                widget->deleteLater();
        histogram->detach();
        delete histogram;
    }
    m_histograms.clear();
}

void HistogramWidget::clearVerticalThresholds()
{
    for (auto* line : m_verticalLines) {
        line->detach();
        delete line;
    }
    m_verticalLines.clear();
}

void HistogramWidget::setColor(QwtPlotHistogram* histogram, QColor color)
{
    histogram->setBrush(QBrush(color, Qt::SolidPattern));
    // A thin white outline separates adjacent columns.
    histogram->setPen(QPen(QBrush(Qt::white), 0.5, Qt::SolidLine));
}

void HistogramWidget::showItem(QVariant item_info, bool on)
{
    // Item info that yields no item is ignored.
    if (auto* item = infoToItem(item_info))
        item->setVisible(on);
}

} // namespace Korvan::Gui::Visualization::Dotplots

/*
 * Holds the heat map spectrogram and shows or hides it through its alpha. Each setPoints call
 * replaces its data with a new density grid at the current colour scale.
 */
#include "visualization/dotplots/heatmap.h"

#include "visualization/dotplots/heatmapcolormap.h"
#include "visualization/dotplots/heatmapdata.h"

#include <qwt_plot_spectrogram.h>

#include <gsl/assert>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

constexpr int shownAlpha = 150;

} // namespace

Heatmap::Heatmap()
    : QwtPlot()
    , m_spectrogram(new QwtPlotSpectrogram(QString()))
{
    // In Qwt, zero means the system's ideal thread count.
    m_spectrogram->setRenderThreadCount(0);
    m_spectrogram->setCachePolicy(QwtPlotRasterItem::PaintCache);
    m_spectrogram->setZ(1.0);
    // Starts transparent to match m_shown being false.
    m_spectrogram->setAlpha(0);
    m_spectrogram->setDisplayMode(QwtPlotSpectrogram::ImageMode, true);
    m_spectrogram->setColorMap(new HeatmapColorMap());
}

Heatmap::~Heatmap()
{
    // Detaches itself from the plot it was attached to.
    delete m_spectrogram;
}

void Heatmap::attach(QwtPlot* plot)
{
    m_spectrogram->attach(plot);
}

void Heatmap::setVisible(bool visible)
{
    m_shown = visible;
    m_spectrogram->setAlpha(visible ? shownAlpha : 0);
}

void Heatmap::setPoints(const std::vector<QPointF>& points)
{
    // The spectrogram takes ownership of the data and deletes the previous one.
    m_spectrogram->setData(new HeatmapData(points, m_colorScale));
}

QwtInterval Heatmap::densityInterval() const
{
    Expects(m_spectrogram->data() != nullptr);
    return m_spectrogram->data()->interval(Qt::ZAxis);
}

} // namespace Korvan::Gui::Visualization::Dotplots

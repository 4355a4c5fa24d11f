#pragma once

#include <qwt_interval.h>
#include <qwt_plot.h>

#include <QPointF>

#include <cstddef>
#include <vector>

class QwtPlotSpectrogram;

namespace Korvan::Gui::Visualization::Dotplots {

// The density heat map of a two-channel plot: a spectrogram that the plot attaches to itself and
// feeds with its points at every redraw while the map is shown. This holder is never put on
// screen; "visible" only makes the spectrogram opaque (alpha 150) or invisible (alpha 0).
class Heatmap : public QwtPlot
{
    Q_OBJECT

public:
    Heatmap();
    ~Heatmap() override;

    // The plot must outlive this holder (the 2D plot owns it): the spectrogram is deleted here.
    void attach(QwtPlot* plot);
    void setVisible(bool visible) override;
    bool isShown() const { return m_shown; }
    std::size_t colorScale() const { return m_colorScale; }
    // Takes effect at the next setPoints.
    void setColorScale(std::size_t scale) { m_colorScale = scale; }
    // Throws gsl::narrowing_error when more than 2^24 points share one cell.
    void setPoints(const std::vector<QPointF>& points);
    // Call only after setPoints.
    QwtInterval densityInterval() const;
    QwtPlotSpectrogram* spectrogram() const { return m_spectrogram; }

private:
    bool m_shown = false;
    std::size_t m_colorScale = 1;
    QwtPlotSpectrogram* m_spectrogram;
};

} // namespace Korvan::Gui::Visualization::Dotplots

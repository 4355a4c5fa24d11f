#pragma once

#include <qwt_plot_curve.h>

namespace Korvan::Gui::Visualization::Dotplots {

// A curve of dots that leaves out the dots that could no longer change the picture. Qwt already
// drops a dot whose pixel it has painted, but only within runs of 500 points: over a curve of
// millions of droplets most of the paint time went to painting the same pixels again and again.
// On a pixel device (the screen, images, also scaled as the plot renderer scales them for files)
// this curve maps the whole curve at once, in device pixels, and skips a dot when every pixel it
// would touch is already covered by the curve's earlier dots to within half a colour step; the
// picture is the one painting every dot at its rounded pixel gives. Vector documents and rotated
// painters get every dot.
class DotCurve : public QwtPlotCurve
{
public:
    using QwtPlotCurve::QwtPlotCurve;

protected:
    void drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect, int from, int to) const override;
};

} // namespace Korvan::Gui::Visualization::Dotplots

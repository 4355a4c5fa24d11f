#pragma once

#include <qwt_plot_item.h>

#include <QImage>
#include <QRectF>

#include <functional>
#include <tuple>
#include <vector>

class QwtPlotCurve;

namespace Korvan::Gui::Visualization::Dotplots {

class AbstractDotplot;

// Paints a set of dot curves (hidden from the plot's own pass) from an image of them that is only
// rendered again when the curves, the scales or the canvas change. Dragging a threshold line or a
// polygon replots the canvas at every pointer move; with millions of dots, drawing them each time
// would freeze the window, whereas the image is copied in a few milliseconds. Outside the canvas
// (saved and copied images, vector documents) the curves are drawn as they are.
class DotLayer : public QwtPlotItem
{
public:
    using Curves = std::function<std::vector<QwtPlotCurve*>()>;
    using OnCanvas = std::function<bool()>;

    // `curves` gives the curves in painting order; `onCanvas` whether the plot is painting its
    // canvas now.
    DotLayer(Curves curves, OnCanvas onCanvas);

    int rtti() const override { return QwtPlotItem::Rtti_PlotUserItem + 20; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect) const override;
    // The extent of the curves' points, for the plot's automatic scales (the curves are hidden).
    QRectF boundingRect() const override;
    // The next canvas paint renders the image again.
    void invalidate() { m_key.clear(); }
    // The image of these curves as the canvas shows them with these maps; for an image made away
    // from the window's thread, on curves of its own.
    static QImage render(const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect, qreal ratio);
    // An image of the present curves made elsewhere: the canvas paints it while the maps, the
    // canvas and the curves stay these.
    void adopt(QImage image, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect, qreal ratio);
    // While the image of the present curves is being made elsewhere, a canvas paint that finds no
    // image of them leaves the dots out rather than render them itself.
    void setAwaited(bool awaited) { m_awaited = awaited; }
    // How often the image was rendered (for the tests).
    int renderings() const { return m_renderings; }

private:
    static void drawCurves(QPainter* painter, const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap,
                           const QwtScaleMap& yMap, const QRectF& canvasRect);
    std::vector<double> keyOf(const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect, qreal ratio) const;

    Curves m_curves;
    OnCanvas m_onCanvas;
    mutable std::vector<double> m_key;
    mutable QImage m_image;
    mutable int m_renderings = 0;
    bool m_awaited = false;
};

// The two layers of a dot plot whose curves they paint (the plot hides them from its own pass):
// every class but the first at z 0, and the first (the highlighted droplets) over them at z 10.
struct DotLayers
{
    DotLayer* dots = nullptr;
    DotLayer* highlight = nullptr;
};
DotLayers attachDotLayers(AbstractDotplot& plot, const DotLayer::OnCanvas& onCanvas);

} // namespace Korvan::Gui::Visualization::Dotplots

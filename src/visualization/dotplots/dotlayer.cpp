/*
 * Paints dot curves from a cached image instead of drawing every point on each canvas paint. The
 * cache is keyed by the scale maps, the canvas rectangle, the device pixel ratio and the identity,
 * data, size and symbol of each curve. draw compares the present key with the stored one: on a
 * mismatch it renders again, unless an image is awaited from elsewhere, and then copies the image
 * onto the canvas. adopt installs an image made elsewhere under the key of the present curves.
 * Paints outside the canvas skip the cache and draw the curves directly. attachDotLayers builds
 * two layers over one plot: curves 1 and on at z 0, and curve 0 above them at z 10.
 */
#include "visualization/dotplots/dotlayer.h"

#include "visualization/dotplots/abstractdotplot.h"

#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

DotLayer::DotLayer(Curves curves, OnCanvas onCanvas)
    : QwtPlotItem(QwtText())
    , m_curves(std::move(curves))
    , m_onCanvas(std::move(onCanvas))
{
    // AutoScale lets this item's boundingRect feed the plot's automatic scales, standing in for
    // the hidden curves.
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, false);
}

QRectF DotLayer::boundingRect() const
{
    // Unites the rectangles of the non-empty curves. For example, [0,10]×[0,5] and [5,20]×[-2,3]
    // give left 0, right 20, top -2, bottom 5.
    bool any = false;
    double left = 0, right = 0, top = 0, bottom = 0;
    for (const auto* curve : m_curves()) {
        if (curve->dataSize() == 0)
            continue;
        const auto rect = curve->boundingRect();
        left = any ? std::min(left, rect.left()) : rect.left();
        right = any ? std::max(right, rect.right()) : rect.right();
        top = any ? std::min(top, rect.top()) : rect.top();
        bottom = any ? std::max(bottom, rect.bottom()) : rect.bottom();
        any = true;
    }
    // With no points at all, the item falls back to the base class's rectangle, so empty curves
    // don't pull the scales to zero.
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QwtPlotItem::boundingRect();
}

void DotLayer::drawCurves(QPainter* painter, const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap,
                          const QwtScaleMap& yMap, const QRectF& canvasRect)
{
    for (auto* curve : curves) {
        if (curve->dataSize() == 0)
            continue;
        // Save and restore keep one curve's antialiasing hint from leaking into the next curve or
        // into the caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, curve->testRenderHint(QwtPlotItem::RenderAntialiased));
        curve->draw(painter, xMap, yMap, canvasRect);
        painter->restore();
    }
}

std::vector<double> DotLayer::keyOf(const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap,
                                    const QwtScaleMap& yMap, const QRectF& canvasRect, qreal ratio) const
{
    // Doubles are compared exactly, so any change of a scale interval, paint interval, canvas
    // geometry or ratio makes a new key and forces a render.
    std::vector<double> key{xMap.s1(), xMap.s2(), xMap.p1(), xMap.p2(), yMap.s1(), yMap.s2(), yMap.p1(), yMap.p2(),
                            canvasRect.x(), canvasRect.y(), canvasRect.width(), canvasRect.height(), ratio};
    // A curve whose points or symbol were replaced is another object, of another address.
    for (const auto* curve : curves) {
        key.push_back(static_cast<double>(reinterpret_cast<std::uintptr_t>(curve)));
        key.push_back(static_cast<double>(reinterpret_cast<std::uintptr_t>(curve->data())));
        key.push_back(static_cast<double>(curve->dataSize()));
        key.push_back(static_cast<double>(reinterpret_cast<std::uintptr_t>(curve->symbol())));
    }
    return key;
}

QImage DotLayer::render(const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                        const QRectF& canvasRect, qreal ratio)
{
    // The size is in device pixels: a 400×300 canvas at ratio 2 gives 800×600. expandedTo keeps an
    // empty canvas from making a null image.
    const QSize size = (canvasRect.size() * ratio).toSize();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, drawImage at logical coordinates lays one image pixel on each device
    // pixel.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The curves paint in canvas coordinates, so the canvas's top-left corner is shifted onto the
    // image origin.
    painter.translate(-canvasRect.topLeft());
    drawCurves(&painter, curves, xMap, yMap, canvasRect);
    return image;
}

void DotLayer::adopt(QImage image, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect, qreal ratio)
{
    // The key is taken from the curves as they are now, so the adopted image shows only while
    // those curves, maps and canvas stay the same.
    m_key = keyOf(m_curves(), xMap, yMap, canvasRect, ratio);
    m_image = std::move(image);
}

void DotLayer::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect) const
{
    const auto curves = m_curves();
    if (!m_onCanvas()) {
        drawCurves(painter, curves, xMap, yMap, canvasRect);
        return;
    }
    // A painter without a device is treated as ratio 1.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    auto key = keyOf(curves, xMap, yMap, canvasRect, ratio);
    if (key != m_key) {
        // While awaited, the dots are left out and m_key stays stale, so the first paint after
        // adopt finds a matching key.
        if (m_awaited)
            return;
        m_image = render(curves, xMap, yMap, canvasRect, ratio);
        m_key = std::move(key);
        ++m_renderings;
    }
    painter->drawImage(canvasRect.topLeft(), m_image);
}

DotLayers attachDotLayers(AbstractDotplot& plot, const DotLayer::OnCanvas& onCanvas)
{
    DotLayers layers;
    // The lambdas keep a reference to the plot, so the plot must outlive both layers. Index 0 goes
    // to the highlight layer, so this one takes 1 and on.
    layers.dots = new DotLayer(
        [&plot] {
            std::vector<QwtPlotCurve*> curves;
            for (std::size_t k = 1; k < plot.curvesCreated(); ++k)
                curves.push_back(plot.curve(k));
            return curves;
        },
        onCanvas);
    layers.dots->setZ(0.0);
    layers.dots->attach(&plot);
    layers.highlight = new DotLayer(
        [&plot] {
            // Before any curve exists, the highlight layer gets no curves and paints nothing.
            return plot.curvesCreated() > 0 ? std::vector<QwtPlotCurve*>{plot.curve(0)} : std::vector<QwtPlotCurve*>{};
        },
        onCanvas);
    layers.highlight->setZ(10.0);
    layers.highlight->attach(&plot);
    return layers;
}

} // namespace Korvan::Gui::Visualization::Dotplots

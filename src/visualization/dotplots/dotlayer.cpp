#include "visualization/dotplots/dotlayer.h"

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
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, false);
}

QRectF DotLayer::boundingRect() const
{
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
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QwtPlotItem::boundingRect();
}

void DotLayer::drawCurves(QPainter* painter, const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap,
                          const QwtScaleMap& yMap, const QRectF& canvasRect)
{
    for (auto* curve : curves) {
        if (curve->dataSize() == 0)
            continue;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, curve->testRenderHint(QwtPlotItem::RenderAntialiased));
        curve->draw(painter, xMap, yMap, canvasRect);
        painter->restore();
    }
}

std::vector<double> DotLayer::keyOf(const std::vector<QwtPlotCurve*>& curves, const QwtScaleMap& xMap,
                                    const QwtScaleMap& yMap, const QRectF& canvasRect, qreal ratio) const
{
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

void DotLayer::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect) const
{
    const auto curves = m_curves();
    if (!m_onCanvas()) {
        drawCurves(painter, curves, xMap, yMap, canvasRect);
        return;
    }
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    auto key = keyOf(curves, xMap, yMap, canvasRect, ratio);
    if (key != m_key) {
        const QSize size = (canvasRect.size() * ratio).toSize();
        m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter imagePainter(&m_image);
        imagePainter.translate(-canvasRect.topLeft());
        drawCurves(&imagePainter, curves, xMap, yMap, canvasRect);
        m_key = std::move(key);
        ++m_renderings;
    }
    painter->drawImage(canvasRect.topLeft(), m_image);
}

} // namespace Korvan::Gui::Visualization::Dotplots

#include "visualization/dotplots/dotcurve.h"

#include "libutils/future.h"

#include <qwt_painter.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>
#include <qwt_symbol.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// Points handed to the symbol at a time, so that the buffer stays small.
constexpr int chunkSize = 4096;
// What a pixel may still change by and count as covered: half a step of 255.
constexpr float covered = 0.5F / 255.0F;

// A pixel the dot paints, relative to the dot's pixel: its premultiplied colour there and the
// share of what lies under it that it covers.
struct Touch
{
    int dx;
    int dy;
    QRgb color;
    float opacity;
};

// The pixels one dot paints, found by painting it alone the way it is painted on the canvas.
std::vector<Touch> footprintOf(const QwtSymbol& symbol, QPainter::RenderHints hints)
{
    const QRect bounds = symbol.boundingRect();
    const int margin = 2 + std::max(bounds.width(), bounds.height());
    QImage image(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(hints);
        symbol.drawSymbol(&painter, QPointF(margin, margin));
    }
    std::vector<Touch> touches;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (const int alpha = qAlpha(line[x]); alpha > 0)
                touches.push_back({x - margin, y - margin, line[x], static_cast<float>(alpha) / 255.0F});
        }
    }
    return touches;
}

// c * a / 255 for bytes, rounded as the raster painter rounds it.
inline unsigned scaled(unsigned c, unsigned a)
{
    const unsigned t = c * a;
    return (t + (t >> 8U) + 128U) >> 8U;
}

// The premultiplied colour `over` laid over `under`.
inline QRgb laidOver(QRgb over, QRgb under)
{
    const unsigned rest = 255U - static_cast<unsigned>(qAlpha(over));
    return qRgba(qRed(over) + static_cast<int>(scaled(qRed(under), rest)),
                 qGreen(over) + static_cast<int>(scaled(qGreen(under), rest)),
                 qBlue(over) + static_cast<int>(scaled(qBlue(under), rest)),
                 qAlpha(over) + static_cast<int>(scaled(qAlpha(under), rest)));
}

// Dots mapped to pixels by one task; large enough that starting the task costs little beside it.
constexpr int mappingChunk = 1 << 16;
// Stands for a dot off the canvas.
constexpr std::int32_t offCanvas = -1;

// What a paint needs per canvas pixel, kept by each painting thread from one paint to the next: a
// canvas's worth of fresh memory for every curve of every plot cost more in page faults than the
// painting itself.
struct Scratch
{
    std::vector<float> showing;
    std::vector<std::uint8_t> settled;
    std::vector<std::int32_t> pixels;

    // Memory for a canvas or a curve far beyond a window's is not kept for the next paint.
    void trim()
    {
        constexpr std::size_t kept = std::size_t{1} << 22U;
        if (showing.capacity() > kept) {
            showing = {};
            settled = {};
        }
        if (pixels.capacity() > kept)
            pixels = {};
    }
};

Scratch& scratch()
{
    thread_local Scratch buffers;
    return buffers;
}

// The pixel of every dot from `from` to `to`, row by row from the canvas's top left corner, or
// offCanvas. Rounded and kept to the canvas as Qwt does with the dots it paints on pixels. Array
// data (what the plots hand their curves) is mapped by several tasks at once; other series data,
// whose sample() need not be safe to call from several threads, by this thread.
void mapToPixels(const QwtSeriesData<QPointF>& series, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                 const QRect& area, int from, int to, std::vector<std::int32_t>& pixels)
{
    const auto count = static_cast<std::size_t>(to - from + 1);
    pixels.resize(count);
    const auto mapRange = [&](auto sampleAt, int first, int last) {
        for (int i = first; i <= last; ++i) {
            const QPointF sample = sampleAt(i);
            const int x = qRound(xMap.transform(sample.x())) - area.left();
            const int y = qRound(yMap.transform(sample.y())) - area.top();
            pixels[static_cast<std::size_t>(i - from)] = x < 0 || x >= area.width() || y < 0 || y >= area.height()
                ? offCanvas
                : y * area.width() + x;
        }
    };
    const auto* array = dynamic_cast<const QwtArraySeriesData<QPointF>*>(&series);
    if (array == nullptr || count <= static_cast<std::size_t>(mappingChunk)) {
        mapRange([&series](int i) { return series.sample(static_cast<std::size_t>(i)); }, from, to);
        return;
    }
    const QPointF* samples = array->samples().constData();
    const auto sampleAt = [samples](int i) { return samples[i]; };
    namespace Futures = LibUtils::Futures;
    std::vector<Futures::Future<void>> tasks;
    for (int first = from; first <= to; first += mappingChunk) {
        const int last = std::min(to, first + mappingChunk - 1);
        tasks.push_back(Futures::async([&mapRange, &sampleAt, first, last] { mapRange(sampleAt, first, last); }));
    }
    // Every task reads this frame: all of them end before it does, also when one throws.
    for (const auto& task : tasks)
        task.wait();
    for (const auto& task : tasks)
        task.get();
}

} // namespace

void DotCurve::drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                           const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const
{
    // Without rounding to pixels (vector documents, scaled painters) every dot counts.
    // Pixels are numbered by ints: a canvas with more than that many falls back too.
    const QRect canvas = canvasRect.toAlignedRect();
    if (!QwtPainter::roundingAlignment(painter) || !canvasRect.isValid() ||
        !testPaintAttribute(QwtPlotCurve::FilterPoints) ||
        static_cast<std::int64_t>(canvas.width()) * canvas.height() > std::numeric_limits<std::int32_t>::max()) {
        QwtPlotCurve::drawSymbols(painter, symbol, xMap, yMap, canvasRect, from, to);
        return;
    }
    const auto footprint = footprintOf(symbol, painter->renderHints());
    const QRect& area = canvas;
    const int width = area.width();
    const int height = area.height();
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    auto& buffers = scratch();
    // Per pixel, the share of what lies under the curve that still shows through its dots, and
    // whether a dot there would change nothing any more.
    auto& showing = buffers.showing;
    auto& settled = buffers.settled;
    showing.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.0F);
    settled.assign(showing.size(), 0);
    // The dots are laid on a layer of their own, which is then laid on the canvas once: the same
    // picture as laying each dot on the canvas, at a fraction of the cost per dot. On a device
    // with more pixels than the canvas has points, the symbol paints the dots itself.
    const bool onLayer = painter->device() == nullptr || painter->device()->devicePixelRatioF() == 1.0;
    QImage layer;
    if (onLayer) {
        layer = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
    }
    auto* pixels = onLayer ? reinterpret_cast<QRgb*>(layer.bits()) : nullptr;
    // Mapping is the costly part and the same for every dot; what a dot paints depends on the dots
    // before it, so the dots are laid in order afterwards.
    auto& dotPixels = buffers.pixels;
    mapToPixels(*data(), xMap, yMap, area, from, to, dotPixels);
    QPolygonF points;
    if (!onLayer)
        points.reserve(chunkSize);
    for (const std::int32_t pixel : dotPixels) {
        if (pixel == offCanvas || settled[static_cast<std::size_t>(pixel)] != 0)
            continue;
        const int x = pixel % width;
        const int y = pixel / width;
        if (showing[at(x, y)] < covered) {
            bool changes = false;
            for (const auto& touch : footprint) {
                const int u = x + touch.dx;
                const int v = y + touch.dy;
                // Pixels off the canvas are never seen.
                if (u >= 0 && u < width && v >= 0 && v < height && showing[at(u, v)] >= covered) {
                    changes = true;
                    break;
                }
            }
            if (!changes) {
                settled[at(x, y)] = 1;
                continue;
            }
        }
        for (const auto& touch : footprint) {
            const int u = x + touch.dx;
            const int v = y + touch.dy;
            if (u < 0 || u >= width || v < 0 || v >= height)
                continue;
            showing[at(u, v)] *= 1.0F - touch.opacity;
            if (pixels != nullptr)
                pixels[at(u, v)] = laidOver(touch.color, pixels[at(u, v)]);
        }
        if (pixels == nullptr) {
            points.append(QPointF(x + area.left(), y + area.top()));
            if (points.size() == chunkSize) {
                symbol.drawSymbols(painter, points);
                points.resize(0);
            }
        }
    }
    buffers.trim();
    if (onLayer)
        painter->drawImage(QPointF(area.topLeft()), layer);
    else if (!points.isEmpty())
        symbol.drawSymbols(painter, points);
}

} // namespace Korvan::Gui::Visualization::Dotplots


#include "visualization/dotplots/dotcurve.h"

#include "libutils/future.h"

#include <qwt_painter.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>
#include <qwt_symbol.h>

#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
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

// From the curve's canvas to the device's pixels: a scale and a shift per axis. The screen's is
// the identity; a plot rendered into an image for a file is scaled to the image's resolution.
struct DeviceMap
{
    double sx = 1.0;
    double dx = 0.0;
    double sy = 1.0;
    double dy = 0.0;
};

// The pixels one dot paints, found by painting it alone the way it is painted on the device.
std::vector<Touch> footprintOf(const QwtSymbol& symbol, QPainter::RenderHints hints, const DeviceMap& device)
{
    const QRect bounds = symbol.boundingRect();
    const int margin = 2 + static_cast<int>(std::ceil(std::max(bounds.width() * std::abs(device.sx),
                                                               bounds.height() * std::abs(device.sy))));
    QImage image(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(hints);
        painter.translate(margin, margin);
        painter.scale(device.sx, device.sy);
        symbol.drawSymbol(&painter, QPointF(0, 0));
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

namespace Futures = LibUtils::Futures;

// The canvas cut into columns laid by a task each. A dot belongs to every column its footprint
// reaches; each column's task lays the dots in the curve's order but paints only its own pixels,
// so the tasks never write the same pixel and the picture is the one laying the dots in one pass
// gives, except that a dot may be left out in one column and not in another: it would have
// changed that column by less than half a colour step.
struct Columns
{
    int count = 1;
    int width = 1; // of each but the last

    int of(int x) const { return x / width; }
    int begin(int column) const { return column * width; }
};

// What a paint needs, kept by each painting thread from one paint to the next: fresh memory for
// every curve of every plot cost more in page faults than the painting itself.
struct Scratch
{
    // Per pixel, the share of what lies under the curve that still shows through its dots, and
    // whether a dot there would change nothing any more.
    std::vector<float> showing;
    std::vector<std::uint8_t> settled;
    // The pixels (row by row from the canvas's top left corner) of the dots each mapping task
    // found in each column: lists[task * columns + column].
    std::vector<std::vector<std::int32_t>> lists;

    // Memory for a canvas or a curve far beyond a window's is not kept for the next paint.
    void trim()
    {
        constexpr std::size_t kept = std::size_t{1} << 22U;
        if (showing.capacity() > kept) {
            showing = {};
            settled = {};
        }
        std::size_t listed = 0;
        for (const auto& list : lists)
            listed += list.capacity();
        if (listed > kept)
            lists = {};
    }
};

Scratch& scratch()
{
    thread_local Scratch buffers;
    return buffers;
}

// Maps the dots from `from` to `to` to pixels, rounded and kept to the canvas as Qwt does with the
// dots it paints on pixels, and lists each in the columns its footprint reaches. Array data (what
// the plots hand their curves) is mapped by several tasks at once; other series data, whose
// sample() need not be safe to call from several threads, by this thread. Returns the number of
// mapping tasks.
std::size_t mapToColumns(const QwtSeriesData<QPointF>& series, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const DeviceMap& device, const QRect& area, int from, int to, const Columns& columns,
                         int reachLeft, int reachRight, std::vector<std::vector<std::int32_t>>& lists)
{
    const auto* array = dynamic_cast<const QwtArraySeriesData<QPointF>*>(&series);
    const int count = to - from + 1;
    const std::size_t tasks = array == nullptr ? 1 : static_cast<std::size_t>((count + mappingChunk - 1) / mappingChunk);
    const auto columnCount = static_cast<std::size_t>(columns.count);
    if (lists.size() < tasks * columnCount)
        lists.resize(tasks * columnCount);
    for (auto& list : lists)
        list.clear();
    const int width = area.width();
    const int height = area.height();
    const auto mapRange = [&](std::size_t task, auto sampleAt, int first, int last) {
        auto* own = &lists[task * columnCount];
        for (int i = first; i <= last; ++i) {
            const QPointF sample = sampleAt(i);
            const int x = qRound(device.sx * xMap.transform(sample.x()) + device.dx) - area.left();
            const int y = qRound(device.sy * yMap.transform(sample.y()) + device.dy) - area.top();
            if (x < 0 || x >= width || y < 0 || y >= height)
                continue;
            const int pixel = y * width + x;
            const int last = columns.of(std::min(width - 1, x + reachRight));
            for (int column = columns.of(std::max(0, x - reachLeft)); column <= last; ++column)
                own[column].push_back(pixel);
        }
    };
    if (array == nullptr) {
        mapRange(0, [&series](int i) { return series.sample(static_cast<std::size_t>(i)); }, from, to);
        return 1;
    }
    const QPointF* samples = array->samples().constData();
    Futures::forEach(tasks, [&](std::size_t task) {
        const int first = from + static_cast<int>(task) * mappingChunk;
        mapRange(task, [samples](int i) { return samples[i]; }, first, std::min(to, first + mappingChunk - 1));
    });
    return tasks;
}

} // namespace

void DotCurve::drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                           const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const
{
    // The dots are laid on a layer of their own, in device pixels, which is then laid on the canvas
    // once: the same picture as laying each dot on the canvas, at a fraction of the cost per dot.
    // A plot rendered into an image for a file is scaled to the image: its layer is too, so that
    // the file gets what the screen gets rather than hours of painting ellipses.
    const QTransform& world = painter->transform();
    const bool raster = painter->paintEngine() != nullptr && painter->paintEngine()->type() == QPaintEngine::Raster;
    const bool pixelDevice = painter->device() == nullptr || painter->device()->devicePixelRatioF() == 1.0;
    const bool aligned = QwtPainter::roundingAlignment(painter);
    const bool scaled = !aligned && raster && pixelDevice && world.type() <= QTransform::TxScale &&
        world.m11() > 0.0 && world.m22() > 0.0;
    const DeviceMap device = scaled ? DeviceMap{world.m11(), world.dx(), world.m22(), world.dy()} : DeviceMap{};
    const QRect area = scaled ? world.mapRect(canvasRect).toAlignedRect() : canvasRect.toAlignedRect();
    // Vector documents, rotated or sheared painters get every dot. Pixels are numbered by ints: a
    // canvas with more than that many falls back too.
    if ((!aligned && !scaled) || !canvasRect.isValid() || !testPaintAttribute(QwtPlotCurve::FilterPoints) ||
        static_cast<std::int64_t>(area.width()) * area.height() > std::numeric_limits<std::int32_t>::max()) {
        QwtPlotCurve::drawSymbols(painter, symbol, xMap, yMap, canvasRect, from, to);
        return;
    }
    const auto footprint = footprintOf(symbol, painter->renderHints(), device);
    const int width = area.width();
    const int height = area.height();
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    auto& buffers = scratch();
    auto& showing = buffers.showing;
    auto& settled = buffers.settled;
    showing.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.0F);
    settled.assign(showing.size(), 0);
    // On a device with more pixels than the canvas has points, the symbol paints the dots itself,
    // in order, so the canvas is one column then.
    const bool onLayer = pixelDevice;
    QImage layer;
    if (onLayer) {
        layer = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
    }
    auto* pixels = onLayer ? reinterpret_cast<QRgb*>(layer.bits()) : nullptr;
    int reachLeft = 0;
    int reachRight = 0;
    for (const auto& touch : footprint) {
        reachLeft = std::max(reachLeft, -touch.dx);
        reachRight = std::max(reachRight, touch.dx);
    }
    Columns columns;
    if (onLayer && to - from + 1 > mappingChunk) {
        // Columns much wider than a dot, so that few dots are laid twice.
        const int widest = std::max(1, width / (8 * (reachLeft + reachRight + 1)));
        columns.count = std::clamp(static_cast<int>(2 * Futures::threadPoolSize()), 1, widest);
    }
    columns.width = (width + columns.count - 1) / columns.count;
    columns.count = (width + columns.width - 1) / columns.width;
    const auto tasks =
        mapToColumns(*data(), xMap, yMap, device, area, from, to, columns, reachLeft, reachRight, buffers.lists);

    QPolygonF points;
    if (!onLayer)
        points.reserve(chunkSize);
    const auto lay = [&](std::size_t column) {
        const int left = columns.begin(static_cast<int>(column));
        const int right = std::min(width, left + columns.width);
        const auto inside = [&](int u, int v) { return u >= left && u < right && v >= 0 && v < height; };
        for (std::size_t task = 0; task < tasks; ++task) {
            for (const std::int32_t pixel : buffers.lists[task * static_cast<std::size_t>(columns.count) + column]) {
                const int x = pixel % width;
                const int y = pixel / width;
                // A dot's own pixel is marked settled by the column holding it only.
                const bool own = x >= left && x < right;
                if (own && settled[static_cast<std::size_t>(pixel)] != 0)
                    continue;
                bool changes = false;
                for (const auto& touch : footprint) {
                    const int u = x + touch.dx;
                    const int v = y + touch.dy;
                    // Pixels off the canvas are never seen; those of other columns are theirs.
                    if (inside(u, v) && showing[at(u, v)] >= covered) {
                        changes = true;
                        break;
                    }
                }
                if (!changes) {
                    if (own)
                        settled[static_cast<std::size_t>(pixel)] = 1;
                    continue;
                }
                for (const auto& touch : footprint) {
                    const int u = x + touch.dx;
                    const int v = y + touch.dy;
                    if (!inside(u, v))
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
        }
    };
    Futures::forEach(static_cast<std::size_t>(columns.count), lay);
    buffers.trim();
    if (onLayer) {
        painter->save();
        // A scaled layer is in device pixels already.
        if (scaled)
            painter->resetTransform();
        painter->drawImage(QPointF(area.topLeft()), layer);
        painter->restore();
    } else if (!points.isEmpty()) {
        symbol.drawSymbols(painter, points);
    }
}

} // namespace Korvan::Gui::Visualization::Dotplots


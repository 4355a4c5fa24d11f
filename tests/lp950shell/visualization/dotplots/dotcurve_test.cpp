#include "visualization/dotplots/dotcurve.h"

#include "guisupport/widgetapplication.h"

#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

constexpr int side = 120;

QwtScaleMap mapOnto(double from, double to)
{
    QwtScaleMap map;
    map.setScaleInterval(0.0, 100.0);
    map.setPaintInterval(from, to);
    return map;
}

// The points painted as the dot plots paint them (antialiased dots of two pixels, the outline a
// little more opaque than the fill) on a white canvas of side x side pixels over 0 to 100.
// With a scale, the painter is scaled as the plot renderer scales it for an image file, onto an
// image scale times larger.
QImage painted(QwtPlotCurve& curve, const QVector<QPointF>& points, int alpha, int scale = 1)
{
    curve.setStyle(QwtPlotCurve::NoCurve);
    curve.setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(QColor(200, 40, 40, alpha)),
                                  QPen(QColor(200, 40, 40, alpha + (255 - alpha) / 2), 1), QSize(2, 2)));
    curve.setSamples(points);
    QImage image(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    curve.draw(&painter, mapOnto(0, side - 1), mapOnto(side - 1, 0), QRectF(0, 0, side, side));
    return image;
}

int largestDifference(const QImage& left, const QImage& right)
{
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb a = left.pixel(x, y);
            const QRgb b = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return largest;
}

QVector<QPointF> randomPoints(int count, double from, double to)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> value(from, to);
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(value(generator), value(generator)));
    return points;
}

struct Cloud
{
    const char* name;
    QVector<QPointF> points;
    int alpha;
};

// Each dot is blended in whole steps of 1/255, so the two ways may end a few steps apart (Qwt's own
// filtering leaves pixels of these clouds up to 50 steps off).
void expectEveryDotsPicture(const Cloud& cloud, int scale)
{
    QwtPlotCurve everyDot;
    everyDot.setPaintAttribute(QwtPlotCurve::FilterPoints, false);
    DotCurve curve;
    const QImage laid = painted(curve, cloud.points, cloud.alpha, scale);
    EXPECT_LE(largestDifference(laid, painted(everyDot, cloud.points, cloud.alpha, scale)), 8) << cloud.name;
    if (scale != 1) {
        // The dots are laid at the image's scale, not at the canvas's and stretched.
        EXPECT_GT(largestDifference(laid, painted(everyDot, cloud.points, cloud.alpha).scaled(laid.size())), 8)
            << cloud.name;
    }
}

TEST(DotCurveTest, PaintsWhatPaintingEveryDotPaints)
{
    TestSupport::ensureWidgetApplication();
    // A sparse cloud and a dense one (about 10 dots a pixel), also with transparent dots, whose
    // stacking shows.
    const Cloud clouds[] = {
        {"sparse opaque", randomPoints(300, 2, 98), 255},
        {"dense opaque", randomPoints(60000, 30, 98), 255},
        {"dense as the plots draw", randomPoints(60000, 30, 98), 250},
        {"sparse transparent", randomPoints(300, 2, 98), 60},
        {"dense transparent", randomPoints(60000, 30, 98), 60},
        // More dots than one mapping task takes, partly beyond the canvas: the tasks' pixels must
        // be laid in the curve's order and the dots off the canvas left out.
        {"mapped in parts", randomPoints(200000, -20, 120), 60},
    };
    for (const auto& cloud : clouds)
        expectEveryDotsPicture(cloud, 1);
}

// Points that land on whole device pixels at twice the canvas's scale, where painting every dot and
// laying dots at their rounded pixels agree.
QVector<QPointF> pointsOnHalfPixels(int count, int seed)
{
    std::mt19937 generator(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> half(10, 2 * (side - 1) - 10);
    const auto value = [&] { return half(generator) * 50.0 / (side - 1); };
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(value(), value()));
    return points;
}

TEST(DotCurveTest, AnImageRenderedLargerGetsWhatPaintingEveryDotGives)
{
    TestSupport::ensureWidgetApplication();
    const Cloud clouds[] = {
        {"sparse opaque", pointsOnHalfPixels(300, 1), 255},
        {"dense transparent", pointsOnHalfPixels(80000, 2), 60},
    };
    for (const auto& cloud : clouds)
        expectEveryDotsPicture(cloud, 2);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

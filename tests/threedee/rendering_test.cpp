/*
 * Draws a real scene with the Renderer on an X server and checks grabbed pixels for a grid of
 * dots, a box wireframe and the background colour, then checks the background again after toggling
 * it. pixelsNear counts pixels close to a colour. waitForColour grabs frames until one shows the
 * colour or the time runs out. On any platform other than xcb the test skips itself.
 */
#include "support/datasetfixtures.h"
#include "threedee/renderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Korvan::ThreeDee;
using Korvan::LibLumetQt::AxisParameter;
namespace Zoning = Korvan::LibLumetQt::Zoning;

namespace {

// Pixels within a small distance of the colour: the software rasteriser may blend edges.
int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences; for example (240, 205, 3)
            // against (250, 200, 0) gives 10 + 5 + 3 = 18, which counts.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) < 24)
                ++count;
        }
    }
    return count;
}

// Drawn frames of the window, grabbed from the X server, until one shows the colour.
QImage waitForColour(Renderer& renderer, const QColor& color, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QImage image;
    // Grabs every 100 ms. On timeout it returns the last grab, so the caller's pixel counts fail
    // with their own message.
    while (timer.elapsed() < timeoutMs) {
        QTest::qWait(100);
        image = renderer.screen()->grabWindow(renderer.winId()).toImage();
        if (pixelsNear(image, color) > 0)
            break;
    }
    return image;
}

// Runs under xvfb-run with Mesa's software renderer (see tests/CMakeLists.txt); elsewhere it has
// no window system with OpenGL to draw on.
TEST(RendererOnScreen, DrawsDotsAndWireframesThroughItsShaders)
{
    Korvan::TestSupport::ensureGuiApplication();
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "drawing needs an X server with OpenGL; ctest runs this under xvfb-run";

    Renderer renderer;
    renderer.resize(480, 360);
    renderer.udpdateAxis({AxisParameter{0, "A", {}, 0, 1000}, AxisParameter{1, "B", {}, 0, 1000},
                          AxisParameter{2, "C", {}, 0, 1000}});
    std::vector<QVector3D> points;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            points.emplace_back(200.0F + 20.0F * static_cast<float>(i), 500.0F, 200.0F + 20.0F * static_cast<float>(j));
    const QColor dots("#A6539B");
    renderer.setPointSize(10.0F);
    renderer.addCluster(points, dots);
    std::vector<Zoning::ZoneShapePtr> shapes;
    shapes.push_back(std::make_unique<Zoning::ZoneShape>(
        Zoning::RangeBox{{{0, {100, 900}}, {1, {100, 900}}, {2, {100, 900}}}}));
    renderer.addVolumes(std::move(shapes));
    renderer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&renderer));

    const QImage image = waitForColour(renderer, dots, 15000);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(pixelsNear(image, dots), 50) << "no dots drawn";
    // The box wireframe is expected in this colour.
    EXPECT_GT(pixelsNear(image, QColor(250, 200, 0)), 50) << "no wireframe drawn";
    // White has to cover more than a quarter of the window.
    EXPECT_GT(pixelsNear(image, Qt::white), image.width() * image.height() / 4) << "background not white";

    renderer.toggleBackgroundColor();
    const QImage black = waitForColour(renderer, Qt::black, 5000);
    EXPECT_GT(pixelsNear(black, Qt::black), image.width() * image.height() / 4) << "background not black";
}

} // namespace

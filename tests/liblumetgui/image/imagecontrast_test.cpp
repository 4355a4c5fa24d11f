/*
 * Checks the grey-level helpers: the 256-bin normalised histogram, the automatic stretch that
 * returns an image with its contrast factor and brightness offset, and the direct contrast and
 * brightness mapping. Test images come from a function of the pixel position, and a result is read
 * back through one colour channel, since every pixel is grey.
 */
#include "liblumetgui/image/imagecontrast.h"

#include <QColor>

#include <algorithm>
#include <functional>
#include <numeric>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

// Calls the function once per pixel and stores its value in all three channels. Format_RGB32 keeps
// alpha opaque.
QImage greyImage(int width, int height, const std::function<int(int, int)>& grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int g = grey(x, y);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

// Every level 0..255 once per row.
QImage allLevels()
{
    return greyImage(256, 4, [](int x, int) { return x; });
}

int greyAt(const QImage& image, int x, int y)
{
    // A grey pixel has equal channels, so the blue channel alone gives its level.
    return qBlue(image.pixel(x, y));
}

TEST(ImageContrast, HistogramCountsFractionsOfTheLowByte)
{
    // Four pixels, three at level 7 and one at 9, give fractions of 3/4 and 1/4.
    const auto histogram = normalizedHistogram(greyImage(4, 1, [](int x, int) { return x < 3 ? 7 : 9; }));
    ASSERT_EQ(histogram.size(), 256u);
    EXPECT_FLOAT_EQ(histogram[7], 0.75F);
    EXPECT_FLOAT_EQ(histogram[9], 0.25F);
    EXPECT_FLOAT_EQ(std::accumulate(histogram.begin(), histogram.end(), 0.0F), 1.0F);
}

TEST(ImageContrast, EmptyImageGivesAnEmptyHistogramAndNoStretch)
{
    const auto histogram = normalizedHistogram(QImage());
    // An empty image still gives 256 bins, all of them zero, rather than an empty vector.
    EXPECT_EQ(std::count(histogram.begin(), histogram.end(), 0.0F), 256);
    const auto stretched = autoStretch(QImage());
    EXPECT_TRUE(stretched.image.isNull());
    EXPECT_EQ(stretched.contrast, 1.0);
    EXPECT_EQ(stretched.brightness, 0.0);
    EXPECT_TRUE(applyContrastBrightness(QImage(), 2.0, 5.0).isNull());
}

TEST(ImageContrast, EveryLevelEquallyOftenStretchesBetweenTwoAnd253)
{
    const auto stretched = autoStretch(allLevels());
    // With every level equally often, the stretch maps level 2 to 0 and level 253 to 255. Contrast
    // is 255 / (253 - 2) = 255/251, and the offset is -2 times that. Level 128 becomes (128 - 2) *
    // 255/251 ≈ 128.0.
    EXPECT_DOUBLE_EQ(stretched.contrast, 255.0 / 251.0);
    EXPECT_DOUBLE_EQ(stretched.brightness, -2.0 * 255.0 / 251.0);
    struct Case
    {
        int level;
        int expected;
    };
    for (const auto& [level, expected] : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{128, 128}, Case{253, 255}, Case{254, 255},
                                          Case{255, 255}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(greyAt(stretched.image, level, 0), expected);
    }
}

TEST(ImageContrast, OneGreyLevelComesBackUnchanged)
{
    const auto image = greyImage(5, 5, [](int, int) { return 90; });
    const auto stretched = autoStretch(image);
    EXPECT_EQ(stretched.contrast, 1.0);
    EXPECT_EQ(stretched.brightness, 0.0);
    EXPECT_EQ(greyAt(stretched.image, 2, 2), 90);
}

TEST(ImageContrast, ContrastAndBrightnessSaturate)
{
    struct Case
    {
        int grey;
        double contrast;
        double brightness;
        int expected;
    };
    // 250 + 10 clamps to 255, 100 * 1.6 = 160, 5 - 10 clamps to 0 and 200 * 0.625 = 125. Each
    // result comes back as RGB888, whatever the input format.
    const auto cases = {Case{250, 1.0, 10.0, 255}, Case{100, 1.6, 0.0, 160}, Case{5, 1.0, -10.0, 0}, Case{77, 1.0, 0.0, 77},
                        Case{200, 0.625, 0.0, 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grey);
        const auto result = applyContrastBrightness(greyImage(2, 2, [&](int, int) { return c.grey; }), c.contrast, c.brightness);
        EXPECT_EQ(result.format(), QImage::Format_RGB888);
        EXPECT_EQ(result.pixel(1, 1), qRgb(c.expected, c.expected, c.expected));
    }
}

TEST(ImageContrast, IdentityKeepsEveryPixel)
{
    const auto image = allLevels();
    const auto result = applyContrastBrightness(image, 1.0, 0.0);
    // Contrast 1 with offset 0 changes only the format, to RGB888.
    EXPECT_EQ(result, image.convertToFormat(QImage::Format_RGB888));
}

} // namespace
} // namespace Korvan::LibLumetGui

namespace Korvan::LibLumetGui {
namespace {

TEST(ImageContrast, GreyPicturesStayOneBytePerPixel)
{
    // A Grayscale8 picture keeps its one-byte format, 100 * 1.6 gives 160, and the source image is
    // left at 100.
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(QColor(100, 100, 100));
    const auto result = applyContrastBrightness(grey, 1.6, 0.0);
    EXPECT_EQ(result.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(result.pixel(2, 1)), 160);
    EXPECT_EQ(qGray(grey.pixel(2, 1)), 100);
}

} // namespace
} // namespace Korvan::LibLumetGui

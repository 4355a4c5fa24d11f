/*
 * Checks imageToQImage and imageToPixmap. Floating-point images map fractions 0 to 1 onto grey
 * levels 0 to 255 with clamping. Three-channel images have their blue-green-red order swapped to
 * red-green-blue. The result keeps its pixels after the source image is gone, and other pixel
 * types end the process. expectPixel compares one pixel's three components and reports the
 * position on failure.
 */
#include "support/datasetfixtures.h"
#include "liblumetqt/display/imageconversion.h"

#include "libzavcore/image.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>


#include <iterator>

using namespace Korvan::LibLumetQt::IO;
using Korvan::LibImageProcessing::Image;

namespace {

void expectPixel(const QImage& picture, int x, int y, int red, int green, int blue)
{
    const QRgb pixel = picture.pixel(x, y);
    EXPECT_EQ(qRed(pixel), red) << "at " << x << "," << y;
    EXPECT_EQ(qGreen(pixel), green) << "at " << x << "," << y;
    EXPECT_EQ(qBlue(pixel), blue) << "at " << x << "," << y;
}

} // namespace

TEST(ImageConversion, GreyFractionsBecomeGreyPixels)
{
    // Values round to nearest and clamp: 0.5 * 255 = 127.5 gives 128, 0.25 * 255 = 63.75 gives 64,
    // and 1/255 gives 1, while 1.2 clamps to 255 and -0.1 to 0.
    const struct
    {
        float fraction;
        int grey;
    } cases[] = {{0.5f, 128}, {1.2f, 255}, {-0.1f, 0}, {0.0f, 0}, {1.0f, 255}, {0.25f, 64}, {1.0f / 255.0f, 1}};
    // Two rows: row 1 takes the case values and row 0 stays 0. Row 0 is checked as black to show
    // that values do not spread between rows.
    Image image = Korvan::LibImageProcessing::filledImage({std::size(cases), 2}, 0.0);
    for (size_t i = 0; i < std::size(cases); ++i)
        image.setValue({i, 1}, cases[i].fraction);

    const QImage picture = imageToQImage(image);
    ASSERT_EQ(picture.width(), int(std::size(cases)));
    ASSERT_EQ(picture.height(), 2);
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    for (size_t i = 0; i < std::size(cases); ++i) {
        expectPixel(picture, int(i), 1, cases[i].grey, cases[i].grey, cases[i].grey);
        expectPixel(picture, int(i), 0, 0, 0, 0);
    }
    EXPECT_FLOAT_EQ(float(image.value({0, 1})), 0.5f) << "the image is left unchanged";
}

TEST(ImageConversion, ChannelsComeOutInRedGreenBlueOrder)
{
    // An odd width makes rows whose byte count is not a multiple of four.
    cv::Mat bgr(2, 3, CV_8UC3, cv::Scalar(0, 0, 0));
    bgr.at<cv::Vec3b>(1, 2) = cv::Vec3b(10, 20, 30);
    const QImage fromBytes = imageToQImage(Image::fromMat(bgr));
    expectPixel(fromBytes, 2, 1, 30, 20, 10);
    expectPixel(fromBytes, 0, 0, 0, 0, 0);
    // The source matrix is checked afterwards to show the conversion does not alter it.
    EXPECT_EQ(bgr.at<cv::Vec3b>(1, 2), cv::Vec3b(10, 20, 30));

    // Float pixels use the same blue-green-red order: blue 0 gives 0, green 0.5 gives 128, and red
    // 2.0 clamps to 255.
    cv::Mat fractions(1, 1, CV_32FC3, cv::Scalar(0.0, 0.5, 2.0));
    expectPixel(imageToQImage(Image::fromMat(fractions)), 0, 0, 255, 128, 0);
}

TEST(ImageConversion, ThePictureOwnsItsPixels)
{
    Image image = Korvan::LibImageProcessing::filledImage({5, 3}, 0.5);
    QImage picture;
    {
        // The copy is destroyed and the original changed before the checks. The picture still
        // shows 0.5 as 128, so it does not depend on either image's pixels afterwards.
        Image temporary = image;
        picture = imageToQImage(temporary);
    }
    image.setValue({0, 0}, 1.0f);
    expectPixel(picture, 0, 0, 128, 128, 128);
    expectPixel(picture, 4, 2, 128, 128, 128);
}

TEST(ImageConversion, PixmapForTheGuiThread)
{
    Korvan::TestSupport::ensureGuiApplication();

    cv::Mat bgr(1, 2, CV_8UC3, cv::Scalar(10, 20, 30));
    const QPixmap pixmap = imageToPixmap(Image::fromMat(bgr));
    ASSERT_EQ(pixmap.size(), QSize(2, 1));
    expectPixel(pixmap.toImage(), 1, 0, 30, 20, 10);
}

TEST(ImageConversionDeathTest, OtherImageTypesAreRefused)
{
    // The threadsafe style runs each death statement in a freshly started process, which gtest
    // needs when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 8-bit and 16-bit single-channel images and an empty Image are all refused.
    EXPECT_DEATH(imageToQImage(Image::fromMat(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)))), "");
    EXPECT_DEATH(imageToQImage(Image::fromMat(cv::Mat(2, 2, CV_16UC1, cv::Scalar(1)))), "");
    EXPECT_DEATH(imageToQImage(Image()), "");
}

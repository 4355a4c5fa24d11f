/*
 * Tests the float image type: creation, pixel access by column then row, copy and move ownership,
 * sharing with OpenCV matrices, Gaussian blur, multiply and normalize, and decoding PNG and TIFF
 * bytes into fractions of the file's full scale. The fixtures are encoded with Qt's image writers
 * into an in-memory buffer. grey8 and grey16 fill a Qt greyscale image from a pixel function, and
 * imageFrom builds an image from nested rows. Contract violations are checked as death tests, bad
 * files must raise RuntimeError, and the size a PNG header declares is checked before any decode.
 */
#include "libzavcore/image.h"

#include "libutils/runtimeerror.h"
#include "support/zavdatabuilder.h"

#include <gsl/narrow>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QVariant>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Korvan::LibImageProcessing;

namespace {

// Images are encoded with Qt's writers, so that the decoder is checked against an encoder other
// than its own.
std::vector<char> encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    // Copies the encoded bytes out of the QByteArray, which is local to this function.
    return {bytes.begin(), bytes.end()};
}

QImage grey8(int width, int height, auto&& pixel)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(pixel(x, y));
    return image;
}

QImage grey16(int width, int height, auto&& pixel)
{
    QImage image(width, height, QImage::Format_Grayscale16);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<quint16*>(image.scanLine(y))[x] = static_cast<quint16>(pixel(x, y));
    return image;
}

Image imageFrom(const std::vector<std::vector<float>>& rows)
{
    // The width is taken from the first row, so no row may be longer than it.
    Image image = filledImage({rows.front().size(), rows.size()}, 0.0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            image.setValue({x, y}, rows[y][x]);
    return image;
}

void expectAll(const Image& image, double expected)
{
    for (size_t y = 0; y < image.height(); ++y)
        for (size_t x = 0; x < image.width(); ++x)
            ASSERT_DOUBLE_EQ(image.value({x, y}), expected) << "at " << x << "," << y;
}

} // namespace

TEST(Image, FilledImageHasSizeTypeAndValue)
{
    const Image image = filledImage({3, 2}, 0.5);
    EXPECT_EQ(image.width(), 3u);
    EXPECT_EQ(image.height(), 2u);
    EXPECT_EQ(image.size(), (ImageSize{3, 2}));
    EXPECT_EQ(image.type(), CV_32FC1);
    EXPECT_EQ(image.type(), 5);
    expectAll(image, 0.5);

    // A default-constructed image is empty and reports a 0 x 0 size.
    const Image none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size(), (ImageSize{0, 0}));

    // A width of 1 << 31 is 2147483648, which does not survive narrowing, so filledImage throws
    // gsl::narrowing_error rather than making an image.
    EXPECT_THROW(filledImage({size_t{1} << 31, 1}, 0.0), gsl::narrowing_error);
}

TEST(Image, PixelReadsAndWritesAddressColumnThenRow)
{
    Image image = filledImage({4, 3}, 0.0);
    image.setValue({3, 1}, 0.25f);
    EXPECT_DOUBLE_EQ(image.value({3, 1}), 0.25);
    // cv::Mat::at takes row then column, so image pixel {3, 1} is matrix element (1, 3).
    EXPECT_FLOAT_EQ(image.mat().at<float>(1, 3), 0.25f);
    // Pixel {1, 1} stays zero, so the write reached only its own pixel.
    EXPECT_DOUBLE_EQ(image.value({1, 3 - 2}), 0.0);
}

TEST(ImageDeathTest, ContractViolationsEndTheProgram)
{
    // The threadsafe style re-runs the test binary for each death check, which suits a process
    // that may already have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Fill values must lie in [0, 1] and not be NaN, so 1.5, -0.1 and NaN each end the process.
    EXPECT_DEATH(filledImage({3, 2}, 1.5), "");
    EXPECT_DEATH(filledImage({3, 2}, -0.1), "");
    EXPECT_DEATH(filledImage({3, 2}, std::numeric_limits<double>::quiet_NaN()), "");
    const Image image = filledImage({3, 2}, 0.5);
    // A kernel size of 4 is even and ends the process; the blur tests use the odd sizes 31 and 5.
    EXPECT_DEATH(gaussianBlur(image, 4, 1.0), "");
    // Coordinates must be below the width and height, so x = 3 on a width of 3 and y = 2 on a
    // height of 2 are both out of range.
    EXPECT_DEATH(image.value({3, 0}), "");
    EXPECT_DEATH(image.value({0, 2}), "");
    // An 8-bit matrix can be wrapped, but writing a float pixel into it ends the process.
    Image bytes = Image::fromMat(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    EXPECT_DEATH(bytes.setValue({0, 0}, 0.5f), "");
}

TEST(Image, CopiesOwnTheirPixels)
{
    const Image original = filledImage({3, 2}, 0.5);

    // Copy construction and copy assignment duplicate the pixel buffer, so writing to the copy
    // leaves the original at 0.5.
    Image copy(original);
    copy.setValue({0, 0}, 1.0f);
    EXPECT_DOUBLE_EQ(original.value({0, 0}), 0.5);

    Image assigned = filledImage({1, 1}, 0.0);
    assigned = original;
    assigned.setValue({1, 1}, 0.0f);
    EXPECT_DOUBLE_EQ(original.value({1, 1}), 0.5);
    EXPECT_EQ(assigned.size(), original.size());

    Image& self = assigned;
    // Self-assignment through a reference must keep the pixels, including the 0.0 written at {1,
    // 1}.
    assigned = self;
    EXPECT_DOUBLE_EQ(assigned.value({0, 0}), 0.5);
    EXPECT_DOUBLE_EQ(assigned.value({1, 1}), 0.0);
}

TEST(Image, MovesHandOverTheMatrix)
{
    Image source = filledImage({3, 2}, 0.25);
    // The first row's pointer identifies the buffer, and a move must keep that address rather than
    // copy the pixels.
    const float* pixels = source.mat().ptr<float>(0);

    Image moved(std::move(source));
    EXPECT_EQ(moved.mat().ptr<float>(0), pixels);
    EXPECT_TRUE(source.empty()); // NOLINT(bugprone-use-after-move): moved-from images read as empty
    EXPECT_EQ(source.width(), 0u);

    Image target = filledImage({1, 1}, 0.0);
    target = std::move(moved);
    EXPECT_EQ(target.mat().ptr<float>(0), pixels);

    // A moved-from image can be reused and copied.
    source = target;
    // Copying a moved-from image gives another empty image, and assigning a new image into it
    // works normally.
    Image copyOfEmpty(moved);
    EXPECT_TRUE(copyOfEmpty.empty());
    moved = filledImage({2, 2}, 1.0);
    expectAll(moved, 1.0);
    // source holds its own copy of target's pixels, so they are still 0.25 after moved is
    // reassigned.
    expectAll(source, 0.25);
}

TEST(Image, FromMatSharesPixels)
{
    cv::Mat mat(2, 2, CV_32FC1, cv::Scalar(0.0));
    // fromMat wraps the matrix without copying, so a write through either side shows in the other;
    // mat (0, 1) is image {1, 0}.
    Image image = Image::fromMat(mat);
    mat.at<float>(0, 1) = 0.75f;
    EXPECT_DOUBLE_EQ(image.value({1, 0}), 0.75);
    image.setValue({0, 1}, 0.5f);
    EXPECT_FLOAT_EQ(mat.at<float>(1, 0), 0.5f);
}

TEST(Image, TravelsInAQVariant)
{
    // Image must work as a QVariant value, and the round trip keeps both size and pixels.
    const QVariant variant = QVariant::fromValue(filledImage({2, 1}, 0.5));
    const Image back = variant.value<Image>();
    EXPECT_EQ(back.size(), (ImageSize{2, 1}));
    expectAll(back, 0.5);
}

TEST(Image, GaussianBlurMatchesTheSampledKernel)
{
    // A unit impulse in a large zero image: the blurred pixel at an offset is the product of the
    // normalised one-dimensional kernel weights.
    const size_t side = 61, centre = 30, kernelSize = 31;
    // A side of 61 with the impulse at 30 keeps the 31-tap kernel, which reaches 15 pixels each
    // way, clear of the border, so no border rule affects the checked values.
    const double sigma = 5.0;
    Image image = filledImage({side, side}, 0.0);
    image.setValue({centre, centre}, 1.0f);

    std::vector<double> weights(kernelSize);
    double sum = 0.0;
    for (size_t i = 0; i < kernelSize; ++i) {
        // Tap i sits at distance i - 15 from the kernel centre, which is index 15 of 31.
        const double d = static_cast<double>(i) - 15.0;
        weights[i] = std::exp(-d * d / (2 * sigma * sigma));
        sum += weights[i];
    }
    // Dividing by the sum makes the weights total 1, the same property that keeps a constant image
    // constant under the blur.
    for (double& w : weights)
        w /= sum;

    const Image blurred = gaussianBlur(image, kernelSize, sigma);
    EXPECT_EQ(blurred.size(), image.size());
    EXPECT_EQ(blurred.type(), CV_32FC1);
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {-7, 2}, {15, 15}}) {
        // The kernel is separable, so the response at offset (dx, dy) is the x weight times the y
        // weight. For example, (-7, 2) uses weights[8] * weights[17].
        const double expected = weights[15 + dx] * weights[15 + dy];
        EXPECT_NEAR(blurred.value({centre + dx, centre + dy}), expected, 1e-6) << dx << "," << dy;
    }
    // Offset 16 is one past the kernel radius of 15, so nothing of the impulse reaches it.
    EXPECT_DOUBLE_EQ(blurred.value({centre + 16, centre}), 0.0);
    EXPECT_DOUBLE_EQ(image.value({centre, centre}), 1.0) << "the input is left unchanged";

    // Reflect-101 border: a constant image stays constant up to the edges.
    expectAll(gaussianBlur(filledImage({7, 5}, 0.5), 5, 1.0), 0.5);
}

TEST(Image, RowsWrittenInPlaceAreThePixels)
{
    // unfilledImage leaves the pixels unset, so each pixel is written before any is read.
    Image image = unfilledImage({5, 3});
    EXPECT_EQ(image.size(), (ImageSize{5, 3}));
    EXPECT_EQ(image.type(), CV_32FC1);
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 5; ++x)
            image.row(y)[x] = static_cast<float>(10 * y + x);
    EXPECT_DOUBLE_EQ(image.value({4, 2}), 24.0);
    EXPECT_DOUBLE_EQ(image.value({0, 1}), 10.0);
    const Image& constant = image;
    // The const overload of row reads the same storage, so row 1, column 3 is 13.
    EXPECT_EQ(constant.row(1)[3], 13.0F);
    // Row index 3 equals the height and ends the process.
    EXPECT_DEATH(image.row(3), "");
}

TEST(Image, MultiplyAndNormalize)
{
    const Image a = imageFrom({{0.5f, 1.0f}, {0.0f, 0.25f}});
    const Image mask = imageFrom({{1.0f, 0.0f}, {1.0f, 1.0f}});
    // multiply works pixel by pixel, so a mask value of 0 clears the pixel and 1 keeps it.
    const Image product = multiply(a, mask);
    EXPECT_EQ(product.type(), CV_32FC1);
    EXPECT_DOUBLE_EQ(product.value({0, 0}), 0.5);
    EXPECT_DOUBLE_EQ(product.value({1, 0}), 0.0);
    EXPECT_DOUBLE_EQ(product.value({1, 1}), 0.25);
    // multiplyImages gives the same product.
    EXPECT_DOUBLE_EQ(multiplyImages(a, mask).value({0, 0}), 0.5);
    // The sizes 2 x 2 and 3 x 2 differ, and OpenCV's own exception passes through to the caller.
    EXPECT_THROW(multiply(a, filledImage({3, 2}, 1.0)), cv::Exception);

    const Image range = imageFrom({{2.0f, 4.0f, 6.0f}});
    // normalize maps the smallest value to 0 and the largest to 1 in a straight line, so 4,
    // halfway between 2 and 6, gives 0.5.
    const Image normalised = normalize(range, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(normalised.value({0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(normalised.value({1, 0}), 0.5);
    EXPECT_DOUBLE_EQ(normalised.value({2, 0}), 1.0);
    // normalize writes a new image and leaves its input unchanged.
    EXPECT_DOUBLE_EQ(range.value({1, 0}), 4.0);
}

TEST(Image, DecodesEightAndSixteenBitFilesToFractions)
{
    // For a 6 x 3 image, x * 50 + y stays within 0 to 252, so every value fits in 8 bits.
    const auto ramp8 = [](int x, int y) { return x * 50 + y; };
    const Image png8 = decodeImage8(encode(grey8(6, 3, ramp8), "PNG"));
    ASSERT_EQ(png8.size(), (ImageSize{6, 3}));
    EXPECT_EQ(png8.type(), CV_32FC1);
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 6; ++x)
            EXPECT_NEAR(png8.value({x, y}), ramp8(int(x), int(y)) / 255.0, 1e-7);
    expectAll(decodeImage8(encode(grey8(2, 2, [](int, int) { return 255; }), "PNG")), 1.0);
    EXPECT_DOUBLE_EQ(decodePngImage(encode(grey8(1, 1, [](int, int) { return 0; }), "PNG")).value({0, 0}), 0.0);

    // The largest value is 4 * 13000 + 7 = 52007, which fits in 16 bits, and samples decode to v /
    // 65535.
    const auto ramp16 = [](int x, int y) { return x * 13000 + y * 7; };
    const auto png16 = encode(grey16(5, 2, ramp16), "PNG");
    const Image decoded16 = decodeImage16(png16);
    for (size_t y = 0; y < 2; ++y)
        for (size_t x = 0; x < 5; ++x)
            EXPECT_NEAR(decoded16.value({x, y}), ramp16(int(x), int(y)) / 65535.0, 1e-7);
    expectAll(decodeImage16(encode(grey16(3, 2, [](int, int) { return 65535; }), "PNG")), 1.0);

    // The bit depth is the file's: a 16-bit file read as 8-bit overshoots up to 65535 / 255.
    EXPECT_DOUBLE_EQ(decodeImage8(encode(grey16(1, 1, [](int, int) { return 65535; }), "PNG")).value({0, 0}), 257.0);
}

TEST(Image, DecodesSixteenBitTiff)
{
    // The ramp falls from 65535 to 65535 - 3000 - 30000 = 32535 at {3, 1}, so every sample stays a
    // valid 16-bit value.
    const auto ramp = [](int x, int y) { return 65535 - x * 1000 - y * 30000; };
    const Image tiff = decodeImage16(encode(grey16(4, 2, ramp), "TIFF"));
    ASSERT_EQ(tiff.size(), (ImageSize{4, 2}));
    for (size_t y = 0; y < 2; ++y)
        for (size_t x = 0; x < 4; ++x)
            EXPECT_NEAR(tiff.value({x, y}), ramp(int(x), int(y)) / 65535.0, 1e-7);
}

TEST(Image, UndecodableBytesGiveAClearError)
{
    const auto good = encode(grey8(8, 8, [](int x, int y) { return x * y; }), "PNG");
    // The cases are no bytes, plain text, and PNG bytes cut off after 16 and after 40 bytes.
    const std::vector<std::vector<char>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<char>(good.begin(), good.begin() + 16), // signature and part of the header
        std::vector<char>(good.begin(), good.begin() + 40),
    };
    for (const auto& bytes : bad) {
        try {
            decodeImage8(bytes);
            ADD_FAILURE() << "decoded " << bytes.size() << " bad bytes";
        } catch (const Korvan::LibUtils::RuntimeError& error) {
            // rfind at position 0 succeeds only when the message starts with the prefix.
            EXPECT_EQ(error.message().rfind(L"Unable to decode image", 0), 0u);
        }
        // The 16-bit decoder must throw the same RuntimeError type for the same bytes.
        EXPECT_THROW(decodeImage16(bytes), Korvan::LibUtils::RuntimeError);
    }
}

TEST(Image, APngDeclaringTooManyPixelsIsRefusedBeforeDecoding)
{
    using Korvan::TestSupport::ZavDataBuilder;
    const auto bytesOf = [](const std::string& text) { return std::vector<char>(text.begin(), text.end()); };
    // Each row gives the width and height a PNG header declares, and whether decoding may go
    // ahead. The rows bracket both limits. Each side may be at most 16384, since 16385 is refused.
    // The total may be at most 8192 x 8192 = 67108864 pixels, which 16384 x 4096 meets exactly and
    // 8193 x 8192 exceeds.
    const struct
    {
        std::uint32_t width;
        std::uint32_t height;
        bool decodable;
    } sizes[] = {
        {20000, 20000, false}, {16385, 1, false}, {1, 16385, false}, {8193, 8192, false},
        {16384, 4096, true},   {8192, 8192, true}, {4, 4, true},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const auto bytes = bytesOf(ZavDataBuilder::pngDeclaring(size.width, size.height));
        // pngDeclaredSize reads only the header, so even the 20000 x 20000 case yields its size
        // without any pixel data.
        ASSERT_EQ(pngDeclaredSize(bytes.data(), bytes.size()), (ImageSize{size.width, size.height}));
        EXPECT_EQ(isDecodableImageSize({size.width, size.height}), size.decodable);
    }

    // The refusal names the declared size and comes before any decoding is attempted.
    try {
        (void)decodeImage8(bytesOf(ZavDataBuilder::pngDeclaring(20000, 20000)));
        FAIL() << "decoded";
    } catch (const Korvan::LibUtils::RuntimeError& e) {
        EXPECT_EQ(e.message(), L"Unable to decode image: it declares 20000x20000 pixels, more than an image can have here");
    }
    // A small PNG built the same way still decodes to its declared size.
    EXPECT_EQ(decodeImage8(bytesOf(ZavDataBuilder::png(3, 2, 255))).size(), (ImageSize{3, 2}));

    // Not a PNG, or cut inside its header: nothing declared.
    const std::string png = ZavDataBuilder::png(3, 2, 255);
    // In a PNG, width and height end at byte 24: an 8-byte signature, then 8 bytes of chunk length
    // and type, then 4 bytes each. So 23 bytes cut off the height.
    EXPECT_EQ(pngDeclaredSize(png.data(), 23), std::nullopt);
    // A GIF signature is not a PNG signature, so no size is read even when there are enough bytes.
    EXPECT_EQ(pngDeclaredSize("GIF89a and more bytes than a header", 35), std::nullopt);
}

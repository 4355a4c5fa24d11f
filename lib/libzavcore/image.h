#pragma once

#include <QMetaType>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The matrix type stays forward-declared so that users of images do not pull OpenCV's headers.
namespace cv {
class Mat;
}

namespace Korvan::LibImageProcessing {

// Width (columns), then height (rows).
struct ImageSize
{
    size_t width = 0;
    size_t height = 0;

    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// A pixel: x is the column, y the row.
struct PixelPosition
{
    size_t x = 0;
    size_t y = 0;
};

// One picture of a chamber held as an OpenCV matrix. Chamber pictures are single-channel 32-bit
// float images whose values run from 0 to 1.
//
// A copy owns its own pixels; only `fromMat` shares pixels with the matrix it was made from.
// A moved-from image holds no matrix: it may be assigned to or destroyed, and reads as empty.
class Image
{
public:
    // An empty matrix (no rows, no columns).
    Image();
    Image(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(const Image& other);
    Image& operator=(Image&& other) noexcept;
    ~Image();

    // Shares `mat`'s pixel buffer (no pixel copy).
    static Image fromMat(const cv::Mat& mat);

    // The matrix; the image must hold one (it always does unless moved from).
    cv::Mat& mat();
    const cv::Mat& mat() const;

    // The OpenCV type code (CV_32FC1 is 5).
    int type() const;
    size_t width() const;
    size_t height() const;
    size_t cols() const { return width(); }
    size_t rows() const { return height(); }
    ImageSize size() const;
    bool empty() const;

    // Pixel access for CV_32FC1 images. The position must lie inside the image.
    double value(PixelPosition position) const;
    void setValue(PixelPosition position, float value);

    // The pixels of row y of a CV_32FC1 image, width() floats in a row; y must lie inside the image.
    // For filters that write whole rows, where a call per pixel would cost more than the filter.
    float* row(size_t y);
    const float* row(size_t y) const;

private:
    explicit Image(std::unique_ptr<cv::Mat> mat);

    std::unique_ptr<cv::Mat> m_mat;
};

// Builders and filters. Each returns a new image and leaves its inputs unchanged.

// A CV_32FC1 image of the given size with every pixel `value`, which must lie in [0, 1].
Image filledImage(ImageSize size, double value);

// A CV_32FC1 image of the given size whose pixels are not set, for a caller that writes every row
// itself: a fill first would touch every page twice.
Image unfilledImage(ImageSize size);

// Gaussian blur with a square odd kernel, the same sigma in both directions and the
// reflect-101 border.
Image gaussianBlur(const Image& image, size_t kernelSize, double sigma);

// Element-wise product; both images must have the same size and type (else cv::Exception).
Image multiply(const Image& a, const Image& b);

// Min-max normalisation: the smallest pixel becomes `low`, the largest `high`.
Image normalize(const Image& image, double low, double high);

// The largest image we decode. A PNG of a few hundred kilobytes can declare 20,000 x 20,000 pixels
// and take gigabytes once decoded; a real chamber image is a few thousand pixels on a side.
inline constexpr size_t maxImageSide = 16384;
inline constexpr size_t maxImagePixels = size_t{1} << 26; // 64 Mpixels, 256 MB as floats

// The size a PNG declares in its header, read without decoding; none for bytes that do not start
// with a PNG signature and an IHDR chunk.
std::optional<ImageSize> pngDeclaredSize(const char* bytes, size_t count);
// True when neither side exceeds maxImageSide and the area does not exceed maxImagePixels.
bool isDecodableImageSize(ImageSize size);

// Decode an encoded file (PNG, TIFF, ...) as one grey channel at the file's own bit depth and
// scale it to CV_32FC1: by 1/255 for 8-bit files, by 1/65535 for 16-bit files. Bytes that are
// empty or do not decode, and a PNG whose declared size `isDecodableImageSize` refuses (checked
// before decoding), throw Korvan::LibUtils::RuntimeError.
Image decodeImage8(const std::vector<char>& bytes);
Image decodeImage16(const std::vector<char>& bytes);

// The names under which the archive reader knows the 8-bit decoder and the mask product.
inline Image decodePngImage(const std::vector<char>& bytes) { return decodeImage8(bytes); }
inline Image multiplyImages(const Image& image, const Image& mask) { return multiply(image, mask); }

} // namespace Korvan::LibImageProcessing

Q_DECLARE_METATYPE(Korvan::LibImageProcessing::Image)

/*
 * Wraps an OpenCV matrix in an owning value type and provides builders, filters and decoders for
 * single-channel float images. Image holds its matrix through a unique_ptr, so its header needs no
 * OpenCV include. Copying clones the pixels, while fromMat, which every builder and filter returns
 * through, wraps a header that shares the buffer of the matrix passed in. Decoding rejects
 * oversized PNG headers before imdecode runs, then converts to float scaled into 0..1. Pixel and
 * row accessors check type and bounds through GSL contracts before pointer arithmetic.
 */
#include "libzavcore/image.h"

#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstring>
#include <utility>

namespace Korvan::LibImageProcessing {

namespace {

// An image moved from has no matrix; it reads as this empty one.
const cv::Mat& emptyMat()
{
    // The matrix is static so that a reference to it can be returned to accessors of a moved-from
    // image.
    static const cv::Mat empty;
    return empty;
}

const float* floatPixel(const cv::Mat& mat, PixelPosition position)
{
    Expects(mat.type() == CV_32FC1);
    Expects(position.x < gsl::narrow<size_t>(mat.cols) && position.y < gsl::narrow<size_t>(mat.rows));
    const int x = gsl::narrow<int>(position.x);
    const int y = gsl::narrow<int>(position.y);
    // ptr(y) gives the byte start of row y, and x is then added in float units.
    return reinterpret_cast<const float*>(mat.ptr(y)) + x;
}

Image decodeScaled(const std::vector<char>& bytes, double scale)
{
    // imdecode asserts on an empty buffer and returns an empty matrix for bytes it cannot read;
    // both become one clear error here.
    if (bytes.empty())
        throw LibUtils::RuntimeError(L"Unable to decode image: no data");
    // pngDeclaredSize gives nothing for non-PNG bytes, so TIFF and other formats skip this check.
    // A PNG declaring 20000 x 20000 pixels fails here because a side exceeds 16384.
    if (const auto declared = pngDeclaredSize(bytes.data(), bytes.size()); declared && !isDecodableImageSize(*declared))
        throw LibUtils::RuntimeError(L"Unable to decode image: it declares " + std::to_wstring(declared->width) + L"x" +
                                     std::to_wstring(declared->height) + L" pixels, more than an image can have here");
    // The matrix wraps the caller's bytes without copying them. gsl::narrow throws if the byte
    // count does not fit in an int.
    const cv::Mat encoded(1, gsl::narrow<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
    // IMREAD_ANYDEPTH keeps a 16-bit file at 16 bits instead of reducing it to 8 bits.
    const cv::Mat decoded = cv::imdecode(encoded, cv::IMREAD_ANYDEPTH);
    if (decoded.empty())
        throw LibUtils::RuntimeError(L"Unable to decode image: the data is not a readable image");
    cv::Mat converted;
    // With the 16-bit scale, a pixel of 32768 becomes 32768/65535, about 0.5.
    decoded.convertTo(converted, CV_32FC1, scale, 0.0);
    return Image::fromMat(converted);
}

// A large matrix written once in full faults in every 4 KB page; on Linux ask for 2 MB pages
// instead (a hint: the kernel may decline, and nothing else changes).
void adviseHugePages(cv::Mat& mat)
{
#ifdef __linux__
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(mat.datastart);
    const auto end = reinterpret_cast<std::uintptr_t>(mat.dataend);
    // first rounds begin up to a 2 MB boundary, and last rounds end down to one, so only whole
    // huge pages inside the buffer are advised. For example, a begin of 0x1234000 gives a first of
    // 0x1400000. For a small buffer, last may not exceed first, and then nothing is advised.
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = end & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)mat;
#endif
}

} // namespace

Image::Image()
    : m_mat(std::make_unique<cv::Mat>())
{
}

Image::Image(std::unique_ptr<cv::Mat> mat)
    : m_mat(std::move(mat))
{
}

Image::Image(const Image& other)
    : m_mat(other.m_mat ? std::make_unique<cv::Mat>(other.m_mat->clone()) : nullptr)
{
}

Image::Image(Image&& other) noexcept = default;

Image& Image::operator=(const Image& other)
{
    // Copy and swap: if the clone throws, this image keeps its old matrix.
    if (this != &other) {
        Image copy(other);
        m_mat.swap(copy.m_mat);
    }
    return *this;
}

Image& Image::operator=(Image&& other) noexcept = default;

Image::~Image() = default;

Image Image::fromMat(const cv::Mat& mat)
{
    return Image(std::make_unique<cv::Mat>(mat));
}

cv::Mat& Image::mat()
{
    Expects(m_mat != nullptr);
    return *m_mat;
}

const cv::Mat& Image::mat() const
{
    Expects(m_mat != nullptr);
    return *m_mat;
}

int Image::type() const
{
    // A moved-from image reports the type of the empty matrix instead of dereferencing null.
    return (m_mat ? *m_mat : emptyMat()).type();
}

size_t Image::width() const
{
    return gsl::narrow<size_t>((m_mat ? *m_mat : emptyMat()).cols);
}

size_t Image::height() const
{
    return gsl::narrow<size_t>((m_mat ? *m_mat : emptyMat()).rows);
}

ImageSize Image::size() const
{
    return {width(), height()};
}

bool Image::empty() const
{
    return !m_mat || m_mat->empty();
}

double Image::value(PixelPosition position) const
{
    return *floatPixel(mat(), position);
}

void Image::setValue(PixelPosition position, float value)
{
    *const_cast<float*>(floatPixel(mat(), position)) = value;
}

float* Image::row(size_t y)
{
    // The non-const overload delegates to the const one so that the type and bounds checks live in
    // one place.
    return const_cast<float*>(std::as_const(*this).row(y));
}

const float* Image::row(size_t y) const
{
    const cv::Mat& matrix = mat();
    Expects(matrix.type() == CV_32FC1);
    Expects(y < gsl::narrow<size_t>(matrix.rows));
    return reinterpret_cast<const float*>(matrix.ptr(gsl::narrow<int>(y)));
}

Image unfilledImage(ImageSize size)
{
    const int width = gsl::narrow<int>(size.width);
    const int height = gsl::narrow<int>(size.height);
    Image image = Image::fromMat(cv::Mat(height, width, CV_32FC1));
    Ensures(image.size() == size);
    // The advice is given right after allocation and before any pixel is written, so the first
    // writes can fault in 2 MB pages.
    adviseHugePages(image.mat());
    return image;
}

Image filledImage(ImageSize size, double value)
{
    Expects(value >= 0.0 && value <= 1.0);
    const int width = gsl::narrow<int>(size.width);
    const int height = gsl::narrow<int>(size.height);
    Image image = Image::fromMat(cv::Mat(height, width, CV_32FC1, cv::Scalar(value)));
    Ensures(image.size() == size);
    return image;
}

Image gaussianBlur(const Image& image, size_t kernelSize, double sigma)
{
    Expects(kernelSize % 2 == 1);
    const int kernel = gsl::narrow<int>(kernelSize);
    const cv::Mat& input = image.mat();
    cv::Mat output = input.clone();
    // Reflect-101 mirrors without repeating the edge pixel: beyond a row "a b c" the samples are
    // "b a | a b c | c b" read as c b a b c.
    cv::GaussianBlur(input, output, cv::Size(kernel, kernel), sigma, sigma, cv::BORDER_REFLECT_101);
    return Image::fromMat(output);
}

Image multiply(const Image& a, const Image& b)
{
    cv::Mat output;
    // A scale of 1.0 and a type of -1 keep the product in the inputs' type.
    cv::multiply(a.mat(), b.mat(), output, 1.0, -1);
    return Image::fromMat(output);
}

Image normalize(const Image& image, double low, double high)
{
    cv::Mat output;
    cv::normalize(image.mat(), output, low, high, cv::NORM_MINMAX, -1);
    return Image::fromMat(output);
}

std::optional<ImageSize> pngDeclaredSize(const char* bytes, size_t count)
{
    // Signature (8 bytes), then the IHDR chunk: length (4), type (4), width (4), height (4).
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Twenty-four bytes reach the end of the height field (offset 20 plus 4), and the chunk type
    // sits at offset 12.
    if (count < 24 || std::memcmp(bytes, signature, sizeof signature) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto bigEndian = [&](size_t at) {
        size_t value = 0;
        for (size_t k = 0; k < 4; ++k)
            value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    return ImageSize{bigEndian(16), bigEndian(20)};
}

bool isDecodableImageSize(ImageSize size)
{
    // The side tests run first, so the product is at most 2^28 and cannot overflow. For example,
    // 16384 x 4096 is exactly 2^26 and passes, while 16384 x 4097 fails on area.
    return size.width <= maxImageSide && size.height <= maxImageSide && size.width * size.height <= maxImagePixels;
}

Image decodeImage8(const std::vector<char>& bytes)
{
    // An 8-bit value of 255 maps to 1.0.
    return decodeScaled(bytes, 1.0 / 255.0);
}

Image decodeImage16(const std::vector<char>& bytes)
{
    // A 16-bit value of 65535 maps to 1.0.
    return decodeScaled(bytes, 1.0 / 65535.0);
}

} // namespace Korvan::LibImageProcessing

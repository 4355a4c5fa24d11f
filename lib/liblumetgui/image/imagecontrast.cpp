#include "liblumetgui/image/imagecontrast.h"

#include <gsl/gsl>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Korvan::LibLumetGui {

namespace {

constexpr int levels = 256;

// Lowest level at which the running sum of the histogram passes the threshold; 256 when it never does.
int levelPassing(const Histogram& histogram, float threshold)
{
    float sum = 0.0F;
    for (int level = 0; level < levels; ++level) {
        sum += histogram[static_cast<std::size_t>(level)];
        if (sum > threshold)
            return level;
    }
    return levels;
}

// The map of every 8-bit value, rounded and clamped exactly as OpenCV converts a matrix.
cv::Mat lookupTable(double contrast, double brightness)
{
    cv::Mat table(1, levels, CV_8U);
    for (int value = 0; value < levels; ++value)
        table.at<uchar>(value) = cv::saturate_cast<uchar>(contrast * value + brightness);
    return table;
}

// Applies the table to every byte of the image's pixel rows, in place.
void applyTable(QImage& image, const cv::Mat& table, int bytesPerPixel)
{
    const cv::Mat pixels(image.height(), image.width() * bytesPerPixel, CV_8U, image.bits(),
                         gsl::narrow<std::size_t>(image.bytesPerLine()));
    cv::LUT(pixels, table, pixels);
}

} // namespace

Histogram normalizedHistogram(const QImage& image)
{
    Histogram histogram(levels, 0.0F);
    const auto width = image.width();
    const auto height = image.height();
    if (width <= 0 || height <= 0)
        return histogram;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            histogram[image.pixel(x, y) & 0xFFu] += 1.0F;
    const auto total = static_cast<float>(width) * static_cast<float>(height);
    for (auto& bin : histogram)
        bin /= total;
    return histogram;
}

AutoStretchResult autoStretch(const QImage& image)
{
    if (image.isNull())
        return {image, 1.0, 0.0};
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::AutoColor);
    auto table = indexed.colorTable();
    const auto histogram = normalizedHistogram(indexed);
    const int lo = gsl::narrow<int>(levelPassing(histogram, 0.01F));
    const int hi = gsl::narrow<int>(levelPassing(histogram, 0.99F));
    // One grey level (or a histogram that never passes a point): nothing to stretch.
    if (hi <= lo || hi >= levels)
        return {image, 1.0, 0.0};
    for (auto& entry : table) {
        const int grey = std::clamp(static_cast<int>(entry & 0xFFu), lo, hi);
        const double value = static_cast<double>(grey - lo) / static_cast<double>(hi - lo) * 255.0;
        const int v = static_cast<int>(value) & 0xFF;
        entry = qRgb(v, v, v);
    }
    indexed.setColorTable(table);
    const double contrast = 255.0 / static_cast<double>(hi - lo);
    return {indexed, contrast, -contrast * lo};
}

QImage applyContrastBrightness(const QImage& image, double contrast, double brightness)
{
    if (image.isNull())
        return QImage();
    // Every component goes through the same map, so one 256-entry table does the whole image; a
    // grey picture stays one byte per pixel, which makes a step on a large chamber image cheap.
    const cv::Mat table = lookupTable(contrast, brightness);
    if (image.format() == QImage::Format_Grayscale8) {
        QImage result = image.copy();
        applyTable(result, table, 1);
        return result;
    }
    QImage result = image.convertToFormat(QImage::Format_RGB888);
    applyTable(result, table, 3);
    return result;
}

} // namespace Korvan::LibLumetGui

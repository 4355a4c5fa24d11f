#pragma once

#include <QImage>
#include <QMetaType>

#include <vector>

namespace Korvan::LibLumetGui {

// For each grey level 0..255 the fraction of the image's pixels that have it; 256 entries that
// sum to 1 (all zero for an empty image).
using Histogram = std::vector<float>;

// The stretched image and the linear map (grey × contrast + brightness) that produced it.
struct AutoStretchResult
{
    QImage image;
    double contrast = 1.0;
    double brightness = 0.0;
};

// The grey level of a pixel is the low byte of its value (chamber images are grey).
Histogram normalizedHistogram(const QImage& image);

// Stretches the grey levels between the 1 % and 99 % points of the histogram onto 0..255. An image
// whose two points coincide (a single grey level) comes back unchanged with factor 1, offset 0.
AutoStretchResult autoStretch(const QImage& image);

// Every colour component becomes contrast × value + brightness, rounded and clamped to 0..255.
// The result is in QImage::Format_RGB888, except that a QImage::Format_Grayscale8 image stays in
// its format; an empty image gives an empty image.
QImage applyContrastBrightness(const QImage& image, double contrast, double brightness);

} // namespace Korvan::LibLumetGui

Q_DECLARE_METATYPE(Korvan::LibLumetGui::Histogram)

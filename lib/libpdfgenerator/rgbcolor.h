#pragma once

#include <string>

namespace Korvan::LibPdfGenerator {

// Each component from 0.0 to 1.0.
struct RgbColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    bool operator==(const RgbColor&) const = default;
};

// Parses a colour text such as "#9B9B9B" with the PDF library's colour parser. A text that does
// not give an RGB colour throws std::runtime_error.
RgbColor rgbFromString(const std::wstring& text);

} // namespace Korvan::LibPdfGenerator

#pragma once

#include "libpdfgenerator/pdfalignment.h"
#include "libpdfgenerator/pdffont.h"

#include <optional>
#include <string>
#include <utility>

namespace Korvan::LibPdfGenerator {

// The text of a page header or footer. Ranges are in points: horizontal (x, width), vertical
// (y, height) with y the lower edge (PDF coordinates grow upwards).
struct PdfTextArea
{
    std::wstring text;
    std::optional<PdfFont> font;
    std::optional<std::pair<double, double>> horizontalRange;
    std::optional<std::pair<double, double>> verticalRange;
    PdfAlignment alignment = PdfAlignment::Center;
    PdfVerticalAlignment verticalAlignment = PdfVerticalAlignment::Center;
};

} // namespace Korvan::LibPdfGenerator

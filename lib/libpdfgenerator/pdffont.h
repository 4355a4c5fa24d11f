#pragma once

#include "libpdfgenerator/rgbcolor.h"

#include <string>

namespace Korvan::LibPdfGenerator {

// A font request: the family is looked up among the system's fonts (the closest match when the
// family itself is missing). The size must be representable as a 32-bit float within 1e-6.
struct PdfFont
{
    std::wstring family = L"Arial";
    double size = 11.0;
    RgbColor color;
    bool bold = false;
    bool italic = false;

    bool operator==(const PdfFont&) const = default;
};

} // namespace Korvan::LibPdfGenerator

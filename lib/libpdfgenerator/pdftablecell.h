#pragma once

#include "libpdfgenerator/pdfalignment.h"
#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/rgbcolor.h"

#include <string>

namespace Korvan::LibPdfGenerator {

// One cell of a table; "\n" in the text breaks lines.
struct PdfTableCell
{
    std::wstring text;
    PdfAlignment alignment = PdfAlignment::Left;
    PdfFont font;
    RgbColor background;
    bool hasBackground = false;
};

} // namespace Korvan::LibPdfGenerator

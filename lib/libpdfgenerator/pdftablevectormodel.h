#pragma once

#include "libpdfgenerator/pdftablecell.h"
#include "libpdfgenerator/rgbcolor.h"

#include <vector>

namespace Korvan::LibPdfGenerator {

// The cells of one library table built from a block, indexed row then column.
struct PdfTableVectorModel
{
    std::vector<std::vector<PdfTableCell>> rows;
    RgbColor borderColor;
    double borderWidth = 1.0;
};

} // namespace Korvan::LibPdfGenerator

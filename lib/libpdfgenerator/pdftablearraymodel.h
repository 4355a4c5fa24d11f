#pragma once

#include "libpdfgenerator/pdftablecell.h"
#include "libpdfgenerator/rgbcolor.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace Korvan::LibPdfGenerator {

// The cells of a table of N columns, row by row, with black borders of 1 point.
template <std::size_t N>
struct PdfTableArrayModel
{
    using Row = std::array<PdfTableCell, N>;

    PdfTableArrayModel() = default;
    explicit PdfTableArrayModel(std::vector<Row> tableRows)
        : rows(std::move(tableRows))
    {
    }

    std::vector<Row> rows;
    RgbColor borderColor;
    double borderWidth = 1.0;
};

} // namespace Korvan::LibPdfGenerator

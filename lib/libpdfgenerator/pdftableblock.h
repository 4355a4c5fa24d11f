#pragma once

#include "libpdfgenerator/pdftablecell.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace Korvan::LibPdfGenerator {

// One block of a block-table row. The content's index is its kind: 0 a row of cells side by side,
// 1 a column of cells one above the other, 2 a grid (rows of cells), 3 a single cell. Without a
// width the block shares what the row's fixed widths leave of the line.
struct PdfTableBlock
{
    enum Kind : std::size_t { CellRow = 0, CellColumn = 1, CellGrid = 2, SingleCell = 3 };

    using Cells = std::vector<PdfTableCell>;
    using Content = std::variant<Cells, Cells, std::vector<Cells>, PdfTableCell>;

    Content content;
    std::optional<double> width;

    static PdfTableBlock row(Cells cells, std::optional<double> width = std::nullopt)
    {
        return {Content(std::in_place_index<CellRow>, std::move(cells)), width};
    }
    static PdfTableBlock column(Cells cells, std::optional<double> width = std::nullopt)
    {
        return {Content(std::in_place_index<CellColumn>, std::move(cells)), width};
    }
    static PdfTableBlock grid(std::vector<Cells> rows, std::optional<double> width = std::nullopt)
    {
        return {Content(std::in_place_index<CellGrid>, std::move(rows)), width};
    }
    static PdfTableBlock cell(PdfTableCell cell, std::optional<double> width = std::nullopt)
    {
        return {Content(std::in_place_index<SingleCell>, std::move(cell)), width};
    }

    Kind kind() const { return static_cast<Kind>(content.index()); }
};

// The data of a block table: rows of blocks.
using PdfBlockTableData = std::vector<std::vector<PdfTableBlock>>;

// How much of a block table was drawn: every row whole; every row, some texts cut to fit a page;
// every row but some that could not fit a page even with their texts cut; or only the rows before
// one whose data is wrong.
enum class PdfBlockTableOutcome { Whole, TextsCut, RowsSkipped, RowsLeftOut };

} // namespace Korvan::LibPdfGenerator

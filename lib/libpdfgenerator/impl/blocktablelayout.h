#pragma once

#include "libpdfgenerator/pdftableblock.h"

#include <expected>
#include <functional>
#include <string>
#include <vector>

// The page planning of block tables, apart from the drawing so that it can be checked with any
// measure of cell heights.
namespace Korvan::LibPdfGenerator::Impl::BlockTableLayout {

inline constexpr const char* emptyRowError = "Empty line(s) detected into raw table data";
inline constexpr const char* rowTooWideError = "The custom width set for the line is above the page width";
inline constexpr const char* noWidthError = "Impossible to fix a width for the cell";

using Row = std::vector<PdfTableBlock>;

// The height of a cell drawn in a column of the given width: its lines times its line spacing.
using CellHeight = std::function<double(const PdfTableCell& cell, double columnWidth)>;

// The width every block of the row gets: its own width, else an equal share of what the fixed
// widths leave of the usable width. Errors: an empty row; fixed widths that reach the usable width.
std::expected<std::vector<double>, std::string> blockWidths(const Row& row, double usableWidth);

// The share of a block without a width when the row's widths can be computed; else the usable
// width divided by the number of blocks (the error is reported when the row is drawn).
double planningDefaultWidth(const Row& row, double usableWidth);

// Estimate used for planning pages: a cell row counts its first cell, a cell column the sum of its
// cells, a grid nothing, a single cell its height. A block's own width replaces the given one.
double blockHeight(const PdfTableBlock& block, double width, const CellHeight& cellHeight);
double rowHeight(const Row& row, double defaultWidth, const CellHeight& cellHeight);

// The rows to draw: rows taller than the room left on their page are cut into segments between the
// cells of their cell columns, other blocks repeated in every segment. `usableHeight` is that of a
// whole page, `used` how much of the current page is taken already.
std::vector<Row> prepareBlockRows(const std::vector<Row>& data, double usableHeight, double used, double usableWidth,
                                  const CellHeight& cellHeight);

// The segments of one row of height `rowHeight` that does not fit in the room left (usableHeight
// - used). A row without cell columns is never cut.
std::vector<Row> splitBlockRow(const Row& row, double usableHeight, double defaultWidth, double used, double rowHeight,
                               const CellHeight& cellHeight);

} // namespace Korvan::LibPdfGenerator::Impl::BlockTableLayout

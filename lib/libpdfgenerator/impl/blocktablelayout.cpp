/*
 * Plans block tables before drawing: how wide each block of a row is, how tall a row is estimated
 * to be, and where rows must be cut to fit pages. prepareBlockRows walks the rows while tracking
 * how much of the current page is used. A row that fits is kept; one that does not goes to
 * splitBlockRow, which cuts the row's cell columns between levels of cells through columnSegment
 * and repeats the other blocks in each piece. Every height comes from the caller's CellHeight, and
 * a block's own width always overrides the row's shared one.
 */
#include "libpdfgenerator/impl/blocktablelayout.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Korvan::LibPdfGenerator::Impl::BlockTableLayout {

namespace {

double widthOf(const PdfTableBlock& block, double defaultWidth)
{
    return block.width.value_or(defaultWidth);
}

// The cell on the block's first line, or null for an empty row, column or grid. splitBlockRow
// measures it to see whether any of the row can start on the current page.
const PdfTableCell* firstCell(const PdfTableBlock& block)
{
    switch (block.kind()) {
    case PdfTableBlock::CellRow: {
        const auto& cells = std::get<PdfTableBlock::CellRow>(block.content);
        return cells.empty() ? nullptr : &cells.front();
    }
    case PdfTableBlock::CellColumn: {
        const auto& cells = std::get<PdfTableBlock::CellColumn>(block.content);
        return cells.empty() ? nullptr : &cells.front();
    }
    case PdfTableBlock::CellGrid: {
        const auto& rows = std::get<PdfTableBlock::CellGrid>(block.content);
        return rows.empty() || rows.front().empty() ? nullptr : &rows.front().front();
    }
    case PdfTableBlock::SingleCell:
        return &std::get<PdfTableBlock::SingleCell>(block.content);
    }
    return nullptr;
}

// Cells [from, to) of a cell column. Where the column is shorter than the row's longest one, the
// missing cells are empty cells formatted like its last one, so that every segment keeps the block.
PdfTableBlock columnSegment(const PdfTableBlock& block, std::size_t from, std::size_t to)
{
    const auto& cells = std::get<PdfTableBlock::CellColumn>(block.content);
    PdfTableBlock::Cells part;
    for (std::size_t k = from; k < to && k < cells.size(); ++k)
        part.push_back(cells[k]);
    // When the cut starts past the column's end, one filler cell stands in. Example: a 2-cell
    // column cut at [2, 4) gets a single empty cell copied from cell 1; an empty column stays
    // empty.
    if (part.empty() && !cells.empty()) {
        PdfTableCell filler = cells.back();
        filler.text.clear();
        part.push_back(filler);
    }
    // The block's own width is kept, so each segment's column lines up with those in the other
    // segments.
    return PdfTableBlock::column(std::move(part), block.width);
}

// The sum of the row's fixed widths and the number of blocks that share the rest.
std::pair<double, std::size_t> fixedAndShared(const Row& row)
{
    double fixed = 0.0;
    std::size_t shared = 0;
    for (const PdfTableBlock& block : row) {
        if (block.width)
            fixed += *block.width;
        else
            ++shared;
    }
    return {fixed, shared};
}

} // namespace

// Example: usable width 500 and widths (100, none, none) give fixed 100 and shared 2, so the
// result is (100, 200, 200). Fixed widths (250, 250) already reach 500 and fail, even with no
// block left to share.
std::expected<std::vector<double>, std::string> blockWidths(const Row& row, double usableWidth)
{
    if (row.empty())
        return std::unexpected(emptyRowError);
    const auto [fixed, shared] = fixedAndShared(row);
    if (fixed >= usableWidth)
        return std::unexpected(rowTooWideError);
    std::vector<double> widths;
    widths.reserve(row.size());
    for (const PdfTableBlock& block : row) {
        if (block.width)
            widths.push_back(*block.width);
        else if (shared > 0)
            widths.push_back((usableWidth - fixed) / static_cast<double>(shared));
        else
            return std::unexpected(noWidthError);
    }
    return widths;
}

// Falls back when blockWidths would fail. Example: four blocks with fixed widths summing to 600 on
// a usable width of 500 plan each block without a width at 500 / 4 = 125.
double planningDefaultWidth(const Row& row, double usableWidth)
{
    if (row.empty())
        return usableWidth;
    const auto [fixed, shared] = fixedAndShared(row);
    if (fixed < usableWidth && shared > 0)
        return (usableWidth - fixed) / static_cast<double>(shared);
    return usableWidth / static_cast<double>(row.size());
}

double blockHeight(const PdfTableBlock& block, double width, const CellHeight& cellHeight)
{
    const double w = widthOf(block, width);
    switch (block.kind()) {
    case PdfTableBlock::CellRow: {
        const auto& cells = std::get<PdfTableBlock::CellRow>(block.content);
        return cells.empty() ? 0.0 : cellHeight(cells.front(), w);
    }
    case PdfTableBlock::CellColumn: {
        double sum = 0.0;
        for (const PdfTableCell& cell : std::get<PdfTableBlock::CellColumn>(block.content))
            sum += cellHeight(cell, w);
        return sum;
    }
    case PdfTableBlock::CellGrid:
        // A grid counts as zero, so a row of grids alone plans at height 0 and always fits the
        // room left.
        return 0.0;
    case PdfTableBlock::SingleCell:
        return cellHeight(std::get<PdfTableBlock::SingleCell>(block.content), w);
    }
    return 0.0;
}

double rowHeight(const Row& row, double defaultWidth, const CellHeight& cellHeight)
{
    double height = 0.0;
    // The row is as tall as its tallest block.
    for (const PdfTableBlock& block : row)
        height = std::max(height, blockHeight(block, defaultWidth, cellHeight));
    return height;
}

std::vector<Row> prepareBlockRows(const std::vector<Row>& data, double usableHeight, double used, double usableWidth,
                                  const CellHeight& cellHeight)
{
    // At least this much counts as taken on any page, including the first; a smaller used value is
    // raised to it.
    constexpr double minimumUsed = 5.0;
    used = std::max(used, minimumUsed);
    std::vector<Row> rows;
    rows.reserve(data.size());
    for (const Row& row : data) {
        const double defaultWidth = planningDefaultWidth(row, usableWidth);
        const double h = rowHeight(row, defaultWidth, cellHeight);
        // A row whose height equals the room left counts as fitting, and its height is then added
        // to the page.
        if (h <= usableHeight - used) {
            rows.push_back(row);
            used += h;
            continue;
        }
        std::vector<Row> segments = splitBlockRow(row, usableHeight, defaultWidth, used, h, cellHeight);
        // splitBlockRow always returns at least one segment. The segments after the first go on
        // fresh pages, so the page in use afterwards holds only the last segment plus the minimum
        // margin.
        used = rowHeight(segments.back(), defaultWidth, cellHeight) + minimumUsed;
        for (Row& segment : segments)
            rows.push_back(std::move(segment));
    }
    return rows;
}

std::vector<Row> splitBlockRow(const Row& row, double usableHeight, double defaultWidth, double used, double rowHeight,
                               const CellHeight& cellHeight)
{
    // Finds the tallest first cell across the blocks. If not even that fits in the room left, a
    // row shorter than a page is moved whole to the next page. A taller row is split as if it
    // started a fresh page.
    double firstLevel = 0.0;
    for (const PdfTableBlock& block : row) {
        if (const PdfTableCell* cell = firstCell(block))
            firstLevel = std::max(firstLevel, cellHeight(*cell, widthOf(block, defaultWidth)));
    }
    if (usableHeight - used < firstLevel) {
        if (usableHeight > rowHeight)
            return {row};
        used = 0.0;
    }

    // The number of levels is the length of the longest cell column; shorter columns get a filler
    // cell in later segments.
    std::size_t levels = 0;
    bool hasColumn = false;
    for (const PdfTableBlock& block : row) {
        if (block.kind() == PdfTableBlock::CellColumn) {
            hasColumn = true;
            levels = std::max(levels, std::get<PdfTableBlock::CellColumn>(block.content).size());
        }
    }
    if (!hasColumn)
        return {row};

    // levelHeights[k] is the tallest k-th cell over all columns, so every column is cut at the
    // same level.
    std::vector<double> levelHeights(levels, 0.0);
    for (const PdfTableBlock& block : row) {
        if (block.kind() != PdfTableBlock::CellColumn)
            continue;
        const auto& cells = std::get<PdfTableBlock::CellColumn>(block.content);
        const double w = widthOf(block, defaultWidth);
        for (std::size_t k = 0; k < cells.size(); ++k)
            levelHeights[k] = std::max(levelHeights[k], cellHeight(cells[k], w));
    }

    // Greedy packing of levels into pages. Example: room 100 left of a page of 300, with levels
    // (60, 50, 120): 60 fits, but 60 + 50 does not, so there is a cut at 1 and a fresh page. Then
    // 50 + 120 fits, giving points (0, 1, 3). A first level that does not fit makes no cut but
    // moves to a fresh page, and a level taller than a page is never cut.
    double room = usableHeight - used;
    double sum = 0.0;
    std::vector<std::size_t> points{0};
    for (std::size_t k = 0; k < levels; ++k) {
        if (room < sum + levelHeights[k]) {
            if (k > 0) {
                points.push_back(k);
                sum = 0.0;
            }
            room = usableHeight;
        }
        sum += levelHeights[k];
    }
    points.push_back(levels);

    std::vector<Row> segments;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Row segment;
        segment.reserve(row.size());
        // Blocks other than cell columns are copied whole into every segment.
        for (const PdfTableBlock& block : row) {
            if (block.kind() == PdfTableBlock::CellColumn)
                segment.push_back(columnSegment(block, points[i], points[i + 1]));
            else
                segment.push_back(block);
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

} // namespace Korvan::LibPdfGenerator::Impl::BlockTableLayout

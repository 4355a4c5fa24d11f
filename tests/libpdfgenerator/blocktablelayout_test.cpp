/*
 * Tests the helpers that lay table blocks out on PDF pages. blockWidths shares the usable width
 * among cells that have no fixed width. blockHeight estimates a block's height through a supplied
 * cell-height function. prepareBlockRows and splitBlockRow cut rows whose cell columns would run
 * past a page into segments, repeating single cells and padding shorter columns. Every test uses a
 * 10-point line so the page arithmetic can be followed by hand.
 */
#include "libpdfgenerator/impl/blocktablelayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvan::LibPdfGenerator;
namespace Layout = Korvan::LibPdfGenerator::Impl::BlockTableLayout;

namespace {

// Every cell is one line of 10 points, whatever its width.
const Layout::CellHeight tenPoints = [](const PdfTableCell&, double) { return 10.0; };

// Makes a cell with only its text set.
PdfTableCell cell(const std::wstring& text)
{
    PdfTableCell c;
    c.text = text;
    return c;
}

// Makes count cells named prefix plus index, for example c0 to c3.
PdfTableBlock::Cells cells(int count, const std::wstring& prefix = L"c")
{
    PdfTableBlock::Cells result;
    for (int i = 0; i < count; ++i)
        result.push_back(cell(prefix + std::to_wstring(i)));
    return result;
}

// Returns the texts of a block holding a cell column; std::get throws for any other content.
std::vector<std::wstring> texts(const PdfTableBlock& block)
{
    std::vector<std::wstring> result;
    for (const PdfTableCell& c : std::get<PdfTableBlock::CellColumn>(block.content))
        result.push_back(c.text);
    return result;
}

// For example, a fixed 100 out of 451 leaves 351, so each of the two flexible cells gets 175.5.
TEST(BlockWidths, FixedWidthsAndSharesOfTheRest)
{
    const double usable = 451.0;
    const struct
    {
        std::vector<std::optional<double>> widths;
        std::vector<double> expected;
    } cases[] = {
        {{std::nullopt, std::nullopt, std::nullopt}, {usable / 3, usable / 3, usable / 3}},
        {{100.0, std::nullopt, std::nullopt}, {100.0, (usable - 100) / 2, (usable - 100) / 2}},
        {{100.0, 200.0}, {100.0, 200.0}},
        {{std::nullopt}, {usable}},
    };
    for (const auto& c : cases) {
        Layout::Row row;
        for (const auto& width : c.widths)
            row.push_back(PdfTableBlock::cell(cell(L"x"), width));
        const auto widths = Layout::blockWidths(row, usable);
        ASSERT_TRUE(widths.has_value()) << widths.error();
        ASSERT_EQ(widths->size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_DOUBLE_EQ((*widths)[i], c.expected[i]);
    }
}

TEST(BlockWidths, Errors)
{
    const double usable = 451.0;
    // A row with no blocks is refused with an error string instead of widths.
    EXPECT_EQ(Layout::blockWidths({}, usable).error(), "Empty line(s) detected into raw table data");
    // Exactly the usable width counts as too wide.
    const Layout::Row exact{PdfTableBlock::cell(cell(L"a"), 251.0), PdfTableBlock::cell(cell(L"b"), 200.0)};
    // 251 + 200 = 451 equals the usable width and is refused.
    EXPECT_EQ(Layout::blockWidths(exact, usable).error(), "The custom width set for the line is above the page width");
    const Layout::Row wider{PdfTableBlock::cell(cell(L"a"), 500.0), PdfTableBlock::cell(cell(L"b"))};
    // A fixed 500 exceeds 451 by itself, so the flexible neighbour does not help.
    EXPECT_EQ(Layout::blockWidths(wider, usable).error(), "The custom width set for the line is above the page width");
}

TEST(BlockHeight, EstimatesPerKind)
{
    // A row takes its tallest cell (10), a column stacks its cells (4 × 10 = 40), and a grid and
    // an empty column give 0.
    EXPECT_EQ(Layout::blockHeight(PdfTableBlock::row(cells(4)), 100, tenPoints), 10.0);
    EXPECT_EQ(Layout::blockHeight(PdfTableBlock::column(cells(4)), 100, tenPoints), 40.0);
    EXPECT_EQ(Layout::blockHeight(PdfTableBlock::grid({cells(2), cells(2)}), 100, tenPoints), 0.0);
    EXPECT_EQ(Layout::blockHeight(PdfTableBlock::cell(cell(L"x")), 100, tenPoints), 10.0);
    EXPECT_EQ(Layout::blockHeight(PdfTableBlock::column({}), 100, tenPoints), 0.0);
    // The block's own width replaces the given one.
    double seen = 0.0;
    const Layout::CellHeight widthSpy = [&](const PdfTableCell&, double width) {
        seen = width;
        return 1.0;
    };
    // The block's fixed width of 42 is passed to the height function instead of 100.
    Layout::blockHeight(PdfTableBlock::cell(cell(L"x"), 42.0), 100, widthSpy);
    EXPECT_EQ(seen, 42.0);
}

TEST(PrepareBlockRows, RowsThatFitStayWhole)
{
    const std::vector<Layout::Row> data{{PdfTableBlock::column(cells(3))}, {PdfTableBlock::column(cells(3))}};
    // The arguments are page height 700, height already used 5 and usable width 451; each 30-point
    // row fits in the 695 left.
    const auto rows = Layout::prepareBlockRows(data, 700.0, 5.0, 451.0, tenPoints);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(texts(rows[0][0]).size(), 3u);
}

TEST(PrepareBlockRows, LabelBesideALongColumnIsCutWithTheLabelRepeated)
{
    // 40 cells of 10 points beside a label; 45 points left on the page, 200 on a whole page.
    const std::vector<Layout::Row> data{{PdfTableBlock::cell(cell(L"label"), 100.0), PdfTableBlock::column(cells(40))}};
    const auto rows = Layout::prepareBlockRows(data, 200.0, 155.0, 451.0, tenPoints);

    // The first segment fills the rest of the page (4 cells), then 20 cells a page.
    ASSERT_EQ(rows.size(), 3u);
    const std::size_t expected[] = {4, 20, 16};
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Every segment repeats the label cell with its 100-point width next to the next run of
        // the column.
        ASSERT_EQ(rows[i].size(), 2u);
        EXPECT_EQ(std::get<PdfTableBlock::SingleCell>(rows[i][0].content).text, L"label");
        EXPECT_EQ(rows[i][0].width, 100.0);
        const auto segment = texts(rows[i][1]);
        ASSERT_EQ(segment.size(), expected[i]);
        EXPECT_EQ(segment.front(), L"c" + std::to_wstring(next));
        next += segment.size();
    }
    EXPECT_EQ(next, 40u);
}

TEST(PrepareBlockRows, RowThatFitsAWholePageButNotTheFirstCellMovesWhole)
{
    const std::vector<Layout::Row> data{{PdfTableBlock::column(cells(5))}};
    // 195 points are used, so the 5 left cannot hold even one 10-point cell, while the 50-point
    // row fits on a new page.
    const auto rows = Layout::prepareBlockRows(data, 200.0, 195.0, 451.0, tenPoints);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(texts(rows[0][0]).size(), 5u);
}

TEST(PrepareBlockRows, PlanningGoesOnAfterASplitRow)
{
    const std::vector<Layout::Row> data{{PdfTableBlock::column(cells(30))}, {PdfTableBlock::column(cells(18))}};
    const auto rows = Layout::prepareBlockRows(data, 200.0, 5.0, 451.0, tenPoints);
    // 30 cells: 19 on the first page (195 points left), 11 on the next; then 18 cells do not fit
    // beside the 11 (used 115) and are cut after 8.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(texts(rows[0][0]).size(), 19u);
    EXPECT_EQ(texts(rows[1][0]).size(), 11u);
    EXPECT_EQ(texts(rows[2][0]).size(), 8u);
    // The 10 cells left over from the 18 form the last segment.
    EXPECT_EQ(texts(rows[3][0]).size(), 10u);
}

TEST(SplitBlockRow, ShorterColumnsGetEmptyCellsInLaterSegments)
{
    const Layout::Row row{PdfTableBlock::column(cells(2, L"a")), PdfTableBlock::column(cells(6, L"b"))};
    // Column a runs out in the first segment, so later segments give it one empty cell; column b
    // continues where the previous segment stopped.
    const auto segments = Layout::splitBlockRow(row, 30.0, 200.0, 5.0, 60.0, tenPoints);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(texts(segments[0][0]), (std::vector<std::wstring>{L"a0", L"a1"}));
    EXPECT_EQ(texts(segments[1][0]), (std::vector<std::wstring>{L""}));
    EXPECT_EQ(texts(segments[1][1]), (std::vector<std::wstring>{L"b2", L"b3", L"b4"}));
    EXPECT_EQ(texts(segments[2][1]), (std::vector<std::wstring>{L"b5"}));
}

TEST(SplitBlockRow, RowWithoutCellColumnsIsNotCut)
{
    const Layout::Row row{PdfTableBlock::cell(cell(L"tall"))};
    const Layout::CellHeight tall = [](const PdfTableCell&, double) { return 500.0; };
    // A row made only of single cells stays one segment, even though 500 points exceeds the space
    // given.
    const auto segments = Layout::splitBlockRow(row, 200.0, 451.0, 5.0, 500.0, tall);
    ASSERT_EQ(segments.size(), 1u);
}

} // namespace

/*
 * Exercises the table side of PdfDocument. It covers the table model adapters that answer per-cell
 * queries, addTable for regular grids, and addBlockTable for rows built from fixed or shared-width
 * cells, columns and grids. Each test opens a fresh A4 document with 72-point margins, adds a
 * table, and checks the cursor, page count and returned outcome. It then saves and reads the text
 * or word positions back. Error and overflow tests route the log to stdout and capture it, to
 * check that each message appears exactly once.
 */
#include "libpdfgenerator/pdfdocument.h"
#include "libpdfgenerator/pdftablepodofoadapter.h"

#include "libutils/log.h"

#include "support/pdftools.h"
#include "support/streamcapture.h"
#include "support/tempfolder.h"

#include <gsl/narrow>
#include <gtest/gtest.h>
#include <podofo/doc/PdfFont.h>
#include <podofo/doc/PdfFontMetrics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>

using namespace Korvan::LibPdfGenerator;
using Korvan::TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// Same on every side, so the usable width on A4 is about 451 points.
constexpr double margin = 72.0;

// Builds a table cell with only text and font set; everything else keeps the PdfTableCell
// defaults.
PdfTableCell cell(const std::wstring& text, PdfFont font = {})
{
    PdfTableCell c;
    c.text = text;
    c.font = font;
    return c;
}

// Makes count cells named prefix0 up to prefix(count-1).
PdfTableBlock::Cells cells(int count, const std::wstring& prefix)
{
    PdfTableBlock::Cells result;
    for (int i = 0; i < count; ++i)
        result.push_back(cell(prefix + std::to_wstring(i)));
    return result;
}

// How many different words "<prefix><number>" the text holds.
std::size_t numbered(const std::string& text, const std::string& prefix)
{
    // Distinct suffixes are kept in a set, so a word found twice counts once. Example: with prefix
    // word, the text word1 word12 word1 yields 1, 12 and 1 again, so the result is 2; a prefix
    // with no digit after it is not counted.
    std::set<std::string> numbers;
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        std::size_t end = at + prefix.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > at + prefix.size())
            numbers.insert(text.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return numbers.size();
}

class PdfTableTest : public ::testing::Test
{
protected:
    // Replaces any earlier document, so a loop can reopen the same file name for each case; the
    // path is stored for the later save and reads.
    PdfDocument& open(const std::string& name)
    {
        file = folder.file(name);
        document = std::make_unique<PdfDocument>(file.wstring(), margin, margin, margin, margin, L"", L"",
                                                 PdfPageSize::A4, PdfOrientation::Portrait);
        return *document;
    }
    // Line spacing of the given font as the document resolves it; the default argument gives the
    // document's default font.
    double lineSpacing(const PdfFont& font = {}) { return document->getFont(font)->GetFontMetrics()->GetLineSpacing(); }
    // Cursor height at the top of a fresh page: one document line spacing below the top margin.
    double top() const { return document->pageHeight() - margin - document->lineSpacing(); }
    double usableWidth() const { return document->pageWidth() - 2 * margin; }
    // Wraps rows in a vector model with border width 1.0 and a resolver that fetches fonts from
    // the current document, so open must be called first.
    PdfTableVectorModelPoDoFoAdapter adapter(std::vector<std::vector<PdfTableCell>> rows)
    {
        return PdfTableVectorModelPoDoFoAdapter(PdfTableVectorModel{std::move(rows), {}, 1.0},
                                                [this](const std::optional<PdfFont>& f) { return document->getFont(f); });
    }
    // Saves before reading, so every call writes the file anew; page is passed on to pdfText as
    // given.
    std::string text(int page = 0)
    {
        document->save();
        return Korvan::TestSupport::pdfText(file, page);
    }

    TempFolder folder;
    fs::path file;
    std::unique_ptr<PdfDocument> document;
};

TEST_F(PdfTableTest, AdapterAnswers)
{
    open("adapter.pdf");
    PdfTableCell shaded = cell(L"x", PdfFont{L"Arial", 9.0, {0.1, 0.2, 0.3}, false, false});
    shaded.alignment = PdfAlignment::Right;
    shaded.hasBackground = true;
    shaded.background = {0.9, 0.8, 0.7};
    auto model = adapter({{cell(L"plain"), shaded}});
    // Adapter queries take the column first, then the row: column 1 of row 0 is the shaded cell.
    EXPECT_EQ(model.GetAlignment(1, 0), PoDoFo::ePdfAlignment_Right);
    EXPECT_EQ(model.GetVerticalAlignment(1, 0), PoDoFo::ePdfVerticalAlignment_Top);
    EXPECT_FALSE(model.HasBackgroundColor(0, 0));
    // A cell without a background still reports a mid grey; only HasBackgroundColor tells whether
    // the colour is used.
    EXPECT_EQ(model.GetBackgroundColor(0, 0), PoDoFo::PdfColor(0.5, 0.5, 0.5));
    EXPECT_EQ(model.GetBackgroundColor(1, 0), PoDoFo::PdfColor(0.9, 0.8, 0.7));
    EXPECT_EQ(model.GetForegroundColor(1, 0), PoDoFo::PdfColor(0.1, 0.2, 0.3));
    EXPECT_TRUE(model.HasWordWrap(0, 0));
    EXPECT_TRUE(model.HasBorders());
    EXPECT_EQ(model.GetBorderWidth(), 1.0);
    EXPECT_EQ(model.GetBorderColor(1, 0), PoDoFo::PdfColor(0.0, 0.0, 0.0));
    EXPECT_FALSE(model.HasImage(0, 0));
    EXPECT_EQ(model.GetImage(0, 0), nullptr);
    EXPECT_FLOAT_EQ(model.GetFont(1, 0)->GetFontSize(), 9.0f);
    // A negative index fails the gsl narrowing check rather than reaching the rows.
    EXPECT_THROW(model.GetText(-1, 0), gsl::narrowing_error);

    // An empty resolver makes GetFont throw bad_function_call, so fonts are resolved only when
    // asked for.
    PdfTableVectorModelPoDoFoAdapter unresolved(PdfTableVectorModel{{{cell(L"x")}}, {}, 1.0}, {});
    EXPECT_THROW(unresolved.GetFont(0, 0), std::bad_function_call);
}

TEST_F(PdfTableTest, ArrayTablesAnswerAsVectorTablesDo)
{
    open("array.pdf");
    PdfTableCell right = cell(L"right");
    right.alignment = PdfAlignment::Right;
    // Two columns fixed by the template argument and one row; the border settings travel into the
    // adapter with the table.
    PdfTableArrayModel<2> table({{cell(L"left"), right}});
    table.borderColor = {0.2, 0.4, 0.6};
    table.borderWidth = 0.5;
    PdfTableArrayModelPoDoFoAdapter<2> model(std::move(table),
                                             [this](const std::optional<PdfFont>& f) { return document->getFont(f); });
    EXPECT_EQ(model.GetAlignment(1, 0), PoDoFo::ePdfAlignment_Right);
    EXPECT_EQ(model.GetAlignment(0, 0), PoDoFo::ePdfAlignment_Left);
    EXPECT_EQ(model.GetBorderWidth(), 0.5);
    EXPECT_EQ(model.GetBorderColor(0, 0), PoDoFo::PdfColor(0.2, 0.4, 0.6));
    // Cells outside the table are the caller's error, never a read beyond the rows.
    EXPECT_THROW(model.GetText(2, 0), std::out_of_range);
    EXPECT_THROW(model.GetText(0, 1), std::out_of_range);
    // A negative index fails the narrowing check before any range test.
    EXPECT_THROW(model.GetText(0, -1), gsl::narrowing_error);
}

TEST_F(PdfTableTest, TableWithoutColumnsOrRowsDrawsNothing)
{
    open("none.pdf");
    auto model = adapter({});
    const double y = document->cursorY();
    // Zero columns or zero rows must leave the cursor and page count untouched.
    document->addTable(model, 0, 3);
    document->addTable(model, 2, 0);
    EXPECT_EQ(document->cursorY(), y);
    EXPECT_EQ(document->pageCount(), 1);
}

TEST_F(PdfTableTest, KeyValueTableSharesTheWidthAndGrowsWithWrappedText)
{
    open("keyvalue.pdf");
    std::wstring longValue;
    for (int i = 0; i < 40; ++i)
        longValue += L"word" + std::to_wstring(i) + L" ";
    auto model = adapter({{cell(L"Key"), cell(L"Value")}, {cell(L"Long"), cell(longValue)}});
    const double before = document->cursorY();
    // No widths are given, so the two columns share the usable width and the cursor ends at its
    // right edge.
    document->addTable(model, 2, 2);
    EXPECT_NEAR(document->cursorX(), margin + usableWidth(), 1e-6);
    // The table height in default line spacings must be whole, and more than three because the
    // long value wraps.
    const double rows = (before - document->cursorY()) / lineSpacing();
    EXPECT_NEAR(rows, std::round(rows), 1e-6);
    EXPECT_GT(rows, 3.0); // the long value wraps over several lines
    EXPECT_EQ(numbered(text(), "word"), 40u);
}

TEST_F(PdfTableTest, LongTableContinuesAtTheTopOfNewPages)
{
    open("long.pdf");
    std::vector<std::vector<PdfTableCell>> rows;
    for (int i = 0; i < 120; ++i)
        rows.push_back({cell(L"key" + std::to_wstring(i)), cell(L"value" + std::to_wstring(i))});
    auto model = adapter(rows);
    // Fixed widths summing to 300, so the cursor ends 300 past the left margin.
    const double widths[] = {100.0, 200.0};
    document->addTable(model, 2, 120, widths);
    ASSERT_GE(document->pageCount(), 2);
    EXPECT_NEAR(document->cursorX(), margin + 300.0, 1e-6);
    // Whole rows below the top of the last page.
    const double rowsOnLastPage = (top() - document->cursorY()) / lineSpacing();
    EXPECT_NEAR(rowsOnLastPage, std::round(rowsOnLastPage), 1e-6);
    const std::string all = text();
    std::size_t at = 0;
    for (int i = 0; i < 120; ++i) {
        // Each key is searched after the previous one, so all 120 must appear in order; the
        // trailing space keeps key1 from matching key10.
        at = all.find("key" + std::to_string(i) + " ", at);
        ASSERT_NE(at, std::string::npos) << i;
    }
    const auto secondPage = Korvan::TestSupport::pdfWords(file, 2);
    ASSERT_FALSE(secondPage.empty());
    // The first word on page 2 sits near margin plus one line spacing from the top, so rows
    // restart at the top of the new page.
    EXPECT_NEAR(secondPage.front().yMin, margin + document->lineSpacing(), 3.0);
}

TEST_F(PdfTableTest, LargeBoldCellsAreMeasuredInTheirOwnFont)
{
    open("bold.pdf");
    const PdfFont big{L"Arial", 16.0, {}, true, false};
    std::wstring words;
    for (int i = 0; i < 30; ++i)
        words += L"bold" + std::to_wstring(i) + L" ";
    auto model = adapter({{cell(L"key"), cell(words, big)}});
    // 300 plus 151 is the whole usable width; the narrow column must wrap 16-point bold text
    // measured in that font so that all 30 words show.
    const double widths[] = {300.0, 151.0};
    document->addTable(model, 2, 1, widths);
    EXPECT_EQ(numbered(text(), "bold"), 30u);
}

TEST_F(PdfTableTest, BlockRowWidthsAreFixedOrShared)
{
    open("widths.pdf");
    // One cell of fixed width 100 and two that share the rest equally.
    ASSERT_EQ(document->addBlockTable({{PdfTableBlock::cell(cell(L"a"), 100.0), PdfTableBlock::cell(cell(L"b")),
                                        PdfTableBlock::cell(cell(L"c"))}}),
              PdfBlockTableOutcome::Whole);
    document->save();
    const auto words = Korvan::TestSupport::pdfWords(file, 1);
    ASSERT_EQ(words.size(), 3u);
    const double rest = (usableWidth() - 100.0) / 2.0;
    // Each word starts about one point inside its cell; with rest = (451 - 100) / 2, the third
    // starts at margin + 100 + rest.
    EXPECT_NEAR(words[0].xMin, margin + 1.0, 1.0);
    EXPECT_NEAR(words[1].xMin, margin + 100.0 + 1.0, 1.0);
    EXPECT_NEAR(words[2].xMin, margin + 100.0 + rest + 1.0, 1.0);
}

TEST_F(PdfTableTest, ShortColumnBesideALongOneIsStretchedToTheSameHeight)
{
    open("stretch.pdf");
    const double before = document->cursorY();
    // Two cells beside four: the row takes the taller column's height.
    ASSERT_EQ(document->addBlockTable({{PdfTableBlock::column(cells(2, L"short")), PdfTableBlock::column(cells(4, L"long"))}}),
              PdfBlockTableOutcome::Whole);
    const double height = before - document->cursorY();
    EXPECT_NEAR(height, 4 * lineSpacing(), 1e-6);
    document->save();
    const auto words = Korvan::TestSupport::pdfWords(file, 1);
    auto find = [&](const std::string& name) {
        auto it = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.text == name; });
        EXPECT_NE(it, words.end()) << name;
        return it == words.end() ? 0.0 : it->yMin;
    };
    // The short cells are stretched so that two fill the height four long cells do, giving a
    // spacing of height/2 against height/4.
    EXPECT_NEAR(find("short1") - find("short0"), height / 2.0, 0.5);
    EXPECT_NEAR(find("long1") - find("long0"), height / 4.0, 0.5);
}

TEST_F(PdfTableTest, LabelBesideALongColumnIsCutAcrossPagesWithTheLabelRepeated)
{
    open("split.pdf");
    // Ten newlines push the table down so its long column cannot finish on page 1.
    document->addText(L"Text before the table\n\n\n\n\n\n\n\n\n\n");
    ASSERT_EQ(document->addBlockTable({{PdfTableBlock::cell(cell(L"Label"), 100.0), PdfTableBlock::column(cells(80, L"cell"))}}),
              PdfBlockTableOutcome::Whole);
    ASSERT_EQ(document->pageCount(), 2);
    // The comma expression saves the file before page 1 is read.
    const std::string first = Korvan::TestSupport::pdfText((document->save(), file), 1);
    const std::string second = Korvan::TestSupport::pdfText(file, 2);
    EXPECT_NE(first.find("Label"), std::string::npos);
    // The label appears on both pages, repeated beside each part of the column.
    EXPECT_NE(second.find("Label"), std::string::npos);
    const std::string all = first + second;
    // The newline after the number keeps cell1 from matching cell10.
    for (int i = 0; i < 80; ++i)
        EXPECT_NE(all.find("cell" + std::to_string(i) + "\n"), std::string::npos) << i;
    // The first segment fills the first page down to the bottom margin.
    const auto words = Korvan::TestSupport::pdfWords(file, 1);
    double lowest = 0.0;
    for (const auto& w : words)
        lowest = std::max(lowest, w.yMax);
    // Word coordinates count down from the page top, so the lowest word on page 1 must lie within
    // two line spacings of the bottom margin.
    EXPECT_GT(lowest, document->pageHeight() - margin - 2 * lineSpacing());
}

TEST_F(PdfTableTest, NarrowRowsContinueOnTheSameLine)
{
    open("narrow.pdf");
    const double y = document->cursorY();
    // Two rows of width 100 fit beside each other, so the cursor stays on the same line and moves
    // right by 200.
    ASSERT_EQ(document->addBlockTable({{PdfTableBlock::cell(cell(L"a"), 100.0)}, {PdfTableBlock::cell(cell(L"b"), 100.0)}}),
              PdfBlockTableOutcome::Whole);
    EXPECT_NEAR(document->cursorX(), margin + 200.0, 1e-6);
    EXPECT_EQ(document->cursorY(), y);
    // A later table 250 wide is expected to end back at the left margin, one line lower.
    ASSERT_EQ(document->addBlockTable({{PdfTableBlock::cell(cell(L"c"), 250.0)}}), PdfBlockTableOutcome::Whole);
    EXPECT_NEAR(document->cursorX(), margin, 1e-6);
    EXPECT_NEAR(document->cursorY(), y - lineSpacing(), 1e-6);
}

TEST_F(PdfTableTest, DataErrorsStopTheTableAndAreLoggedOnce)
{
    const struct
    {
        PdfBlockTableData data;
        std::string error;
    } cases[] = {
        {{{PdfTableBlock::cell(cell(L"drawn"))}, {}, {PdfTableBlock::cell(cell(L"never"))}},
         "Empty line(s) detected into raw table data"},
        {{{PdfTableBlock::cell(cell(L"drawn"))},
          {PdfTableBlock::cell(cell(L"a"), 251.0), PdfTableBlock::cell(cell(L"b"), 200.0)}},
         "The custom width set for the line is above the page width"},
    };
    // Routes the log to the console so the capture on std::cout can read it; the sinks are removed
    // at the end of the test.
    Korvan::LibUtils::initConsoleLogging();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        open("errors.pdf");
        const double before = document->cursorY();
        Korvan::TestSupport::StreamCapture capture(std::cout);
        EXPECT_EQ(document->addBlockTable(c.data), PdfBlockTableOutcome::RowsLeftOut);
        // Flushes so buffered log output reaches the capture before it is read.
        std::cout.flush();
        const std::string log = capture.text();
        const auto logged = log.find(c.error + ", the table building is canceled.");
        EXPECT_NE(logged, std::string::npos) << log;
        // The search restarts 30 characters past the error text, which lands inside the first
        // canceled (it begins 25 characters later), so any hit is a second log line.
        EXPECT_EQ(log.find("canceled", logged + c.error.size() + 30), std::string::npos) << log; // once
        EXPECT_NEAR(before - document->cursorY(), lineSpacing(), 1e-6); // the first row was drawn
        const std::string all = text();
        EXPECT_NE(all.find("drawn"), std::string::npos);
        EXPECT_EQ(all.find("never"), std::string::npos);
    }
    Korvan::LibUtils::removeLogSinks();
}

TEST_F(PdfTableTest, RowsTallerThanAWholePageAreDrawnWithTheirLongestTextsCut)
{
    std::wstring lines;
    for (int i = 0; i < 80; ++i)
        lines += L"line" + std::to_wstring(i) + L"\n";
    // A single word of 20000 characters cannot wrap to fit any page.
    const std::wstring word(20000, L'w');
    const struct
    {
        const char* name;
        PdfBlockTableData data;
    } cases[] = {
        {"many lines", {{PdfTableBlock::cell(cell(L"before"))}, {PdfTableBlock::cell(cell(L"label"), 100.0), PdfTableBlock::cell(cell(lines))},
                        {PdfTableBlock::cell(cell(L"after"))}}},
        {"one long word", {{PdfTableBlock::cell(cell(L"before"))}, {PdfTableBlock::cell(cell(L"label"), 100.0), PdfTableBlock::cell(cell(word))},
                           {PdfTableBlock::cell(cell(L"after"))}}},
    };
    Korvan::LibUtils::initConsoleLogging();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("tall.pdf");
        Korvan::TestSupport::StreamCapture capture(std::cout);
        // Both kinds of too-tall row are drawn with their texts cut rather than left out.
        EXPECT_EQ(document->addBlockTable(c.data), PdfBlockTableOutcome::TextsCut);
        std::cout.flush();
        const std::string log = capture.text();
        const auto logged = log.find("A table row is taller than a whole page: its longest texts are cut to fit");
        EXPECT_NE(logged, std::string::npos) << log;
        // Restarting 30 characters after the message start skips its own word taller, so a hit
        // means it was logged twice.
        EXPECT_EQ(log.find("taller", logged + 30), std::string::npos) << log; // once
        const std::string all = text();
        for (const char* expected : {"before", "label", "after", "\u2026"})
            EXPECT_NE(all.find(expected), std::string::npos) << expected;
        // The last of the eighty lines is cut away.
        EXPECT_EQ(all.find("line79"), std::string::npos);
        EXPECT_LE(document->pageCount(), 3);
    }
    Korvan::LibUtils::removeLogSinks();
}

// A grid keeps one line a cell however short its texts get: with more lines than a page holds it
// cannot be drawn. Only that row is left out, and every row after it is drawn.
TEST_F(PdfTableTest, AnUnfittableRowIsLeftOutAloneAndTheRowsAfterItAreDrawn)
{
    // 120 rows of one line each: taller than a page, and a grid cannot shorten its lines.
    const auto tallGrid = [](const std::wstring& prefix) {
        std::vector<PdfTableBlock::Cells> rows;
        for (int i = 0; i < 120; ++i)
            rows.push_back({cell(prefix + std::to_wstring(i)), cell(L"v")});
        return PdfTableBlock::grid(std::move(rows));
    };
    std::wstring lines;
    for (int i = 0; i < 80; ++i)
        lines += L"line" + std::to_wstring(i) + L"\n";
    const struct
    {
        const char* name;
        PdfBlockTableData data;
        std::size_t leftOut;
        std::vector<std::string> drawn;
    } cases[] = {
        {"one in the middle",
         {{PdfTableBlock::cell(cell(L"before"))}, {tallGrid(L"grid")}, {PdfTableBlock::cell(cell(L"after1"))},
          {PdfTableBlock::cell(cell(L"after2"))}},
         1, {"before", "after1", "after2"}},
        {"two in a row, beside a label",
         {{PdfTableBlock::cell(cell(L"before"))}, {PdfTableBlock::cell(cell(L"label"), 100.0), tallGrid(L"grid")},
          {tallGrid(L"grid")}, {PdfTableBlock::cell(cell(L"after1"))}},
         2, {"before", "after1"}},
        {"the first, then one cut to fit",
         {{tallGrid(L"grid")}, {PdfTableBlock::cell(cell(L"label"), 100.0), PdfTableBlock::cell(cell(lines))},
          {PdfTableBlock::cell(cell(L"after1"))}},
         1, {"label", "line0", "after1"}},
        {"the last",
         {{PdfTableBlock::cell(cell(L"before"))}, {tallGrid(L"grid")}},
         1, {"before"}},
    };
    Korvan::LibUtils::initConsoleLogging();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("unfittable.pdf");
        Korvan::TestSupport::StreamCapture capture(std::cout);
        // Each case reports skipped rows, logs one line per left-out grid and never cancels the
        // table.
        EXPECT_EQ(document->addBlockTable(c.data), PdfBlockTableOutcome::RowsSkipped);
        std::cout.flush();
        const std::string log = capture.text();
        std::size_t logged = 0;
        for (auto at = log.find("left out of the table"); at != std::string::npos; at = log.find("left out of the table", at + 1))
            ++logged;
        EXPECT_EQ(logged, c.leftOut) << log;
        EXPECT_EQ(log.find("canceled"), std::string::npos) << log;
        const std::string all = text();
        for (const std::string& expected : c.drawn)
            EXPECT_NE(all.find(expected), std::string::npos) << expected;
        // No text of any grid reaches the file.
        EXPECT_EQ(numbered(all, "grid"), 0u);
    }
    Korvan::LibUtils::removeLogSinks();
}

} // namespace

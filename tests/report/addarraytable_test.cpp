/*
 * Checks how addArrayTable lays out fixed-column tables in a portrait A4 document with 72-point
 * margins. By default the columns split the text width evenly, given widths are used as they are,
 * and wrapped text pushes the following row down. An empty model leaves the cursor where it was.
 * Tests that read the file back save the document inside an inner scope and then read the first
 * page's words, with their boxes, through the pdftools helpers.
 */
#include "report/addarraytable.h"
#include "report/reportcells.h"

#include "libpdfgenerator/pdfdocument.h"

#include "support/datasetfixtures.h"
#include "support/pdftools.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvan;
using LibPdfGenerator::PdfDocument;

namespace {

class AddArrayTableTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    // Portrait A4 with 72 points on every side, so the usable width is 595 − 144 = 451 points; the
    // file must be saved before its words can be read.
    PdfDocument open()
    {
        return PdfDocument(folder.file("t.pdf").wstring(), 72, 72, 72, 72, L"a", L"t", LibPdfGenerator::PdfPageSize::A4,
                           LibPdfGenerator::PdfOrientation::Portrait);
    }

    // Returns the first word whose text matches exactly, or nullptr; the pointer points into the
    // caller's vector and is valid only while that vector lives.
    const TestSupport::PdfWord* word(const std::vector<TestSupport::PdfWord>& words, const std::string& text)
    {
        for (const auto& w : words) {
            if (w.text == text)
                return &w;
        }
        return nullptr;
    }

    TestSupport::TempFolder folder;
    Tarnwell::ReportCells cells;
};

TEST_F(AddArrayTableTest, ThreeColumnsShareThePortraitTextWidth)
{
    {
        PdfDocument document = open();
        Tarnwell::addArrayTable(document, cells.makeArrayTable<3>({L"Left", L"Middle", L"Right"}, {{L"x", L"", L"z"}}));
        document.save();
    }
    const auto words = TestSupport::pdfWords(folder.file("t.pdf"), 1);
    // Three equal columns of 451 / 3 ≈ 150.33 points put the header centres at about 147.2, 297.5
    // and 447.8 points from the page edge.
    const double column = (595.0 - 144.0) / 3.0;
    const char* headers[] = {"Left", "Middle", "Right"};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(headers[c]);
        const auto* w = word(words, headers[c]);
        ASSERT_NE(w, nullptr);
        // Centred in its column.
        EXPECT_NEAR((w->xMin + w->xMax) / 2.0, 72.0 + column * (c + 0.5), 1.5);
    }
    // The empty middle value of the only data row is drawn as n.a.
    EXPECT_NE(word(words, "n.a."), nullptr);
}

TEST_F(AddArrayTableTest, GivenWidthsAndWrappedTextGrowTheRow)
{
    {
        PdfDocument document = open();
        LibPdfGenerator::PdfTableArrayModel<2> table({{cells.makeValueCell(L"one two three four five six seven eight"),
                                                       cells.makeValueCell(L"x40")},
                                                      {cells.makeValueCell(L"below"), cells.makeValueCell(L"", true)}});
        Tarnwell::addArrayTable<2>(document, std::move(table), std::array{110.0, 35.0});
        document.save();
    }
    const auto words = TestSupport::pdfWords(folder.file("t.pdf"), 1);
    const auto* one = word(words, "one");
    const auto* eight = word(words, "eight");
    const auto* below = word(words, "below");
    const auto* repeat = word(words, "x40");
    ASSERT_TRUE(one && eight && below && repeat);
    // The long first cell wraps within its 110 points, so "eight" lies below "one"; the second row
    // then starts below the tallest cell of the first row.
    EXPECT_GT(eight->yMin, one->yMax);
    EXPECT_GT(below->yMin, eight->yMax);
    // The second column starts at 72 + 110 and is 35 wide, so its centre is at 199.5.
    EXPECT_NEAR((repeat->xMin + repeat->xMax) / 2.0, 72.0 + 110.0 + 17.5, 1.5);
}

TEST_F(AddArrayTableTest, NoRowsDrawNothing)
{
    PdfDocument document = open();
    const double before = document.cursorY();
    Tarnwell::addArrayTable(document, LibPdfGenerator::PdfTableArrayModel<4>());
    // A model without rows, not even a header row, adds nothing and leaves the cursor where it
    // was.
    EXPECT_EQ(document.cursorY(), before);
}

} // namespace

/*
 * Tests the export writers: CsvWriter quoting, the text that toCsvText gives each kind of cell
 * value, the file-name cleaning used for export paths, and the XlsxWritter workbook output. The
 * CSV tests write into an in-memory QBuffer and compare exact bytes. The XLSX tests create a
 * writer, add sheets and rows, and call save() inside a scope, so the writer is destroyed before
 * its file is checked. They then unzip the saved workbook and search its XML entries as plain
 * text.
 */
#include "liblumetqt/export/csvwriter.h"
#include "liblumetqt/export/exportpaths.h"
#include "liblumetqt/export/xlsxwritter.h"
#include "support/tempfolder.h"
#include "support/zipreader.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <gsl/narrow>

#include <cmath>
#include <limits>

using namespace Korvan;
using LibLumetQt::IO::CsvWriter;
using LibLumetQt::IO::XlsxWritter;

namespace {

// Writes the header when the writer is built, then each row in order, and calls finish() before
// reading the buffer. Returning std::string lets each test spell the exact bytes, including line
// ends and UTF-8 sequences.
std::string csvOf(const std::vector<std::wstring>& header, const std::vector<std::vector<std::wstring>>& rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter writer(buffer, header);
    for (const auto& row : rows)
        writer.writeRow(row);
    writer.finish();
    return buffer.data().toStdString();
}

TEST(CsvWriterTest, QuotesFieldsAsRfc4180Asks)
{
    struct Case
    {
        std::wstring field;
        std::string line;
    };
    // Each case pairs one field with the second line expected for it. A field is quoted only when
    // it holds a comma, a quote, LF or CR, and an inner quote is doubled, so a"b becomes "a""b".
    // An empty field stays unquoted, and a non-ASCII character comes out as UTF-8 bytes.
    const std::vector<Case> cases{
        {L"plain", "x,plain\n"},
        {L"a,b", "x,\"a,b\"\n"},
        {L"a\"b", "x,\"a\"\"b\"\n"},
        {L"two\nlines", "x,\"two\nlines\"\n"},
        {L"cr\r", "x,\"cr\r\"\n"},
        {L"", "x,\n"},
        {L"\u00b5l", "x,\xc2\xb5l\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        // The second header cell "h,2" needs quoting too, so every case also checks that header
        // cells follow the same rule as data cells.
        EXPECT_EQ(csvOf({L"h1", L"h,2"}, {{L"x", c.field}}), "h1,\"h,2\"\n" + c.line);
    }
}

TEST(CsvWriterTest, HeaderOnlyTableHasOneLine)
{
    // With no rows the output is only the header line and its newline.
    EXPECT_EQ(csvOf({L"A", L"B"}, {}), "A,B\n");
}

// toCsvText prints integers in full, as the 2^32 case shows, and doubles with six decimals. NaN
// prints as "nan" whatever its sign, while infinities keep their sign. A Percentage prints its
// value followed by %, so 12.5 becomes "12.500000%".
TEST(CsvWriterTest, CellTexts)
{
    using Percentage = XlsxWritter::Percentage;
    struct Case
    {
        XlsxWritter::CellValue value;
        std::wstring text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The guard adds an apostrophe to text starting with =, + or @, and to text starting with -
    // unless the text reads as a number such as -3.5 or +12. An = after the first character has no
    // effect, and the double -12.0 is not text, so it is never guarded.
    const std::vector<Case> cases{
        {std::wstring(L"n.a."), L"n.a."},
        {std::uint64_t{4294967296}, L"4294967296"},
        {0.5, L"0.500000"},
        {-3.25, L"-3.250000"},
        {1234.0, L"1234.000000"},
        {std::numeric_limits<double>::quiet_NaN(), L"nan"},
        {-std::numeric_limits<double>::quiet_NaN(), L"nan"},
        {inf, L"inf"},
        {-inf, L"-inf"},
        {Percentage{12.5}, L"12.500000%"},
        {Percentage{50}, L"50.000000%"},
        {Percentage{-inf}, L"-inf%"},
        // Formula guard on texts only.
        {std::wstring(L"=SUM(A1:A3)"), L"'=SUM(A1:A3)"},
        {std::wstring(L"+cmd"), L"'+cmd"},
        {std::wstring(L"@x"), L"'@x"},
        {std::wstring(L"-x"), L"'-x"},
        {std::wstring(L"-3.5"), L"-3.5"},
        {std::wstring(L"+12"), L"+12"},
        {std::wstring(L"a=b"), L"a=b"},
        {-12.0, L"-12.000000"},
    };
    for (const auto& c : cases) {
        // Labels each failure with the length of the rendered text.
        SCOPED_TRACE(LibLumetQt::IO::toCsvText(c.value).size());
        EXPECT_EQ(LibLumetQt::IO::toCsvText(c.value), c.text);
    }
}

TEST(ExportPathsTest, CleanNamePartKeepsNamesInsideTheirFolder)
{
    // Separators, <>:"|?* and tab each become one underscore. Dots survive, except that a name
    // made only of "." or ".." turns each dot into an underscore. So "../../x" becomes ".._.._x":
    // the dots stay, but no separator is left to climb out of the folder.
    const std::vector<std::pair<std::wstring, std::wstring>> cases{
        {L"Exp 7", L"Exp 7"},     {L"a:b?", L"a_b_"},     {L"<>|*\"", L"_____"},
        {L"../../x", L".._.._x"}, {L"a\\b/c", L"a_b_c"},  {L"..", L"__"},
        {L".", L"_"},             {L"tab\there", L"tab_here"}, {L"a.b", L"a.b"},
    };
    for (const auto& [name, cleaned] : cases)
        EXPECT_EQ(LibLumetQt::IO::cleanNamePart(name), cleaned);
}

// Each test gets a fresh temporary folder. entries() maps every entry name in the saved zip to its
// contents.
class XlsxWritterTest : public ::testing::Test
{
protected:
    std::map<std::string, std::string> entries(const std::string& name) { return TestSupport::readZipEntries(folder.file(name)); }
    TestSupport::TempFolder folder;
};

TEST_F(XlsxWritterTest, SheetsInOrderWithFrozenHeaderAndTypedCells)
{
    const auto path = folder.file("book.xlsx");
    {
        XlsxWritter writer(path.wstring());
        auto advanced = writer.addSheet(L"QC_Advanced", {L"A", L"B"});
        auto results = writer.addSheet(L"Results", {L"Text", L"Count", L"Real", L"Percent", L"Nan", L"Inf", L"MinusInf"});
        const double inf = std::numeric_limits<double>::infinity();
        results.addRow({std::wstring(L"x"), std::uint64_t{7}, 2.5, XlsxWritter::Percentage{50},
                        std::numeric_limits<double>::quiet_NaN(), inf, -inf});
        // Before save() the writer has created nothing at the target path.
        EXPECT_FALSE(std::filesystem::exists(path));
        writer.save();
        (void)advanced;
    }
    const auto files = entries("book.xlsx");
    const auto& workbook = files.at("xl/workbook.xml");
    const auto qc = workbook.find("name=\"QC_Advanced\"");
    const auto results = workbook.find("name=\"Results\"");
    ASSERT_NE(qc, std::string::npos);
    ASSERT_NE(results, std::string::npos);
    EXPECT_LT(qc, results);
    // Looking for any further <sheet element after the Results entry shows there are exactly two
    // sheets.
    EXPECT_EQ(workbook.find("<sheet ", results + 1), std::string::npos) << "exactly two sheets";

    // sheet1 is QC_Advanced, which holds only a header. Its pane still starts at B2, and it has no
    // row 2 because no data row was added.
    const auto& empty = files.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(empty.find("topLeftCell=\"B2\""), std::string::npos);
    EXPECT_EQ(empty.find("<row r=\"2\""), std::string::npos);

    const auto& sheet = files.at("xl/worksheets/sheet2.xml");
    EXPECT_NE(sheet.find("topLeftCell=\"B2\""), std::string::npos);
    // Row 1 holds the header, so the first data row is row 2. Integers and doubles are stored as
    // plain <v> numbers with no type attribute.
    EXPECT_NE(sheet.find("<c r=\"B2\"><v>7</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"C2\"><v>2.5</v></c>"), std::string::npos);
    // The percent value is stored divided by 100 with the style that carries format 9.
    EXPECT_NE(sheet.find("<c r=\"D2\" s=\"1\"><v>0.5</v></c>"), std::string::npos);
    const auto& styles = files.at("xl/styles.xml");
    EXPECT_NE(styles.find("numFmtId=\"9\""), std::string::npos);
    const auto& strings = files.at("xl/sharedStrings.xml");
    // NaN and the infinities become shared strings rather than numbers, next to header texts such
    // as Percent.
    for (const auto* text : {"<t>nan</t>", "<t>inf</t>", "<t>-inf</t>", "<t>Percent</t>"})
        EXPECT_NE(strings.find(text), std::string::npos) << text;
    // After a successful save, no file named path + ".partial" is left beside the workbook.
    EXPECT_FALSE(std::filesystem::exists(folder.file("book.xlsx").string() + ".partial"));
}

TEST_F(XlsxWritterTest, ValuesACellCannotHoldAreRefused)
{
    XlsxWritter writer(folder.file("refused.xlsx").wstring());
    auto sheet = writer.addSheet(L"Results", {L"A"});
    // 4294967296 is one above the 32-bit unsigned maximum and throws; 4294967295 is accepted.
    EXPECT_THROW(sheet.addRow({std::uint64_t{4294967296}}), gsl::narrowing_error);
    EXPECT_NO_THROW(sheet.addRow({std::uint64_t{4294967295}}));
    EXPECT_NO_THROW(sheet.addRow({std::wstring(32767, L'x')}));
    // Text is limited to 32767 characters. One more throws a runtime_error whose message names
    // that limit.
    try {
        sheet.addRow({std::wstring(32768, L'x')});
        FAIL() << "a text too long for a cell was written";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("32767"), std::string::npos);
    }
}

TEST_F(XlsxWritterTest, UnsavedWorkbookLeavesNoFile)
{
    {
        XlsxWritter writer(folder.file("unsaved.xlsx").wstring());
        writer.addSheet(L"Results", {L"A"}).addRow({std::wstring(L"v")});
    }
    // Destroying an unsaved writer leaves the folder completely empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(XlsxWritterTest, UnwritableWorkbookIsReportedAndEarlierFileKept)
{
    const auto missing = folder.file("missing/book.xlsx");
    XlsxWritter writer(missing.wstring());
    writer.addSheet(L"Results", {L"A"});
    try {
        // Saving into a folder that does not exist throws, and the message is the target path
        // followed by " is unwritable".
        writer.save();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), missing.string() + " is unwritable");
    }

    // A folder where the workbook should go cannot be replaced.
    std::filesystem::create_directory(folder.file("taken.xlsx"));
    XlsxWritter taken(folder.file("taken.xlsx").wstring());
    taken.addSheet(L"Results", {L"A"});
    // When a directory already sits at the target path, save throws and leaves that directory in
    // place.
    EXPECT_THROW(taken.save(), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.xlsx")));
    // The only entry left in the folder is that directory, so the failed save removed any file it
    // had started.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
}

TEST_F(XlsxWritterTest, MergeKeepsTheCaptionOfItsFirstCell)
{
    {
        XlsxWritter writer(folder.file("merge.xlsx").wstring());
        // The captions sit at columns 3 and 5, each followed by an empty cell that the merges will
        // cover.
        auto sheet = writer.addSheet(L"PP_result", {L"", L"", L"Caption", L"", L"Other", L""});
        sheet.addRow({std::wstring(L"a"), std::wstring(L"b"), std::wstring(L"c"), std::wstring(L"d"), std::wstring(L"e"),
                      std::wstring(L"f")});
        // mergeCells takes 1-based first column, first row, last column and last row. (3, 1, 4, 1)
        // becomes the range C1:D1.
        sheet.mergeCells(3, 1, 4, 1);
        sheet.mergeCells(5, 1, 6, 1);
        writer.save();
    }
    const auto files = entries("merge.xlsx");
    const auto& sheet = files.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<mergeCell ref=\"C1:D1\"/>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<mergeCell ref=\"E1:F1\"/>"), std::string::npos);
    // The merged caption of the first cell is still written to the shared strings.
    EXPECT_NE(files.at("xl/sharedStrings.xml").find("<t>Caption</t>"), std::string::npos);
}

} // namespace

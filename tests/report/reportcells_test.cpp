/*
 * Tests the text formatting helpers and the cell factories of ReportCells that the report's tables
 * are built from. Number formats are checked twice: under the current locales, and with comma
 * decimals set both as the global C++ locale and as Qt's default locale. Their output must
 * therefore stay the same whatever the locale. The cell tests pin the fonts, alignments and colour
 * roles that other tests compare against. These roles are a white background for values, the
 * header colour, the text colour, and the shading grey used for alternate rows.
 */
#include "report/reportcells.h"
#include "report/reporttexts.h"

#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <chrono>
#include <cmath>
#include <limits>
#include <functional>
#include <locale>
#include <string>

using namespace Korvan;
using namespace Korvan::Tarnwell;
using LibPdfGenerator::PdfAlignment;
using LibPdfGenerator::PdfTableBlock;
using LibPdfGenerator::PdfTableCell;

namespace {

// A locale that writes 1234.5 as "1.234,5".
struct CommaDecimals : std::numpunct<wchar_t>
{
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // Groups of three digits, so a formatter that used the global locale would also show the dot
    // as a thousands separator.
    std::string do_grouping() const override { return "\3"; }
};

// Runs the checks once as they are and once with a comma as the decimal point everywhere the
// process lets a locale be chosen.
void underBothLocales(const std::function<void()>& checks)
{
    // The first pass runs under whatever locales are current, the second under the comma locale.
    checks();
    // std::locale::global returns the locale it replaces, which is restored at the end; the facet
    // created with new is owned by the new locale.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const QLocale previousQt;
    // Qt keeps its own default locale, separate from the C++ global one, so it is switched as
    // well.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    checks();
    // Restoring runs even after failed checks, because a failed EXPECT inside the checks does not
    // leave the function.
    QLocale::setDefault(previousQt);
    std::locale::global(previous);
}

const std::wstring cpPerMicroLitre = L" cp/\u03bcL";

TEST(ReportFormats, NumbersAreFixedTrimmedAndAlwaysWithAPoint)
{
    underBothLocales([] {
        // formatFixed rounds to the given number of decimals, drops trailing zeros and a bare
        // point, and writes values that round to zero as 0 whatever their sign: 1e-6 and -1e-6
        // both give 0.
        const struct
        {
            double value;
            int decimals;
            std::wstring text;
        } fixed[] = {{2.5, 5, L"2.5"},       {12.0, 5, L"12"},   {1e-6, 5, L"0"},  {-0.25, 5, L"-0.25"}, {7.0, 1, L"7"},
                     {0.5, 5, L"0.5"},       {100.0, 5, L"100"}, {-1e-6, 5, L"0"}, {1234.56789, 5, L"1234.56789"}};
        for (const auto& c : fixed)
            EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;

        // Values below 1000 round to two decimals (3.14159 gives 3.14, 999.96 rounds up to 1000),
        // while values from 1000 upward lose their decimals: 1000.6 gives 1000 and 12345.67 gives
        // 12345.
        const struct
        {
            double value;
            std::wstring text;
        } concentrations[] = {{12345.67, L"12345"}, {3.14159, L"3.14"}, {1000.4, L"1000"},
                              {1000.6, L"1000"},    {999.96, L"1000"},    {20.0, L"20"},      {0.0, L"0"}};
        for (const auto& c : concentrations)
            EXPECT_EQ(formatConcentration(c.value), c.text + cpPerMicroLitre) << c.value;

        // formatPercent takes a fraction, so 0.5 is 50 % and 0.0123 is 1.23 %; numberText rounds
        // to a whole number, so 1.96 gives 2.
        EXPECT_EQ(formatPercent(0.5), L"50 %");
        EXPECT_EQ(numberText(1.96), L"2");
        EXPECT_EQ(formatFixed(0.123456, 5), L"0.12346");
        // NaN prints as nan and infinities as inf, keeping the sign.
        EXPECT_EQ(formatFixed(std::nan(""), 5), L"nan");
        EXPECT_EQ(formatPercent(-std::numeric_limits<double>::infinity()), L"-inf %");
        EXPECT_EQ(formatPercent(0.0123), L"1.23 %");
        // 0.0000123 is 0.00123 %, which three decimals show as 0.001 %.
        EXPECT_EQ(formatSmallPercent(0.0000123), L"0.001 %");
        // A missing concentration is an empty text, without the unit.
        EXPECT_EQ(formatOptionalConcentration(std::nullopt), L"");
        EXPECT_EQ(formatOptionalConcentration(1.5), L"1.5" + cpPerMicroLitre);
    });
}

// The offset is a sign, two-digit hours and two-digit minutes; zero takes a plus, and half an hour
// behind UTC keeps its minus even though the hours are zero.
TEST(ReportFormats, UtcOffsets)
{
    using namespace std::chrono;
    const struct
    {
        microseconds offset;
        std::wstring text;
    } cases[] = {{0min, L"+00:00"},     {-30min, L"-00:30"},      {5h + 45min, L"+05:45"},
                 {1h, L"+01:00"},       {-(5h + 30min), L"-05:30"}, {14h, L"+14:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatUtcOffset(c.offset), c.text) << c.offset.count();
}

TEST(ReportFormats, QualityFlagsAreExact)
{
    // Only the exact capitalised names map to a level; any other text, lower case or empty, gives
    // error.
    EXPECT_EQ(pdfQualityLevelText(L"Green"), L"High");
    EXPECT_EQ(pdfQualityLevelText(L"Yellow"), L"Medium");
    EXPECT_EQ(pdfQualityLevelText(L"Red"), L"Low");
    EXPECT_EQ(pdfQualityLevelText(L"green"), L"error");
    EXPECT_EQ(pdfQualityLevelText(L""), L"error");
}

class ReportCellsTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    ReportCells cells;
};

TEST_F(ReportCellsTest, EmptyValuesShowNotAvailableInTheFontChosenForIt)
{
    // An empty value becomes n.a., centred on a white background, with an 8-point font in the text
    // colour chosen for the n.a. text.
    const PdfTableCell empty = cells.makeValueCell(L"");
    EXPECT_EQ(empty.text, L"n.a.");
    EXPECT_EQ(empty.font, cells.valueFont(L"n.a."));
    EXPECT_EQ(empty.alignment, PdfAlignment::Center);
    EXPECT_EQ(empty.background, ReportCells::whiteColor);
    EXPECT_TRUE(empty.hasBackground);
    EXPECT_EQ(empty.font.size, 8.0);
    EXPECT_EQ(empty.font.color, ReportCells::textColor);

    // Passing true keeps an empty value empty instead of writing n.a.
    EXPECT_EQ(cells.makeValueCell(L"", true).text, L"");
    // makeAlignedValueCell replaces an empty text in the same way and keeps the alignment it was
    // given.
    EXPECT_EQ(cells.makeAlignedValueCell(PdfAlignment::Right, L"").text, L"n.a.");
    EXPECT_EQ(cells.makeAlignedValueCell(PdfAlignment::Right, L"x").alignment, PdfAlignment::Right);
}

TEST_F(ReportCellsTest, EmptyHeaderIsAnEmptyGreyCell)
{
    const PdfTableCell header = cells.makeHeaderCell(L"");
    EXPECT_EQ(header.text, L"");
    EXPECT_TRUE(header.hasBackground);
    EXPECT_EQ(header.background, ReportCells::tableHeaderColor);
    EXPECT_EQ(header.font.color, ReportCells::whiteColor);
    // Colour parts lie between 0 and 1; the header colour's red part is about 0.608.
    EXPECT_NEAR(ReportCells::tableHeaderColor.red, 0.608, 0.001);
}

TEST_F(ReportCellsTest, FamilyIsArialWhenArialDrawsTheText)
{
    EXPECT_EQ(cells.valueFont(L"Chamber A1").family, L"Arial");
    EXPECT_EQ(cells.headerFont(L"Chamber A1").family, L"Arial");
}

TEST_F(ReportCellsTest, GroupedTableLabelsAlternateAlsoAcrossAnEmptyGroup)
{
    // Four groups, the third of them empty; label colours alternate by group, and the empty group
    // still takes its turn, so groups one and three get the header colour and groups two and four
    // the text colour.
    const auto table = cells.makeGroupedLabelValueTable({{{L"a", L"1"}, {L"b", L""}}, {{L"c", L"3"}}, {}, {{L"d", L"4"}}});
    ASSERT_EQ(table.rows.size(), 4u);
    const LibPdfGenerator::RgbColor expected[] = {ReportCells::tableHeaderColor, ReportCells::tableHeaderColor,
                                                  ReportCells::textColor, ReportCells::textColor};
    for (std::size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.rows[row][0].background, expected[row]);
        EXPECT_EQ(table.rows[row][0].font.color, ReportCells::whiteColor);
        EXPECT_EQ(table.rows[row][0].alignment, PdfAlignment::Left);
        EXPECT_EQ(table.rows[row][1].background, ReportCells::whiteColor);
    }
    // The empty value of label b becomes n.a., while the label keeps its text.
    EXPECT_EQ(table.rows[1][1].text, L"n.a.");
    EXPECT_EQ(table.borderWidth, 1.0);
}

TEST_F(ReportCellsTest, ShadingChangesOnlyWhiteCells)
{
    // The label cell of a dark label row has the text colour as background, which is not white, so
    // shading must leave it alone.
    PdfTableCell dark = cells.makeLabelValueRow({L"label", L"v"}, true)[0];
    const std::vector<PdfTableBlock> row{
        PdfTableBlock::cell(cells.makeHeaderCell(L"h")),
        PdfTableBlock::cell(dark),
        PdfTableBlock::column({cells.makeValueCell(L"1"), cells.makeHeaderCell(L"g")}),
        PdfTableBlock::row({cells.makeValueCell(L"2")}),
        PdfTableBlock::grid({{cells.makeValueCell(L"3")}}),
    };
    // Shading replaces white backgrounds with the shading grey in single cells, cell columns and
    // cell rows; grids and cells that are not white keep their colour.
    const auto shaded = ReportCells::shadeRow(row, true);
    EXPECT_EQ(std::get<PdfTableBlock::SingleCell>(shaded[0].content).background, ReportCells::tableHeaderColor);
    EXPECT_EQ(std::get<PdfTableBlock::SingleCell>(shaded[1].content).background, ReportCells::textColor);
    EXPECT_EQ(std::get<PdfTableBlock::CellColumn>(shaded[2].content)[0].background, ReportCells::shadingGrey);
    EXPECT_EQ(std::get<PdfTableBlock::CellColumn>(shaded[2].content)[1].background, ReportCells::tableHeaderColor);
    EXPECT_EQ(std::get<PdfTableBlock::CellRow>(shaded[3].content)[0].background, ReportCells::shadingGrey);
    EXPECT_EQ(std::get<PdfTableBlock::CellGrid>(shaded[4].content)[0][0].background, ReportCells::whiteColor);

    // Without shading every background stays as it was.
    const auto plain = ReportCells::shadeRow(row, false);
    EXPECT_EQ(std::get<PdfTableBlock::CellRow>(plain[3].content)[0].background, ReportCells::whiteColor);
    EXPECT_EQ(std::get<PdfTableBlock::SingleCell>(plain[0].content).background, ReportCells::tableHeaderColor);
}

TEST_F(ReportCellsTest, ProtocolStepRowLeavesAStepsRepeatCellEmpty)
{
    // A single step leaves the repeat column empty; a loop shows its repeat count as x followed by
    // the number, here x40.
    const auto step = cells.makeProtocolStepRow(LibLumetQt::ProtocolStep{95.0, 30, 2.5});
    EXPECT_EQ(step[1].text, L"");
    EXPECT_NE(step[0].text.find(L"95"), std::wstring::npos);
    const auto loop = cells.makeProtocolStepRow(
        LibLumetQt::ProtocolLoop{{LibLumetQt::ProtocolStep{95.0, 30, 2.5}, LibLumetQt::ProtocolStep{60.0, 60, 1.5}}, 40});
    EXPECT_EQ(loop[1].text, L"x40");
}

TEST_F(ReportCellsTest, ArrayTableHasItsHeaderRowEvenWithoutRows)
{
    // The header row exists even without data rows, and an empty header text stays empty in the
    // header colour.
    const auto table = cells.makeArrayTable<3>({L"A", L"", L"C"}, {});
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][1].text, L"");
    EXPECT_EQ(table.rows[0][1].background, ReportCells::tableHeaderColor);
}

} // namespace

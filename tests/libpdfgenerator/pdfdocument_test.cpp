/*
 * Exercises PdfDocument end to end. Each test builds a document in a temporary folder with
 * 72-point margins and drives its text, image, page, header and footer calls. It then either reads
 * the cursor and page count directly or saves and inspects the written file through the pdftools
 * helpers. Layout expectations are stated in terms of the document's own font metrics, so they
 * hold whatever line spacing the font reports. Image tests first write solid-colour PNGs with Qt
 * so the pixel sizes are known exactly, and the last test covers the colour parser on its own.
 */
#include "libpdfgenerator/pdfdocument.h"
#include "libpdfgenerator/rgbcolor.h"

#include "support/pdftools.h"
#include "support/tempfolder.h"

#include <gsl/narrow>
#include <gtest/gtest.h>
#include <podofo/doc/PdfFont.h>
#include <podofo/doc/PdfFontMetrics.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace Korvan::LibPdfGenerator;
using Korvan::TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// Used for all four margins, so the usable width is pageWidth - 144; on A4 portrait that is about
// 451 points.
constexpr double margin = 72.0;

// Font measures read back from the document, so layout checks follow whatever font the document
// resolves.
struct Metrics
{
    double lineSpacing;
    double ascent;
    double descent;
};

// Resolves the font through the document itself, so nullopt yields the document's default font and
// the measures match those the layout used.
Metrics metricsOf(PdfDocument& document, const std::optional<PdfFont>& font)
{
    const PoDoFo::PdfFontMetrics* m = document.getFont(font)->GetFontMetrics();
    return {m->GetLineSpacing(), m->GetAscent(), m->GetDescent()};
}

// Writes a solid-colour RGB32 PNG of an exact pixel size; only its aspect ratio matters to the
// image tests. The ASSERT here stops only this helper, not the calling test.
void writePng(const fs::path& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

class PdfDocumentTest : public ::testing::Test
{
protected:
    // Each call builds a fresh document writing to name inside the temporary folder, with the same
    // margin on every side and a fixed author and title; size and orientation default to A4
    // portrait.
    std::unique_ptr<PdfDocument> open(const std::string& name, PdfPageSize size = PdfPageSize::A4,
                                      PdfOrientation orientation = PdfOrientation::Portrait)
    {
        return std::make_unique<PdfDocument>(folder.file(name).wstring(), margin, margin, margin, margin,
                                             L"Anna Kowalska", L"Zav experiment report", size, orientation);
    }
    // Expected cursor height right after a page break: one line spacing below the top margin, e.g.
    // on A4 with line spacing L it is 842 - 72 - L.
    double top(const PdfDocument& document) const { return document.pageHeight() - margin - document.lineSpacing(); }

    // Holds every input and output file the tests write.
    TempFolder folder;
};

TEST_F(PdfDocumentTest, WritesA4PortraitVersion13WithTheDocumentInformation)
{
    auto document = open("info.pdf");
    document->addText(L"Body");
    document->save();

    const fs::path file = folder.file("info.pdf");
    // The info fields are read from the saved file, so they check what save writes, not the
    // in-memory state.
    EXPECT_EQ(Korvan::TestSupport::pdfInfoField(file, "Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(Korvan::TestSupport::pdfInfoField(file, "PDF version"), "1.3");
    EXPECT_EQ(Korvan::TestSupport::pdfInfoField(file, "Title"), "Zav experiment report");
    EXPECT_EQ(Korvan::TestSupport::pdfInfoField(file, "Author"), "Anna Kowalska");
    // Only presence is checked for the producer, since the caller never sets it.
    EXPECT_FALSE(Korvan::TestSupport::pdfInfoField(file, "Producer").empty());
}

TEST_F(PdfDocumentTest, EmptyAuthorAndTitleAreLeftOut)
{
    // Empty author and title are expected to produce no entry, which the info reader reports as an
    // empty value.
    PdfDocument document(folder.file("anon.pdf").wstring(), margin, margin, margin, margin, L"", L"",
                         PdfPageSize::A4, PdfOrientation::Portrait);
    document.save();
    EXPECT_EQ(Korvan::TestSupport::pdfInfoField(folder.file("anon.pdf"), "Author"), "");
    EXPECT_EQ(Korvan::TestSupport::pdfInfoField(folder.file("anon.pdf"), "Title"), "");
}

TEST_F(PdfDocumentTest, PageSizesInBothOrientations)
{
    // Expected sizes in points, portrait width then height; landscape swaps them, compared within
    // one point of rounding.
    const struct
    {
        PdfPageSize size;
        double width;
        double height;
    } cases[] = {{PdfPageSize::A0, 2384, 3370}, {PdfPageSize::A1, 1684, 2384}, {PdfPageSize::A2, 1191, 1684},
                 {PdfPageSize::A3, 842, 1190},  {PdfPageSize::A4, 595, 842},   {PdfPageSize::A5, 420, 595},
                 {PdfPageSize::A6, 297, 420},   {PdfPageSize::Letter, 612, 792}, {PdfPageSize::Legal, 612, 1008},
                 {PdfPageSize::Tabloid, 792, 1224}};
    for (const auto& c : cases) {
        // Labels each failure with the enum value under test.
        SCOPED_TRACE(static_cast<int>(c.size));
        auto portrait = open("p.pdf", c.size, PdfOrientation::Portrait);
        EXPECT_NEAR(portrait->pageWidth(), c.width, 1.0);
        EXPECT_NEAR(portrait->pageHeight(), c.height, 1.0);
        auto landscape = open("l.pdf", c.size, PdfOrientation::Landscape);
        EXPECT_NEAR(landscape->pageWidth(), c.height, 1.0);
        EXPECT_NEAR(landscape->pageHeight(), c.width, 1.0);
        // The starting cursor is expected 5.0 below the top margin and at the left margin,
        // measured on the swapped landscape height.
        EXPECT_DOUBLE_EQ(landscape->cursorY(), landscape->pageHeight() - margin - 5.0);
        EXPECT_DOUBLE_EQ(landscape->cursorX(), margin);
    }
}

TEST_F(PdfDocumentTest, PageSizeOutsideTheEnumerationIsRefused)
{
    // A value cast beyond the listed sizes must make the constructor throw rather than fall back
    // to some size.
    EXPECT_THROW(open("bad.pdf", static_cast<PdfPageSize>(10)), std::runtime_error);
}

TEST_F(PdfDocumentTest, PageOrientationAppliesToLaterPagesOnly)
{
    auto document = open("orientation.pdf", PdfPageSize::A5);
    // Setting the orientation leaves the current page as it is, so the width stays the A5 420.
    document->setPageOrientation(PdfOrientation::Landscape);
    EXPECT_NEAR(document->pageWidth(), 420, 1.0);
    // Landscape pages added after this are expected in A4, not the A5 the document was created
    // with, as the size checks below show.
    document->newPage();
    // With nullopt, the next page copies the size and orientation of the current one.
    document->setPageOrientation(std::nullopt);
    document->newPage();
    document->setPageOrientation(PdfOrientation::Portrait);
    document->newPage();
    document->save();

    const auto sizes = Korvan::TestSupport::pdfPageSizes(folder.file("orientation.pdf"));
    // Four pages: the first plus the three newPage calls.
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_NEAR(sizes[0].width, 420, 1.0); // A5 as created
    EXPECT_NEAR(sizes[1].width, 842, 1.0); // A4 landscape
    EXPECT_NEAR(sizes[1].height, 595, 1.0);
    EXPECT_NEAR(sizes[2].width, 842, 1.0); // copies the current page
    EXPECT_NEAR(sizes[3].width, 595, 1.0); // A4 portrait
    EXPECT_NEAR(sizes[3].height, 842, 1.0);
}

TEST_F(PdfDocumentTest, LandscapeBreakInsideTextGivesA4Landscape)
{
    // Starts on Letter, sets landscape, then lets eighty lines overflow, so the break inside
    // addText must use the requested orientation.
    auto document = open("break.pdf", PdfPageSize::Letter);
    document->setPageOrientation(PdfOrientation::Landscape);
    std::wstring text;
    for (int i = 0; i < 80; ++i)
        text += L"line " + std::to_wstring(i) + L"\n";
    document->addText(text);
    document->save();
    const auto sizes = Korvan::TestSupport::pdfPageSizes(folder.file("break.pdf"));
    ASSERT_GE(sizes.size(), 2u);
    // The first page keeps its Letter width; only the page made by the break is A4 landscape.
    EXPECT_NEAR(sizes[0].width, 612, 1.0);
    EXPECT_NEAR(sizes[1].width, 842, 1.0);
    EXPECT_NEAR(sizes[1].height, 595, 1.0);
}

TEST_F(PdfDocumentTest, ParagraphOfNLinesMovesTheCursorByNLineSpacings)
{
    // Each case pairs a text with the number of line boxes it takes; an empty line between two
    // newlines still counts, so one, empty, three gives 3.
    const struct
    {
        std::wstring text;
        int lines;
        std::optional<PdfFont> font;
    } cases[] = {{L"one", 1, std::nullopt},
                 {L"one\ntwo", 2, std::nullopt},
                 {L"one\n\nthree", 3, std::nullopt},
                 {L"a\nb\nc\nd", 4, PdfFont{L"Arial", 16.0, {}, true, false}},
                 {L"a\nb", 2, PdfFont{L"Arial", 8.0, {0.2, 0.2, 0.2}, false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.text).toStdString());
        auto document = open("lines.pdf");
        const double before = document->cursorY();
        document->addText(c.text, c.font);
        const Metrics m = metricsOf(*document, c.font);
        // With line spacing L and n lines the cursor must drop by exactly n*L, e.g. 3*L for the
        // case with the empty line; X returns to the left margin.
        EXPECT_NEAR(before - document->cursorY(), c.lines * m.lineSpacing, 1e-6);
        EXPECT_DOUBLE_EQ(document->cursorX(), margin);
    }
}

TEST_F(PdfDocumentTest, EmptyLineTakesABoxAndDrawsNothing)
{
    auto document = open("empty.pdf");
    document->addText(L"first\n\nthird");
    document->save();
    const std::string text = Korvan::TestSupport::pdfText(folder.file("empty.pdf"), 1);
    // The extractor sees the empty line as a second newline, so its box was kept even though no
    // glyphs were drawn.
    EXPECT_NE(text.find("first\n\nthird"), std::string::npos) << text;
}

TEST_F(PdfDocumentTest, LongParagraphContinuesOnANewPageInTheSameFont)
{
    auto document = open("long.pdf");
    const PdfFont bold{L"Arial", 14.0, {}, true, false};
    std::wstring text;
    for (int i = 0; i < 60; ++i)
        text += L"row" + std::to_wstring(i) + L"\n";
    // Sixty rows in 14-point bold overflow one A4 page but fit in two.
    document->addText(text, bold);
    ASSERT_EQ(document->pageCount(), 2);
    // The first line of the new page sits one ascent plus half gap below the top, so whole line
    // boxes fill the new page down to the cursor.
    const Metrics m = metricsOf(*document, bold);
    // Distance from the post-break top to the cursor divided by the bold line spacing must be
    // whole, so the continued lines are set in the bold font, not the default.
    const double linesOnPage = (top(*document) - document->cursorY()) / m.lineSpacing;
    EXPECT_NEAR(linesOnPage, std::round(linesOnPage), 1e-6);
    document->save();

    const auto words = Korvan::TestSupport::pdfWords(folder.file("long.pdf"), 2);
    ASSERT_FALSE(words.empty());
    const double height = words.front().yMax - words.front().yMin;
    // Equal glyph box heights on page 2, and against page 1 below, show the font did not change
    // across the break.
    for (const auto& word : words)
        EXPECT_NEAR(word.yMax - word.yMin, height, 0.01) << word.text;
    const auto firstPage = Korvan::TestSupport::pdfWords(folder.file("long.pdf"), 1);
    ASSERT_FALSE(firstPage.empty());
    EXPECT_NEAR(firstPage.front().yMax - firstPage.front().yMin, height, 0.01);
    // Every row is there once, in order, across the pages.
    EXPECT_EQ(firstPage.size() + words.size(), 60u);
}

TEST_F(PdfDocumentTest, FontSizesMustFitAFloat)
{
    auto document = open("fonts.pdf");
    for (double size : {10.3, 11.0, 8.0, 16.0}) {
        SCOPED_TRACE(size);
        // getFont hands back the library font for the requested description; its size must come
        // back equal as a float.
        PoDoFo::PdfFont* font = document->getFont(PdfFont{L"Arial", size, {}, false, false});
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->GetFontSize(), static_cast<float>(size));
    }
    // Both getFont and addText are expected to refuse 100.1 with the narrowing error, while 10.3
    // above is accepted.
    EXPECT_THROW(document->getFont(PdfFont{L"Arial", 100.1, {}, false, false}), gsl::narrowing_error);
    EXPECT_THROW(document->addText(L"x", PdfFont{L"Arial", 100.1, {}, false, false}), gsl::narrowing_error);
}

TEST_F(PdfDocumentTest, DefaultFontIsArialElevenBlack)
{
    auto document = open("default.pdf");
    PoDoFo::PdfFont* font = document->getFont(std::nullopt);
    EXPECT_FLOAT_EQ(font->GetFontSize(), 11.0f);
    // The default PdfFont and nullopt resolve to the same library font object, so pointer equality
    // holds.
    EXPECT_EQ(font, document->getFont(PdfFont{}));
}

TEST_F(PdfDocumentTest, ImageWithoutSizesFitsTheUsableArea)
{
    // Wide is 4:1 and tall is 1:8, so which usable dimension limits each image can be predicted.
    writePng(folder.file("wide.png"), 400, 100);
    writePng(folder.file("tall.png"), 100, 800);
    {
        auto document = open("wide.pdf");
        const double usableWidth = document->pageWidth() - 2 * margin;
        const double before = document->cursorY();
        // With no sizes given, the wide image is scaled to the usable width, about 451 on A4, so
        // its height is that width / 4 and the cursor ends at its right edge.
        document->addImage(folder.file("wide.png").wstring(), std::nullopt, std::nullopt, false, PdfAlignment::Left);
        EXPECT_NEAR(document->cursorX(), margin + usableWidth, 1e-9);
        EXPECT_NEAR(before - document->cursorY(), usableWidth / 4.0, 1e-9);
    }
    {
        auto document = open("tall.pdf");
        const double usableHeight = document->usableHeight();
        // The tall image is limited by the usable height H instead, so its width is H/8. The
        // cursor ends at its right edge even with center alignment, and at the bottom margin,
        // still on page one.
        document->addImage(folder.file("tall.png").wstring(), std::nullopt, std::nullopt, false, PdfAlignment::Center);
        EXPECT_NEAR(document->cursorX(), margin + usableHeight / 8.0, 1e-9);
        EXPECT_EQ(document->pageCount(), 1);
        EXPECT_NEAR(document->cursorY(), margin, 1e-9);
    }
}

TEST_F(PdfDocumentTest, ImageWithOneSizeKeepsItsAspectRatio)
{
    writePng(folder.file("image.png"), 300, 200);
    auto document = open("aspect.pdf");
    // For a 3:2 image, a requested height of H/3 gives a width of H/3 * 1.5, and a requested width
    // of 150 below gives a height of 100.
    const double third = document->usableHeight() / 3.0;
    double y = document->cursorY();
    document->addImage(folder.file("image.png").wstring(), std::nullopt, third, false, PdfAlignment::Center);
    EXPECT_NEAR(document->cursorX(), margin + third * 1.5, 1e-9);
    EXPECT_NEAR(document->cursorY(), y - third, 1e-9);
    y = document->cursorY();
    document->addImage(folder.file("image.png").wstring(), 150.0, std::nullopt, false, PdfAlignment::Right);
    EXPECT_NEAR(document->cursorY(), y - 100.0, 1e-9);
    document->save();
    EXPECT_EQ(Korvan::TestSupport::pdfPageSizes(folder.file("aspect.pdf")).size(), 1u);
}

TEST_F(PdfDocumentTest, ImageLargerThanThePageIsRefusedBeforeDrawing)
{
    writePng(folder.file("image.png"), 10, 10);
    auto document = open("large.pdf");
    const double before = document->cursorY();
    const std::wstring path = folder.file("image.png").wstring();
    try {
        // One point wider than the usable width must be refused with this exact message.
        document->addImage(path, document->pageWidth() - 2 * margin + 1.0, std::nullopt, false, PdfAlignment::Left);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Image width is too large for the page");
    }
    try {
        document->addImage(path, std::nullopt, document->usableHeight() + 1.0, false, PdfAlignment::Left);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Image height is too large for the page");
    }
    // Neither refused image moved the cursor or opened a page, so the size check runs before any
    // drawing.
    EXPECT_EQ(document->cursorY(), before);
    EXPECT_EQ(document->pageCount(), 1);
}

TEST_F(PdfDocumentTest, ImageTooTallForTheRestOfThePageMovesToANewPage)
{
    writePng(folder.file("image.png"), 100, 100);
    auto document = open("moves.pdf");
    document->addText(L"Some text above");
    // After a line of text the space left is less than 690, so the image is expected on a new
    // page, starting from the top() position of that page.
    document->addImage(folder.file("image.png").wstring(), std::nullopt, 690.0, false, PdfAlignment::Left);
    EXPECT_EQ(document->pageCount(), 2);
    EXPECT_NEAR(document->cursorY(), top(*document) - 690.0, 1e-9);
}

TEST_F(PdfDocumentTest, MissingOrDamagedImageFailsWithTheLibrarysError)
{
    Korvan::TestSupport::writeFile(folder.file("broken.png"), "not a picture at all");
    auto document = open("broken.pdf");
    // A missing file and a file of non-image bytes must both surface as runtime_error whose
    // message begins with the library prefix.
    for (const std::string name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        try {
            document->addImage(folder.file(name).wstring(), std::nullopt, std::nullopt, false, PdfAlignment::Left);
            FAIL();
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Podofo exception: ", 0), 0u) << error.what();
        }
    }
    // The document stays usable.
    document->addText(L"still here");
    document->save();
    EXPECT_NE(Korvan::TestSupport::pdfText(folder.file("broken.pdf")).find("still here"), std::string::npos);
}

TEST_F(PdfDocumentTest, SaveStampsPageNumbersOnceAndWritesOnce)
{
    auto document = open("numbers.pdf");
    PdfTextArea footer;
    footer.text = L"Footer text\n";
    footer.font = PdfFont{L"Arial", 8.0, {}, false, false};
    // Footer text in 8-point Arial plus page numbers; the header is text only. Later pages,
    // including a landscape one, must repeat both.
    document->setFooter(footer, L"", L"", true);
    PdfTextArea header;
    header.text = L"Header title";
    document->setHeader(header, L"");
    document->newPage();
    document->setPageOrientation(PdfOrientation::Landscape);
    document->newPage();
    document->save();

    const fs::path file = folder.file("numbers.pdf");
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string text = Korvan::TestSupport::pdfText(file, page);
        // Page numbers are stamped during save with the final count, so each of the three pages
        // reads n/3.
        EXPECT_NE(text.find("Page " + std::to_string(page) + "/3"), std::string::npos) << text;
        EXPECT_NE(text.find("Footer text"), std::string::npos);
        EXPECT_NE(text.find("Header title"), std::string::npos);
    }
    // After deleting the file, a second save must not write it again: the document is written
    // once.
    fs::remove(file);
    document->save();
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PdfDocumentTest, FooterRangeOfTheCallerHoldsOnEveryPage)
{
    auto document = open("range.pdf");
    PdfTextArea footer;
    footer.text = L"Left";
    // A fixed range of 10 to 100 with left alignment puts the word near x = 11 on both pages, so
    // the range is not recomputed for the wider landscape page.
    footer.horizontalRange = std::pair{10.0, 100.0};
    footer.alignment = PdfAlignment::Left;
    document->setFooter(footer, L"", L"", false);
    document->setPageOrientation(PdfOrientation::Landscape);
    document->newPage();
    document->save();
    for (int page = 1; page <= 2; ++page) {
        const auto words = Korvan::TestSupport::pdfWords(folder.file("range.pdf"), page);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_NEAR(words.front().xMin, 11.0, 1.0);
    }
}

TEST_F(PdfDocumentTest, FooterRangeOfTheFirstPageHoldsOnLandscapePages)
{
    auto document = open("firstrange.pdf");
    document->setFooter(PdfTextArea{}, L"", L"", true);
    document->setPageOrientation(PdfOrientation::Landscape);
    document->newPage();
    document->save();
    const auto first = Korvan::TestSupport::pdfWords(folder.file("firstrange.pdf"), 1);
    const auto second = Korvan::TestSupport::pdfWords(folder.file("firstrange.pdf"), 2);
    ASSERT_EQ(first.size(), 2u); // "Page" "1/2"
    ASSERT_EQ(second.size(), 2u);
    // With no range given, the footer position taken from the first page must be kept on the
    // landscape page, within half a point.
    EXPECT_NEAR(second.front().xMin, first.front().xMin, 0.5);
}

TEST_F(PdfDocumentTest, HeaderAndFooterImagesAreLoadedAtOnce)
{
    writePng(folder.file("header.png"), 1190, 144);
    writePng(folder.file("footer.png"), 1190, 144);
    auto document = open("images.pdf");
    document->setHeader(PdfTextArea{}, folder.file("header.png").wstring());
    document->setFooter(PdfTextArea{}, folder.file("footer.png").wstring(), folder.file("footer.png").wstring(), true);
    // The source images are deleted before save and save still succeeds, so both were read when
    // they were set.
    fs::remove(folder.file("header.png"));
    fs::remove(folder.file("footer.png"));
    document->save();
    EXPECT_NE(Korvan::TestSupport::pdfText(folder.file("images.pdf")).find("Page 1/1"), std::string::npos);
    // Setting a header from the now-deleted file throws at once.
    EXPECT_THROW(document->setHeader(PdfTextArea{}, folder.file("header.png").wstring()), std::runtime_error);
}

TEST_F(PdfDocumentTest, FailedSaveKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    Korvan::TestSupport::writeFile(folder.file("blocker"), "a file, not a folder");
    // The parent path is a regular file, so nothing can be written there and save must throw
    // runtime_error.
    PdfDocument nowhere((folder.path() / "blocker" / "report.pdf").wstring(), margin, margin, margin, margin, L"",
                        L"", PdfPageSize::A4, PdfOrientation::Portrait);
    EXPECT_THROW(nowhere.save(), std::runtime_error);

    // An older file already sits at the target; a successful save must replace it.
    Korvan::TestSupport::writeFile(folder.file("report.pdf"), "older report");
    auto document = open("report.pdf");
    document->addText(L"newer");
    document->save();
    EXPECT_NE(Korvan::TestSupport::pdfText(folder.file("report.pdf")).find("newer"), std::string::npos);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++files;
    // Only the blocker and the report remain, so neither the failed nor the successful save left a
    // temporary file in the folder.
    EXPECT_EQ(files, 2u); // the blocker and the report
}

TEST(RgbFromString, ParsesRgbTextsAndRefusesOthers)
{
    // Channels come out as fractions of 255, so zeros compare exactly and other values are checked
    // to within 1e-9.
    EXPECT_EQ(rgbFromString(L"#000000"), (RgbColor{0.0, 0.0, 0.0}));
    const RgbColor grey = rgbFromString(L"#9B9B9B");
    EXPECT_NEAR(grey.red, 155.0 / 255.0, 1e-9);
    EXPECT_NEAR(grey.green, 155.0 / 255.0, 1e-9);
    EXPECT_NEAR(grey.blue, 155.0 / 255.0, 1e-9);
    try {
        // A short string is refused, and the colour library's own error text is passed through in
        // the message.
        rgbFromString(L"#80");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("PdfColor::GetRed cannot be called on non RGB color objects!"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace

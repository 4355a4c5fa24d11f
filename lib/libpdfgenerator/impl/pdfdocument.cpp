/*
 * Builds a PDF with PoDoFo by flowing text, tables, block tables and images down the pages from a
 * cursor (m_cursorX, m_cursorY), opening a new page when an item would pass the bottom margin.
 * Fonts are found through fontFile once per family, bold and italic, cached in m_fonts, and get
 * their size on each use. Block tables go through BlockTableLayout into rows of side-by-side
 * PdfTables, and a row too tall for a page has its texts cut. Headers and footers are only stored
 * when set; save stamps them on every page, then writes a staging file and renames it over the
 * target.
 */
#include "libpdfgenerator/impl/pdfdocument.h"

#include "libpdfgenerator/impl/blocktablelayout.h"
#include "libpdfgenerator/impl/fontfile.h"
#include "libpdfgenerator/topdfstring.h"

#include "libutils/log.h"
#include "libutils/textconversion.h"

#include <gsl/narrow>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvan::LibPdfGenerator::Impl {

namespace {

// Throws only for a value outside the listed enumerators, such as one cast from an integer.
PoDoFo::EPdfPageSize toPoDoFo(PdfPageSize size)
{
    switch (size) {
    case PdfPageSize::A0:
        return PoDoFo::ePdfPageSize_A0;
    case PdfPageSize::A1:
        return PoDoFo::ePdfPageSize_A1;
    case PdfPageSize::A2:
        return PoDoFo::ePdfPageSize_A2;
    case PdfPageSize::A3:
        return PoDoFo::ePdfPageSize_A3;
    case PdfPageSize::A4:
        return PoDoFo::ePdfPageSize_A4;
    case PdfPageSize::A5:
        return PoDoFo::ePdfPageSize_A5;
    case PdfPageSize::A6:
        return PoDoFo::ePdfPageSize_A6;
    case PdfPageSize::Letter:
        return PoDoFo::ePdfPageSize_Letter;
    case PdfPageSize::Legal:
        return PoDoFo::ePdfPageSize_Legal;
    case PdfPageSize::Tabloid:
        return PoDoFo::ePdfPageSize_Tabloid;
    }
    throw std::runtime_error("Unknown page size " + std::to_string(static_cast<int>(size)));
}

// Used by newPage when m_newPageOrientation is set: later pages are then A4 in that orientation,
// whatever the size of the first page.
PoDoFo::PdfRect a4(PdfOrientation orientation)
{
    return PoDoFo::PdfPage::CreateStandardPageSize(PoDoFo::ePdfPageSize_A4, orientation == PdfOrientation::Landscape);
}

// Lines that are invalid or have no characters are not drawn, but addText still moves down by
// their line spacing, so blank lines keep their height.
bool isEmptyLine(const PoDoFo::PdfString& line)
{
    return !line.IsValid() || line.GetCharacterLength() == 0;
}

std::string systemErrorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

// Throws if the first page cannot be created or if the default font cannot be found. Author and
// title are only set when non-empty.
PdfDocument::PdfDocument(const std::wstring& path, double marginLeft, double marginRight, double marginBottom,
                         double marginTop, const std::wstring& author, const std::wstring& title,
                         PdfPageSize pageSize, PdfOrientation orientation)
    : m_path(path)
    , m_document(std::make_unique<PoDoFo::PdfMemDocument>())
    , m_painter(std::make_unique<PoDoFo::PdfPainter>())
    , m_marginLeft(marginLeft)
    , m_marginRight(marginRight)
    , m_marginBottom(marginBottom)
    , m_marginTop(marginTop)
{
    m_document->SetPdfVersion(PoDoFo::ePdfVersion_1_3);
    m_document->SetWriteMode(PoDoFo::ePdfWriteMode_Compact);

    const PoDoFo::PdfRect size =
        PoDoFo::PdfPage::CreateStandardPageSize(toPoDoFo(pageSize), orientation == PdfOrientation::Landscape);
    PoDoFo::PdfPage* page = m_document->CreatePage(size);
    if (!page)
        throw std::runtime_error("Pdf error: Unable to create the first page");
    attachToPage(page);
    m_cursorX = m_marginLeft;
    // The first baseline area starts one m_lineSpacing below the top margin, the same reserve that
    // newPage and usableHeight use.
    m_cursorY = pageHeight() - m_marginTop - m_lineSpacing;
    // Selects the default font and colour so that the painter can measure text before any addText
    // call.
    setFont(std::nullopt);

    PoDoFo::PdfInfo* info = m_document->GetInfo();
    if (!author.empty())
        info->SetAuthor(toPdfString(author));
    if (!title.empty())
        info->SetTitle(toPdfString(title));
    info->SetProducer(PoDoFo::PdfString("Hollin PDF generator"));
}

PdfDocument::~PdfDocument()
{
    // A document dropped without saving still has a page in the painter; detach it quietly.
    if (m_painter->GetPage()) {
        try {
            m_painter->FinishPage();
        } catch (...) {
        }
    }
}

double PdfDocument::pageWidth() const
{
    return m_page->GetPageSize().GetWidth();
}

double PdfDocument::pageHeight() const
{
    return m_page->GetPageSize().GetHeight();
}

double PdfDocument::usableWidth() const
{
    return pageWidth() - m_marginLeft - m_marginRight;
}

// Because of the m_lineSpacing reserve, this is exactly the distance from a fresh page's starting
// cursor down to the bottom margin.
double PdfDocument::usableHeight() const
{
    return pageHeight() - m_marginTop - m_marginBottom - m_lineSpacing;
}

// pageWidth and pageHeight read m_page, so the painter and m_page must always be switched
// together.
void PdfDocument::attachToPage(PoDoFo::PdfPage* page)
{
    m_painter->SetPage(page);
    m_page = page;
}

// Keeps the current page's size unless m_newPageOrientation is set. Resets the cursor to the
// top-left of the text area, and a failure is raised as a PoDoFo error rather than runtime_error.
PoDoFo::PdfPage* PdfDocument::newPage()
{
    const PoDoFo::PdfRect size = m_newPageOrientation ? a4(*m_newPageOrientation) : m_page->GetPageSize();
    PoDoFo::PdfPage* page = m_document->CreatePage(size);
    if (!page)
        PODOFO_RAISE_ERROR(PoDoFo::ePdfError_InvalidHandle);
    attachToPage(page);
    m_cursorX = m_marginLeft;
    m_cursorY = pageHeight() - m_marginTop - m_lineSpacing;
    return page;
}

// The cache key is the UTF-8 family plus bold and italic, not the size. A cached PdfFont is
// therefore shared, and each call sets its size, so the returned font carries the last caller's
// size. A family that fontconfig cannot resolve to any file throws.
PoDoFo::PdfFont* PdfDocument::getFont(const std::optional<PdfFont>& font)
{
    const PdfFont& request = font ? *font : m_defaultFont;
    const std::string family = LibUtils::toUtf8Lossy(request.family);
    const FontKey key{family, request.bold, request.italic};
    auto known = m_fonts.find(key);
    if (known == m_fonts.end()) {
        const std::optional<std::string> file = fontFile(family, request.bold, request.italic);
        PoDoFo::PdfFont* created =
            file ? m_document->CreateFont(family.c_str(), request.bold, request.italic, false,
                                          PoDoFo::PdfEncodingFactory::GlobalIdentityEncodingInstance(),
                                          PoDoFo::PdfFontCache::eFontCreationFlags_None, true, file->c_str())
                 : nullptr;
        if (!created)
            throw std::runtime_error("font " + family + " not found ");
        known = m_fonts.emplace(key, created).first;
    }
    PoDoFo::PdfFont* pdfFont = known->second;
    // The size must survive conversion to float within 1e-6. For example, 10.1 becomes about
    // 10.1000004 and passes, while 100000000.5 becomes 100000000 and throws.
    const auto size = static_cast<float>(request.size);
    if (std::abs(static_cast<double>(size) - request.size) > 1e-6)
        throw gsl::narrowing_error();
    pdfFont->SetFontSize(size);
    return pdfFont;
}

void PdfDocument::setFont(const std::optional<PdfFont>& font)
{
    PoDoFo::PdfFont* pdfFont = getFont(font);
    m_painter->SetFont(pdfFont);
    // The colour comes from the same request as the font, so nullopt gives both the default font
    // and the default colour.
    const RgbColor& color = (font ? *font : m_defaultFont).color;
    m_painter->SetColor(color.red, color.green, color.blue);
}

// Wraps the text to the usable width in the given font and draws it line by line from the cursor.
// The first baseline sits ascent plus half the leading below the cursor. halfGap is the line
// spacing minus the glyph height (descent is negative), halved. For example, spacing 14, ascent 10
// and descent -3 give halfGap 0.5, so the first baseline is 10.5 below the cursor.
void PdfDocument::addText(const std::wstring& text, const std::optional<PdfFont>& font)
{
    setFont(font);
    const std::vector<PoDoFo::PdfString> lines =
        m_painter->GetMultiLineTextAsLines(usableWidth(), toPdfString(text), true);

    const PoDoFo::PdfFontMetrics* metrics = m_painter->GetFont()->GetFontMetrics();
    const double lineSpacing = metrics->GetLineSpacing();
    const double ascent = metrics->GetAscent();
    const double descent = metrics->GetDescent();
    const double halfGap = (lineSpacing - ascent + descent) / 2.0;

    double y = m_cursorY;
    bool first = true;
    for (const PoDoFo::PdfString& line : lines) {
        y -= first ? ascent + halfGap : lineSpacing;
        first = false;
        // A baseline below the bottom margin moves the line to a new page. The font is set again
        // on the newly attached page, and the line takes the first-line offset from the fresh
        // cursor.
        if (y < m_marginBottom) {
            newPage();
            setFont(font);
            y = m_cursorY - (ascent + halfGap);
        }
        if (!isEmptyLine(line))
            m_painter->DrawText(m_marginLeft, y, line);
    }
    // The cursor drops to the bottom of the last line's box, 3.5 below its baseline in the example
    // above. An empty result leaves the cursor where it was.
    if (!lines.empty()) {
        m_cursorX = m_marginLeft;
        m_cursorY = y + descent - halfGap;
    }
    // Every text call ends back on the default font, so the next call never inherits this font.
    setFont(std::nullopt);
}

// Measures at the width minus 2 points, the same reserve rowHeights uses, so both measurements
// agree. A cell with no lines still counts as one line. The previous font is restored only when
// the painter had one.
double PdfDocument::cellHeight(const PdfTableCell& cell, double columnWidth)
{
    PoDoFo::PdfFont* font = getFont(cell.font);
    PoDoFo::PdfFont* previous = m_painter->GetFont();
    // Lines are counted in the cell's own font, the one it is drawn with: bold or larger text
    // needs more lines than the painter's current font would give.
    m_painter->SetFont(font);
    const std::size_t lines = m_painter->GetMultiLineTextAsLines(columnWidth - 2.0, toPdfString(cell.text), true).size();
    if (previous)
        m_painter->SetFont(previous);
    return static_cast<double>(std::max<std::size_t>(lines, 1)) * font->GetFontMetrics()->GetLineSpacing();
}

// fitting is how many lines of this cell's font fit in usableHeight, rounded down. A longer cell
// keeps fitting minus 1 lines and ends in an ellipsis line. For example, usableHeight 700 with
// spacing 14 gives 50, so an 80-line cell becomes 49 lines plus the ellipsis. When not even one
// line fits, the cell is left unchanged.
template <typename CutModel>
void PdfDocument::cutToPageHeight(CutModel& cutModel, const PoDoFo::PdfTableModel& model, int col, int row, double columnWidth)
{
    PoDoFo::PdfFont* previous = m_painter->GetFont();
    PoDoFo::PdfFont* font = model.GetFont(col, row);
    if (!font)
        font = previous;
    m_painter->SetFont(font);
    const auto lines = m_painter->GetMultiLineTextAsLines(columnWidth - 2.0, model.GetText(col, row), true);
    if (previous)
        m_painter->SetFont(previous);
    const auto fitting = static_cast<std::size_t>(usableHeight() / font->GetFontMetrics()->GetLineSpacing());
    if (lines.size() <= fitting || fitting < 1)
        return;
    std::string text;
    for (std::size_t i = 0; i + 1 < fitting; ++i)
        text += lines[i].GetStringUtf8() + "\n";
    text += "\u2026";
    // The text is assembled as UTF-8, so it is handed to PdfString as pdf_utf8.
    cutModel.cut(col, row, PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8*>(text.c_str())));
}

// A row's height is the tallest of its cells, each being its line count (at least one) times the
// line spacing of the cell's font. A cell without a font of its own is measured in the font the
// painter had on entry, which is restored at the end.
std::vector<double> PdfDocument::rowHeights(const PoDoFo::PdfTableModel& model, int columns, int rows,
                                            const std::vector<double>& columnWidths)
{
    std::vector<double> heights(gsl::narrow<std::size_t>(rows), 0.0);
    PoDoFo::PdfFont* previous = m_painter->GetFont();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PoDoFo::PdfFont* font = model.GetFont(c, r);
            if (!font)
                font = previous;
            m_painter->SetFont(font);
            const std::size_t lines =
                m_painter->GetMultiLineTextAsLines(columnWidths[gsl::narrow<std::size_t>(c)] - 2.0, model.GetText(c, r), true)
                    .size();
            const double height =
                static_cast<double>(std::max<std::size_t>(lines, 1)) * font->GetFontMetrics()->GetLineSpacing();
            heights[gsl::narrow<std::size_t>(r)] = std::max(heights[gsl::narrow<std::size_t>(r)], height);
        }
    }
    if (previous)
        m_painter->SetFont(previous);
    return heights;
}

// Page-break callback handed to PdfTable, with self being the PdfDocument passed in addTable. The
// clip rectangle spans the margins and has the same height as usableHeight. The returned page is
// already attached and its cursor reset.
PoDoFo::PdfPage* PdfDocument::pageBreak(PoDoFo::PdfRect& clipRect, void* self)
{
    auto* document = static_cast<PdfDocument*>(self);
    clipRect = PoDoFo::PdfRect(document->m_marginLeft, document->m_marginBottom, document->usableWidth(),
                               document->pageHeight() - document->m_marginTop - document->m_marginBottom -
                                   document->m_lineSpacing);
    return document->newPage();
}

namespace {

// The caller's table model with the texts of some cells replaced: those cut to fit a page.
class CutTextModel final : public PoDoFo::PdfTableModel
{
public:
    // Keeps a reference to the inner model, so it must not outlive it; addTable uses it only
    // within its own call.
    explicit CutTextModel(const PoDoFo::PdfTableModel& inner)
        : m_inner(inner)
    {
    }

    // Cutting the same cell again replaces the earlier text.
    void cut(int col, int row, PoDoFo::PdfString text) { m_cut.insert_or_assign({col, row}, std::move(text)); }
    bool empty() const { return m_cut.empty(); }

    PoDoFo::PdfString GetText(int col, int row) const override
    {
        const auto it = m_cut.find({col, row});
        return it != m_cut.end() ? it->second : m_inner.GetText(col, row);
    }
    PoDoFo::EPdfAlignment GetAlignment(int col, int row) const override { return m_inner.GetAlignment(col, row); }
    PoDoFo::EPdfVerticalAlignment GetVerticalAlignment(int col, int row) const override
    {
        return m_inner.GetVerticalAlignment(col, row);
    }
    PoDoFo::PdfFont* GetFont(int col, int row) const override { return m_inner.GetFont(col, row); }
    bool HasBackgroundColor(int col, int row) const override { return m_inner.HasBackgroundColor(col, row); }
    PoDoFo::PdfColor GetBackgroundColor(int col, int row) const override { return m_inner.GetBackgroundColor(col, row); }
    PoDoFo::PdfColor GetForegroundColor(int col, int row) const override { return m_inner.GetForegroundColor(col, row); }
    bool HasWordWrap(int col, int row) const override { return m_inner.HasWordWrap(col, row); }
    bool HasBorders() const override { return m_inner.HasBorders(); }
    double GetBorderWidth() const override { return m_inner.GetBorderWidth(); }
    PoDoFo::PdfColor GetBorderColor(int col, int row) const override { return m_inner.GetBorderColor(col, row); }
    bool HasImage(int col, int row) const override { return m_inner.HasImage(col, row); }
    PoDoFo::PdfImage* GetImage(int col, int row) const override { return m_inner.GetImage(col, row); }

private:
    const PoDoFo::PdfTableModel& m_inner;
    std::map<std::pair<int, int>, PoDoFo::PdfString> m_cut;
};

} // namespace

// Nothing is drawn when there are no columns or rows. A non-null columnWidths must hold at least
// columns values; without it, the usable width is split evenly. Rows taller than usableHeight have
// their cells cut, and the heights are then measured again from the cut texts.
void PdfDocument::addTable(PoDoFo::PdfTableModel& model, int columns, int rows, const double* columnWidths)
{
    if (columns < 1 || rows < 1)
        return;
    PoDoFo::PdfTable table(columns, rows);
    table.SetModel(&model);
    std::vector<double> widths;
    if (columnWidths) {
        widths.assign(columnWidths, columnWidths + columns);
        table.SetColumnWidths(widths.data());
    } else {
        table.SetTableWidth(usableWidth());
        widths.assign(gsl::narrow<std::size_t>(columns), usableWidth() / columns);
    }
    std::vector<double> heights = rowHeights(model, columns, rows, widths);
    // A row taller than a whole page would run over the footer and off the page: its cells keep the
    // lines that fit and end in a line "\u2026".
    CutTextModel cutModel(model);
    for (int r = 0; r < rows; ++r) {
        // Only rows over a full page are cut. Rows that fit on a page but not below the cursor are
        // left to the table's own page breaking.
        if (heights[gsl::narrow<std::size_t>(r)] <= usableHeight())
            continue;
        for (int c = 0; c < columns; ++c)
            cutToPageHeight(cutModel, model, c, r, widths[gsl::narrow<std::size_t>(c)]);
    }
    if (!cutModel.empty()) {
        LibUtils::log(L"A table row is taller than a whole page: its longest texts are cut to fit", LibUtils::Severity::info);
        table.SetModel(&cutModel);
        // The cut rows are measured again so that their heights match the shortened texts.
        heights = rowHeights(cutModel, columns, rows, widths);
    }
    table.SetRowHeights(heights.data());
    table.SetAutoPageBreak(true, &PdfDocument::pageBreak, this);

    // The lower limit of the first page is the bottom margin; the library's own default would use
    // the left margin there.
    const PoDoFo::PdfRect firstPage(m_marginLeft, m_marginBottom, usableWidth(), m_cursorY - m_marginBottom);
    double lastX = m_cursorX;
    double lastY = m_cursorY;
    table.Draw(m_marginLeft, m_cursorY, m_painter.get(), firstPage, &lastX, &lastY);
    // The cursor continues from where the table ended, possibly on a later page.
    m_cursorX = lastX;
    m_cursorY = lastY;
}

// The table holds only a raw pointer to the adapter, so both are returned together and the adapter
// must live as long as the table. Fonts for the adapter's cells come from this document's cache.
std::pair<std::unique_ptr<PoDoFo::PdfTable>, std::unique_ptr<PdfTableVectorModelPoDoFoAdapter>>
PdfDocument::buildBlockTable(PdfTableVectorModel model, double width, int columns, int rows)
{
    auto adapter = std::make_unique<PdfTableVectorModelPoDoFoAdapter>(
        std::move(model), [this](const std::optional<PdfFont>& font) { return getFont(font); });
    auto table = std::make_unique<PoDoFo::PdfTable>(columns, rows);
    table->SetModel(adapter.get());
    table->SetTableWidth(width);
    return {std::move(table), std::move(adapter)};
}

void PdfDocument::logBlockTableStop(const std::string& error)
{
    LibUtils::log(LibUtils::fromUtf8Lossy(error + ", the table building is canceled."), LibUtils::Severity::info);
}

// Fails with BlockTableLayout's error when the widths cannot be found. Otherwise it turns each
// block into a table model: a cell row becomes one row, a cell column one column, and a single
// cell a 1x1 table. A grid is cut to its shortest row, so rows of 3, 2 and 4 cells give 2 columns.
// Rows are measured with the block's width split evenly over its columns.
std::expected<PdfDocument::BlockRowTables, std::string> PdfDocument::buildBlockRow(const std::vector<PdfTableBlock>& row)
{
    auto widths = BlockTableLayout::blockWidths(row, usableWidth());
    if (!widths)
        return std::unexpected(widths.error());

    BlockRowTables result;
    result.widths = *widths;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const PdfTableBlock& block = row[i];
        PdfTableVectorModel model;
        switch (block.kind()) {
        case PdfTableBlock::CellRow:
            model.rows.push_back(std::get<PdfTableBlock::CellRow>(block.content));
            break;
        case PdfTableBlock::CellColumn:
            for (const PdfTableCell& cell : std::get<PdfTableBlock::CellColumn>(block.content))
                model.rows.push_back({cell});
            break;
        case PdfTableBlock::CellGrid: {
            const auto& grid = std::get<PdfTableBlock::CellGrid>(block.content);
            std::size_t columns = grid.empty() ? 0 : grid.front().size();
            for (const auto& gridRow : grid)
                columns = std::min(columns, gridRow.size());
            for (const auto& gridRow : grid)
                model.rows.emplace_back(gridRow.begin(), gridRow.begin() + static_cast<std::ptrdiff_t>(columns));
            break;
        }
        case PdfTableBlock::SingleCell:
            model.rows.push_back({std::get<PdfTableBlock::SingleCell>(block.content)});
            break;
        }
        // A block without cells still takes its place in the row, as one empty cell.
        if (model.rows.empty() || model.rows.front().empty())
            model.rows = {{PdfTableCell{}}};

        const int rows = gsl::narrow<int>(model.rows.size());
        const int columns = gsl::narrow<int>(model.rows.front().size());
        const double width = result.widths[i];
        auto built = buildBlockTable(std::move(model), width, columns, rows);
        result.rowHeights.push_back(rowHeights(*built.second, columns, rows,
                                               std::vector<double>(static_cast<std::size_t>(columns), width / columns)));
        result.tables.push_back(std::move(built));
    }

    // Tables with the same row count are grouped, and each group keeps the tallest height per row.
    // The block row's height is the largest sum over all groups. For example, tables with heights
    // [10,20] and [15,5] make group [15,20] with sum 35, and a one-row table [40] gives 40, so the
    // height is 40.
    std::map<std::size_t, std::vector<double>> groups;
    for (const std::vector<double>& heights : result.rowHeights) {
        std::vector<double>& group = groups[heights.size()];
        if (group.empty())
            group.assign(heights.size(), 0.0);
        for (std::size_t r = 0; r < heights.size(); ++r)
            group[r] = std::max(group[r], heights[r]);
    }
    for (auto& [count, group] : groups) {
        double sum = 0.0;
        for (double h : group)
            sum += h;
        result.height = std::max(result.height, sum);
    }
    // Every table gets its group's heights (tables with the same row count share row lines).
    for (std::vector<double>& heights : result.rowHeights)
        heights = groups[heights.size()];
    return result;
}

// Each table's row heights are scaled to the row's height in proportion, or split evenly when they
// sum to 0. For example, [15,20] in height 40 gives about [17.1,22.9]. Tables are drawn from the
// cursor with an empty clip rectangle, so they never break across pages.
void PdfDocument::drawBlockRow(BlockRowTables& row)
{
    const std::size_t count = row.tables.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<double> heights = row.rowHeights[i];
        double sum = 0.0;
        for (double h : heights)
            sum += h;
        for (double& h : heights)
            h = sum > 0.0 ? h / sum * row.height : row.height / static_cast<double>(heights.size());
        PoDoFo::PdfTable& table = *row.tables[i].first;
        table.SetRowHeights(heights.data());
        table.SetTableHeight(row.height);
        double lastX = m_cursorX;
        double lastY = m_cursorY;
        table.Draw(m_cursorX, m_cursorY, m_painter.get(), PoDoFo::PdfRect(), &lastX, &lastY);

        // The cursor moves right unless the next table, wrapping to the first after the last,
        // would pass the right margin by more than 5 points. In that case it returns to the left
        // margin below the drawn table.
        const double nextWidth = row.widths[(i + 1) % count];
        if (lastX + nextWidth > pageWidth() - m_marginRight + 5.0) {
            m_cursorX = m_marginLeft;
            m_cursorY = lastY;
        } else {
            m_cursorX = lastX;
        }
    }
}

// used is the height already taken above the cursor on the current page. Each row is tried below
// the cursor, then on a new page, then with its texts cut, and is left out only as a last resort.
// A layout error stops at once with RowsLeftOut, leaving earlier rows drawn. Otherwise RowsSkipped
// outranks TextsCut, which outranks Whole.
PdfBlockTableOutcome PdfDocument::addBlockTable(const PdfBlockTableData& data)
{
    const auto measure = [this](const PdfTableCell& cell, double columnWidth) { return cellHeight(cell, columnWidth); };
    const double used = pageHeight() - m_cursorY - m_marginTop;
    const std::vector<BlockTableLayout::Row> rows =
        BlockTableLayout::prepareBlockRows(data, usableHeight(), used, usableWidth(), measure);

    bool textsCut = false;
    bool rowsSkipped = false;
    for (const BlockTableLayout::Row& row : rows) {
        auto tables = buildBlockRow(row);
        if (!tables) {
            logBlockTableStop(tables.error());
            return PdfBlockTableOutcome::RowsLeftOut;
        }
        // A row must end strictly above the bottom margin.
        if (m_cursorY - tables->height > m_marginBottom) {
            drawBlockRow(*tables);
            continue;
        }
        newPage();
        // The row is built again because a new page may differ in size when m_newPageOrientation
        // is set, which changes the usable width. A failure here falls through to cutting and then
        // to leaving the row out.
        tables = buildBlockRow(row);
        if (tables && m_cursorY - tables->height > m_marginBottom) {
            drawBlockRow(*tables);
            continue;
        }
        // Taller than a whole page: its longest texts are cut rather than the row left out.
        if (drawCutToFit(row)) {
            LibUtils::log(L"A table row is taller than a whole page: its longest texts are cut to fit", LibUtils::Severity::info);
            textsCut = true;
            continue;
        }
        // Not even one character a cell fits (a grid of more lines than a page holds): only this
        // row goes, and the rows after it are drawn from the top of the fresh page.
        LibUtils::log(L"A table row is taller than a whole page even with its texts cut: the row is left out of the table",
                      LibUtils::Severity::warning);
        rowsSkipped = true;
    }
    if (rowsSkipped)
        return PdfBlockTableOutcome::RowsSkipped;
    return textsCut ? PdfBlockTableOutcome::TextsCut : PdfBlockTableOutcome::Whole;
}

namespace {

// Every cell of a block table row, for changing its text.
std::vector<PdfTableCell*> cellsOf(std::vector<PdfTableBlock>& row)
{
    // The pointers point into row and stay valid only while its blocks and cell containers are not
    // resized. A single cell and a cell list are matched by type; any other content is walked as a
    // grid.
    std::vector<PdfTableCell*> cells;
    for (PdfTableBlock& block : row) {
        std::visit(
            [&cells](auto& content) {
                using Content = std::decay_t<decltype(content)>;
                if constexpr (std::is_same_v<Content, PdfTableCell>) {
                    cells.push_back(&content);
                } else if constexpr (std::is_same_v<Content, PdfTableBlock::Cells>) {
                    for (PdfTableCell& cell : content)
                        cells.push_back(&cell);
                } else {
                    for (auto& gridRow : content)
                        for (PdfTableCell& cell : gridRow)
                            cells.push_back(&cell);
                }
            },
            block.content);
    }
    return cells;
}

} // namespace

// Takes the row by value, so the cuts never reach the caller's blocks. kept holds each cell's
// prefix length without the ellipsis, and max_element picks the first cell among equal lengths.
// The row is measured at the cursor, which is at the top of a fresh page here. It returns false
// when every prefix is down to one character, when the layout fails, or after 200 rounds.
bool PdfDocument::drawCutToFit(std::vector<PdfTableBlock> row)
{
    const std::vector<PdfTableCell*> cells = cellsOf(row);
    std::vector<std::size_t> kept(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        kept[i] = cells[i]->text.size();
    const std::vector<std::wstring> texts = [&] {
        std::vector<std::wstring> original;
        for (const PdfTableCell* cell : cells)
            original.push_back(cell->text);
        return original;
    }();
    // Each round the longest text keeps two thirds of its characters; a few dozen rounds bring any
    // text down to one character.
    for (int round = 0; round < 200; ++round) {
        const auto longest = std::ranges::max_element(kept);
        if (longest == kept.end() || *longest <= 1)
            return false;
        const auto index = static_cast<std::size_t>(longest - kept.begin());
        *longest = std::max<std::size_t>(1, *longest * 2 / 3);
        cells[index]->text = texts[index].substr(0, *longest) + L"\u2026";
        auto tables = buildBlockRow(row);
        if (!tables)
            return false;
        if (m_cursorY - tables->height > m_marginBottom) {
            drawBlockRow(*tables);
            return true;
        }
    }
    return false;
}

// The image belongs to m_document; the path is converted to UTF-8, and a failed load is raised by
// PoDoFo.
std::unique_ptr<PoDoFo::PdfImage> PdfDocument::loadImage(const std::wstring& path)
{
    auto image = std::make_unique<PoDoFo::PdfImage>(m_document.get());
    image->LoadFromFile(LibUtils::toUtf8(path).c_str());
    return image;
}

// With both sizes given, the image is stretched to them. With one, the other follows the aspect
// ratio: width 300 on a 1000x500 image gives height 150. With neither, it is scaled to fit the
// usable area: with a 500x700 area that scale is min(1.4, 0.5), giving 500x250. A width over the
// usable width or a height over usableHeight throws.
void PdfDocument::addImage(const std::wstring& path, std::optional<double> width, std::optional<double> height,
                           bool interpolate, PdfAlignment alignment)
{
    std::unique_ptr<PoDoFo::PdfImage> image = loadImage(path);
    image->SetInterpolate(interpolate);
    const double imageWidth = image->GetWidth();
    const double imageHeight = image->GetHeight();
    const double availableWidth = usableWidth();
    if (width && *width > availableWidth)
        throw std::runtime_error("Image width is too large for the page");
    if (height && *height > usableHeight())
        throw std::runtime_error("Image height is too large for the page");

    double w = 0.0;
    double h = 0.0;
    if (width && height) {
        w = *width;
        h = *height;
    } else if (width) {
        w = *width;
        h = imageHeight / imageWidth * w;
    } else if (height) {
        h = *height;
        w = h / (imageHeight / imageWidth);
    } else {
        const double scale = std::min(usableHeight() / imageHeight, availableWidth / imageWidth);
        w = imageWidth * scale;
        h = imageHeight * scale;
    }

    double y = m_cursorY - h;
    // On a fresh page the cursor minus the bottom margin equals usableHeight, so an explicit
    // height, already checked against it, fits there.
    if (y < m_marginBottom) {
        newPage();
        y = m_cursorY - h;
    }
    double x = m_marginLeft;
    switch (alignment) {
    case PdfAlignment::Left:
        x = m_marginLeft;
        break;
    case PdfAlignment::Center:
        x = m_marginLeft + (usableWidth() - w) / 2.0;
        break;
    case PdfAlignment::Right:
        x = pageWidth() - m_marginRight - w;
        break;
    default:
        throw std::runtime_error("Unknown alignment " + std::to_string(static_cast<int>(alignment)));
    }
    // The scale factors turn the image's own size into the target width and height.
    m_painter->DrawImage(x, y, image.get(), w / imageWidth, h / imageHeight);
    // The cursor ends at the image's bottom, with x measured from the left margin whatever the
    // alignment.
    m_cursorX = m_marginLeft + w;
    m_cursorY = y;
}

void PdfDocument::setHeader(PdfTextArea headerText, const std::wstring& imagePath)
{
    // An empty path clears the image. A given path is loaded now, so a missing file fails here and
    // not at save.
    m_headerImage = imagePath.empty() ? nullptr : loadImage(imagePath);
    m_headerText = std::move(headerText);
}

void PdfDocument::setFooter(PdfTextArea footerText, const std::wstring& portraitImagePath,
                            const std::wstring& landscapeImagePath, bool pageNumbers)
{
    // Both images are loaded before any member changes, so a failed load leaves the previous
    // footer in place.
    std::unique_ptr<PoDoFo::PdfImage> portrait = portraitImagePath.empty() ? nullptr : loadImage(portraitImagePath);
    std::unique_ptr<PoDoFo::PdfImage> landscape = landscapeImagePath.empty() ? nullptr : loadImage(landscapeImagePath);
    m_footerImagePortrait = std::move(portrait);
    m_footerImageLandscape = std::move(landscape);
    m_footerText = std::move(footerText);
    m_footerPageNumbers = pageNumbers;
}

void PdfDocument::drawFooter(int pageIndex, int pageCount)
{
    // Draws on page pageIndex, chosen by index; save attaches the current page again afterwards.
    attachToPage(m_document->GetPage(pageIndex));
    const double width = pageWidth();
    const double height = pageHeight();
    // The image is chosen by the page's shape, stretched over the full width and the bottom margin
    // from the page's lower-left corner.
    PoDoFo::PdfImage* image = width > height ? m_footerImageLandscape.get() : m_footerImagePortrait.get();
    if (image)
        m_painter->DrawImage(0.0, 0.0, image, width / image->GetWidth(), m_marginBottom / image->GetHeight());

    std::wstring text = m_footerText.text;
    // The page number is appended straight after the text: "Draft " on page 2 of 3 gives "Draft
    // Page 2/3".
    if (m_footerPageNumbers)
        text += L"Page " + std::to_wstring(pageIndex + 1) + L"/" + std::to_wstring(pageCount);
    if (text.empty())
        return;
    setFont(m_footerText.font);
    // Unset ranges default to the margin band under the text area and are stored in m_footerText.
    if (!m_footerText.horizontalRange)
        m_footerText.horizontalRange = std::pair{m_marginLeft, usableWidth()};
    if (!m_footerText.verticalRange)
        m_footerText.verticalRange = std::pair{0.0, m_marginBottom};
    const auto [x, w] = *m_footerText.horizontalRange;
    const auto [y, h] = *m_footerText.verticalRange;
    m_painter->DrawMultiLineText(x, y, w, h, toPdfString(text), toPoDoFo(m_footerText.alignment),
                                 toPoDoFo(m_footerText.verticalAlignment), true, true);
    setFont(std::nullopt);
}

void PdfDocument::drawHeader(int pageIndex)
{
    attachToPage(m_document->GetPage(pageIndex));
    const double width = pageWidth();
    const double height = pageHeight();
    if (m_headerImage) {
        // The image is scaled uniformly to fit both the page width and the top margin, and is
        // placed with its bottom on the top margin line.
        const double scale =
            std::min(width / m_headerImage->GetWidth(), m_marginTop / m_headerImage->GetHeight());
        m_painter->DrawImage(0.0, height - m_marginTop, m_headerImage.get(), scale, scale);
    }
    if (m_headerText.text.empty())
        return;
    setFont(m_headerText.font);
    m_headerText.horizontalRange = std::pair{m_marginLeft, usableWidth()};
    m_headerText.verticalRange = std::pair{height - m_marginTop, m_marginTop};
    // The text always fills the band between the top margin line and the page top, horizontally
    // between the margins.
    m_painter->DrawMultiLineText(m_marginLeft, height - m_marginTop, usableWidth(), m_marginTop,
                                 toPdfString(m_headerText.text), toPoDoFo(m_headerText.alignment),
                                 toPoDoFo(m_headerText.verticalAlignment), true, true);
    setFont(std::nullopt);
}

void PdfDocument::writeFile()
{
    // Written beside the target and renamed over it when complete, so that a failure never leaves
    // a partial file nor removes an older one of that name.
    const std::filesystem::path target(LibUtils::toUtf8(m_path));
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string staging = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(staging.data());
    if (descriptor < 0)
        throw std::runtime_error("Cannot write the file " + target.string() + ": " + systemErrorText(errno));
    ::fchmod(descriptor, 0644);
    ::close(descriptor);
    try {
        m_document->Write(staging.c_str());
        std::filesystem::rename(staging, target);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(staging, ignored);
        throw;
    }
}

// Saving twice writes only once. m_stamped is set before writing, so if the write fails, calling
// save again writes again without stamping headers and footers a second time.
void PdfDocument::save()
{
    if (m_saved)
        return;
    if (!m_stamped) {
        PoDoFo::PdfPage* current = m_page;
        const int count = pageCount();
        // All footers are drawn first, then all headers, and only then is each page finished.
        for (int i = 0; i < count; ++i)
            drawFooter(i, count);
        attachToPage(current);
        for (int i = 0; i < count; ++i)
            drawHeader(i);
        attachToPage(current);
        for (int i = 0; i < count; ++i) {
            attachToPage(m_document->GetPage(i));
            m_painter->FinishPage();
        }
        m_page = current;
        m_stamped = true;
    }
    writeFile();
    m_saved = true;
}

} // namespace Korvan::LibPdfGenerator::Impl

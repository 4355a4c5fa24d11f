#pragma once

#include "libpdfgenerator/pdfalignment.h"
#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/pdforientation.h"
#include "libpdfgenerator/pdfpagesize.h"
#include "libpdfgenerator/pdftableblock.h"
#include "libpdfgenerator/pdftablevectormodel.h"
#include "libpdfgenerator/pdftablepodofoadapter.h"
#include "libpdfgenerator/pdftextarea.h"

#include <podofo/podofo.h>

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Korvan::LibPdfGenerator::Impl {

// The state and drawing of one document; see the public PdfDocument.
class PdfDocument
{
public:
    PdfDocument(const std::wstring& path, double marginLeft, double marginRight, double marginBottom, double marginTop,
                const std::wstring& author, const std::wstring& title, PdfPageSize pageSize,
                PdfOrientation orientation);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    PoDoFo::PdfPage* newPage();
    void addText(const std::wstring& text, const std::optional<PdfFont>& font);
    void addTable(PoDoFo::PdfTableModel& model, int columns, int rows, const double* columnWidths);
    PdfBlockTableOutcome addBlockTable(const PdfBlockTableData& data);
    void addImage(const std::wstring& path, std::optional<double> width, std::optional<double> height,
                  bool interpolate, PdfAlignment alignment);
    void setHeader(PdfTextArea headerText, const std::wstring& imagePath);
    void setFooter(PdfTextArea footerText, const std::wstring& portraitImagePath,
                   const std::wstring& landscapeImagePath, bool pageNumbers);
    void setPageOrientation(std::optional<PdfOrientation> orientation) { m_newPageOrientation = orientation; }
    double usableHeight() const;
    PoDoFo::PdfFont* getFont(const std::optional<PdfFont>& font);
    void save();

    // A library table over the block's cells, `width` wide, split equally among its columns. The
    // table refers to the adapter, which must outlive it.
    std::pair<std::unique_ptr<PoDoFo::PdfTable>, std::unique_ptr<PdfTableVectorModelPoDoFoAdapter>>
    buildBlockTable(PdfTableVectorModel model, double width, int columns, int rows);

    double cursorX() const { return m_cursorX; }
    double cursorY() const { return m_cursorY; }
    int pageCount() const { return m_document->GetPageCount(); }
    double pageWidth() const;
    double pageHeight() const;
    double lineSpacing() const { return m_lineSpacing; }

private:
    struct BlockRowTables
    {
        std::vector<std::pair<std::unique_ptr<PoDoFo::PdfTable>, std::unique_ptr<PdfTableVectorModelPoDoFoAdapter>>> tables;
        std::vector<double> widths;
        std::vector<std::vector<double>> rowHeights;
        double height = 0.0;
    };

    static PoDoFo::PdfPage* pageBreak(PoDoFo::PdfRect& clipRect, void* self);

    void attachToPage(PoDoFo::PdfPage* page);
    void setFont(const std::optional<PdfFont>& font);
    double usableWidth() const;
    std::unique_ptr<PoDoFo::PdfImage> loadImage(const std::wstring& path);
    double cellHeight(const PdfTableCell& cell, double columnWidth);
    std::vector<double> rowHeights(const PoDoFo::PdfTableModel& model, int columns, int rows,
                                   const std::vector<double>& columnWidths);
    // The tables of the row, or the data error that stops the table.
    std::expected<BlockRowTables, std::string> buildBlockRow(const std::vector<PdfTableBlock>& row);
    // The cell's text cut to the lines that fit a whole page, the last one "\u2026", set in the cut
    // model; nothing when it fits.
    template <typename CutModel>
    void cutToPageHeight(CutModel& cutModel, const PoDoFo::PdfTableModel& model, int col, int row, double columnWidth);
    // The row drawn on a fresh page, its longest texts cut until it fits there; false when even
    // cut texts leave it taller than the page.
    bool drawCutToFit(std::vector<PdfTableBlock> row);
    void drawBlockRow(BlockRowTables& row);
    void logBlockTableStop(const std::string& error);
    void drawFooter(int pageIndex, int pageCount);
    void drawHeader(int pageIndex);
    void writeFile();

    std::wstring m_path;
    std::unique_ptr<PoDoFo::PdfMemDocument> m_document;
    std::unique_ptr<PoDoFo::PdfPainter> m_painter;
    PoDoFo::PdfPage* m_page = nullptr;
    double m_marginLeft;
    double m_marginRight;
    double m_marginBottom;
    double m_marginTop;
    double m_lineSpacing = 5.0;
    double m_cursorX = 0.0;
    double m_cursorY = 0.0;
    bool m_saved = false;
    // Headers and footers are drawn once; a save that failed to write only writes again.
    bool m_stamped = false;
    PdfFont m_defaultFont;
    PdfTextArea m_footerText;
    bool m_footerPageNumbers = false;
    std::unique_ptr<PoDoFo::PdfImage> m_footerImagePortrait;
    std::unique_ptr<PoDoFo::PdfImage> m_footerImageLandscape;
    PdfTextArea m_headerText;
    std::unique_ptr<PoDoFo::PdfImage> m_headerImage;
    std::optional<PdfOrientation> m_newPageOrientation;
    // Fonts by family (UTF-8), bold and italic; owned by the memory document.
    using FontKey = std::tuple<std::string, bool, bool>;
    std::map<FontKey, PoDoFo::PdfFont*> m_fonts;
};

} // namespace Korvan::LibPdfGenerator::Impl

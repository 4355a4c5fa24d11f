#pragma once

#include "libpdfgenerator/pdfalignment.h"
#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/pdforientation.h"
#include "libpdfgenerator/pdfpagesize.h"
#include "libpdfgenerator/pdftableblock.h"
#include "libpdfgenerator/pdftextarea.h"

#include "libutils/privateimplementation.h"

#include <optional>
#include <string>

namespace PoDoFo {
class PdfFont;
class PdfPage;
class PdfTableModel;
} // namespace PoDoFo

namespace Korvan::LibPdfGenerator {

namespace Impl {
class PdfDocument;
}

// A small PDF writer: text paragraphs, tables, block tables and images flow down the pages from a
// cursor, pages break at the bottom margin, and `save` stamps the header and footer (with page
// numbers) on every page before writing the file. Nothing reaches the disk before `save`, which
// writes a temporary file beside the target and renames it over the target only when complete.
//
// Every operation but construction and destruction lets standard exceptions out only: an error of
// the PDF library becomes std::runtime_error "Podofo exception: <code>, <call stack>". After a
// failed operation the document stays usable, but the current page may be partly drawn.
// One thread uses a document from construction to `save`.
class PdfDocument : private LibUtils::PrivateImplementation<Impl::PdfDocument>
{
public:
    // Margins in points, in this order: left, right, bottom, top. Creates the first page. Throws
    // std::runtime_error for a page size outside the enumeration.
    PdfDocument(const std::wstring& path, double marginLeft, double marginRight, double marginBottom, double marginTop,
                const std::wstring& author, const std::wstring& title, PdfPageSize pageSize,
                PdfOrientation orientation);
    virtual ~PdfDocument();

    // Starts a new page: A4 in the orientation set by setPageOrientation, else the size of the
    // current page. The cursor moves to the top left inside the margins.
    PoDoFo::PdfPage* newPage();

    // A paragraph at the cursor, wrapped to the width between the margins; "\n" breaks lines.
    // No font means the default font (Arial 11, black).
    void addText(const std::wstring& text, const std::optional<PdfFont>& font = std::nullopt);

    // A table of the library's own model (owned by the caller), at the left margin below the cursor,
    // continued on new pages as needed. Without widths the columns share the usable width.
    void addTable(PoDoFo::PdfTableModel& model, int columns, int rows, const double* columnWidths = nullptr);

    // Rows of blocks, each block a small table, the blocks of a row drawn side by side at one
    // height. A row taller than the rest of the page moves to the next page or, when it has
    // columns of cells, is cut between cells with its other blocks repeated. A row taller than a
    // whole page has its longest texts cut, each ending in "\u2026", until it fits; one that cannot
    // fit even so is left out alone, and the rows after it are drawn. Bad data (an empty row,
    // fixed widths as wide as the page) stops the table after the rows before it are drawn. Each
    // of these is logged once; the outcome tells the caller, so that it can say so.
    [[nodiscard]] PdfBlockTableOutcome addBlockTable(const PdfBlockTableData& data);

    // Without sizes the image fits the usable area keeping its aspect ratio; with one size the other
    // follows from the aspect ratio. Throws "Image width is too large for the page" or "Image height
    // is too large for the page" before drawing. An image that does not fit below the cursor goes
    // to a new page.
    void addImage(const std::wstring& path, std::optional<double> width, std::optional<double> height,
                  bool interpolate, PdfAlignment alignment);

    // Header and footer are drawn at `save` from the values set last. Images are loaded at once
    // (the files may go afterwards); an empty path means no image.
    void setHeader(PdfTextArea headerText, const std::wstring& imagePath);
    void setFooter(PdfTextArea footerText, const std::wstring& portraitImagePath,
                   const std::wstring& landscapeImagePath, bool pageNumbers);

    // Set: every later page is A4 in that orientation. Empty: later pages copy the current size.
    void setPageOrientation(std::optional<PdfOrientation> orientation);

    // Page height less the top and bottom margins and the line spacing, for the current page.
    double usableHeight();

    // The library's font for the request (the default font when empty), sized; owned by the
    // document. Throws "font <family> not found " and gsl::narrowing_error for a size that a float
    // does not hold within 1e-6.
    PoDoFo::PdfFont* getFont(const std::optional<PdfFont>& font);

    // Stamps headers and footers and writes the file; only the first successful call does anything.
    void save();

    // Where the next content goes, in points from the lower-left corner of the current page.
    double cursorX() const;
    double cursorY() const;
    int pageCount() const;
    double pageWidth() const;
    double pageHeight() const;
    double lineSpacing() const;
};

} // namespace Korvan::LibPdfGenerator

/*
 * The public document forwards each call to its private implementation, which holds all the state.
 * Construction and every call that draws, sets or saves run inside guarded, so an error of the PDF
 * library leaves as std::runtime_error with its text. The read-only getters call through directly,
 * without guarded. The wrapper keeps no state of its own, so any order the calls need is the
 * implementation's.
 */
#include "libpdfgenerator/pdfdocument.h"

#include "libpdfgenerator/impl/pdfdocument.h"
#include "libpdfgenerator/impl/pdferrorguard.h"

#include <utility>

namespace Korvan::LibPdfGenerator {

using Impl::guarded;

// The implementation is built inside guarded, so a library error while creating the first page
// also surfaces as std::runtime_error, and no object is made.
PdfDocument::PdfDocument(const std::wstring& path, double marginLeft, double marginRight, double marginBottom,
                         double marginTop, const std::wstring& author, const std::wstring& title,
                         PdfPageSize pageSize, PdfOrientation orientation)
    : PrivateImplementation(guarded([&] {
        return std::make_unique<Impl::PdfDocument>(path, marginLeft, marginRight, marginBottom, marginTop, author,
                                                   title, pageSize, orientation);
    }))
{
}

PdfDocument::~PdfDocument() = default;

PoDoFo::PdfPage* PdfDocument::newPage()
{
    return guarded([&] { return impl().newPage(); });
}

void PdfDocument::addText(const std::wstring& text, const std::optional<PdfFont>& font)
{
    guarded([&] { impl().addText(text, font); });
}

void PdfDocument::addTable(PoDoFo::PdfTableModel& model, int columns, int rows, const double* columnWidths)
{
    guarded([&] { impl().addTable(model, columns, rows, columnWidths); });
}

PdfBlockTableOutcome PdfDocument::addBlockTable(const PdfBlockTableData& data)
{
    // Whole is only a starting value. It is returned only when the call completes, because any
    // exception leaves through guarded before the return.
    PdfBlockTableOutcome outcome = PdfBlockTableOutcome::Whole;
    guarded([&] { outcome = impl().addBlockTable(data); });
    return outcome;
}

void PdfDocument::addImage(const std::wstring& path, std::optional<double> width, std::optional<double> height,
                           bool interpolate, PdfAlignment alignment)
{
    guarded([&] { impl().addImage(path, width, height, interpolate, alignment); });
}

void PdfDocument::setHeader(PdfTextArea headerText, const std::wstring& imagePath)
{
    // The text area was taken by value and is moved on, so the caller's own object is not touched.
    guarded([&] { impl().setHeader(std::move(headerText), imagePath); });
}

void PdfDocument::setFooter(PdfTextArea footerText, const std::wstring& portraitImagePath,
                            const std::wstring& landscapeImagePath, bool pageNumbers)
{
    guarded([&] { impl().setFooter(std::move(footerText), portraitImagePath, landscapeImagePath, pageNumbers); });
}

void PdfDocument::setPageOrientation(std::optional<PdfOrientation> orientation)
{
    guarded([&] { impl().setPageOrientation(orientation); });
}

double PdfDocument::usableHeight()
{
    return guarded([&] { return impl().usableHeight(); });
}

PoDoFo::PdfFont* PdfDocument::getFont(const std::optional<PdfFont>& font)
{
    return guarded([&] { return impl().getFont(font); });
}

void PdfDocument::save()
{
    guarded([&] { impl().save(); });
}

// These getters skip guarded, so whatever they throw passes out unchanged.
double PdfDocument::cursorX() const
{
    return impl().cursorX();
}

double PdfDocument::cursorY() const
{
    return impl().cursorY();
}

int PdfDocument::pageCount() const
{
    return impl().pageCount();
}

double PdfDocument::pageWidth() const
{
    return impl().pageWidth();
}

double PdfDocument::pageHeight() const
{
    return impl().pageHeight();
}

double PdfDocument::lineSpacing() const
{
    return impl().lineSpacing();
}

} // namespace Korvan::LibPdfGenerator

/*
 * Provides two layout helpers for the section writers, a section heading and a landscape frame for
 * wide bodies, plus the out-of-line destructor of the sections interface.
 */
#include "report/pdfreportsections.h"

#include "libpdfgenerator/pdfdocument.h"

#include "report/reporttexts.h"

namespace Korvan::Tarnwell {

using LibPdfGenerator::PdfFont;
using LibPdfGenerator::PdfOrientation;

PdfReportSections::~PdfReportSections() = default;

void addSectionTitle(LibPdfGenerator::PdfDocument& document, const std::wstring& title)
{
    // Chosen per title, so that a translated title finds a family that draws it.
    const std::wstring family = fontFamilyForText(title);
    document.addText(L"\n" + title, PdfFont{family, 12.0, {0.0, 0.0, 0.0}, true, false});
    // The 3 pt empty line makes the small gap below the title.
    document.addText(L"\n", PdfFont{family, 3.0, {0.0, 0.0, 0.0}, false, false});
}

void onLandscapePages(LibPdfGenerator::PdfDocument& document, const std::function<void()>& body)
{
    document.setPageOrientation(PdfOrientation::Landscape);
    // The orientation is set before the page is started, so the body's first page is already
    // landscape.
    document.newPage();
    body();
    // Only later pages change orientation here, so whatever follows the body continues on the
    // current landscape page.
    document.setPageOrientation(PdfOrientation::Portrait);
}

} // namespace Korvan::Tarnwell

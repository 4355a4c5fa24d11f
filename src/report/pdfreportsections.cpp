#include "report/pdfreportsections.h"

#include "libpdfgenerator/pdfdocument.h"

namespace Korvan::Tarnwell {

using LibPdfGenerator::PdfFont;
using LibPdfGenerator::PdfOrientation;

PdfReportSections::~PdfReportSections() = default;

void addSectionTitle(LibPdfGenerator::PdfDocument& document, const std::wstring& title)
{
    document.addText(L"\n" + title, PdfFont{L"Arial", 12.0, {0.0, 0.0, 0.0}, true, false});
    document.addText(L"\n", PdfFont{L"Arial", 3.0, {0.0, 0.0, 0.0}, false, false});
}

void onLandscapePages(LibPdfGenerator::PdfDocument& document, const std::function<void()>& body)
{
    document.setPageOrientation(PdfOrientation::Landscape);
    document.newPage();
    body();
    document.setPageOrientation(PdfOrientation::Portrait);
}

} // namespace Korvan::Tarnwell

/*
 * Builds a PDF library string from wide text by way of lossy UTF-8, handed over as the library's
 * UTF-8 type.
 */
#include "libpdfgenerator/topdfstring.h"

#include "libutils/textconversion.h"

namespace Korvan::LibPdfGenerator {

PoDoFo::PdfString toPdfString(const std::wstring& text)
{
    const std::string utf8 = LibUtils::toUtf8Lossy(text);
    return PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8*>(utf8.c_str()));
}

} // namespace Korvan::LibPdfGenerator

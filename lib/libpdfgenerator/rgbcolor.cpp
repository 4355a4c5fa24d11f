/*
 * Parses colour text with the PDF library's parser after a lossy UTF-8 conversion, runs inside
 * Impl::guarded, and copies the red, green and blue parts out.
 */
#include "libpdfgenerator/rgbcolor.h"

#include "libpdfgenerator/impl/pdferrorguard.h"

#include "libutils/textconversion.h"

#include <podofo/base/PdfColor.h>

namespace Korvan::LibPdfGenerator {

RgbColor rgbFromString(const std::wstring& text)
{
    return Impl::guarded([&] {
        const PoDoFo::PdfColor color = PoDoFo::PdfColor::FromString(LibUtils::toUtf8Lossy(text).c_str());
        return RgbColor{color.GetRed(), color.GetGreen(), color.GetBlue()};
    });
}

} // namespace Korvan::LibPdfGenerator

/*
 * Turns a PDF library error into text: the error code's name, then each call-stack entry's narrow
 * and wide information joined, with a newline and a tab between entries.
 */
#include "libpdfgenerator/impl/pdferrorguard.h"

#include "libutils/textconversion.h"

namespace Korvan::LibPdfGenerator::Impl {

std::string podofoErrorText(const PoDoFo::PdfError& error)
{
    std::string text = "Podofo exception: ";
    const char* name = PoDoFo::PdfError::ErrorName(error.GetError());
    text += name ? name : "unknown error";
    text += ", ";
    bool first = true;
    for (const PoDoFo::PdfErrorInfo& info : error.GetCallstack()) {
        if (!first)
            text += "\n\t";
        first = false;
        text += info.GetInformation();
        text += LibUtils::toUtf8Lossy(info.GetInformationW());
    }
    return text;
}

} // namespace Korvan::LibPdfGenerator::Impl

#pragma once

#include <podofo/base/PdfString.h>

#include <string>

namespace Korvan::LibPdfGenerator {

// A Unicode PDF string of the wide text (through UTF-8), for table models and drawing.
PoDoFo::PdfString toPdfString(const std::wstring& text);

} // namespace Korvan::LibPdfGenerator

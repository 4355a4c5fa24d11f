#pragma once

#include "libpdfgenerator/pdftablearraymodel.h"

#include <array>
#include <cstddef>
#include <optional>

namespace Korvan::LibPdfGenerator {
class PdfDocument;
}

namespace Korvan::Tarnwell {

// Draws the table at the document's cursor, the columns as wide as given or sharing the text
// width equally; a table without rows draws nothing. Made for N = 2, 3 and 4.
template <std::size_t N>
void addArrayTable(LibPdfGenerator::PdfDocument& document, LibPdfGenerator::PdfTableArrayModel<N> table,
                   const std::optional<std::array<double, N>>& widths = std::nullopt);

extern template void addArrayTable<2>(LibPdfGenerator::PdfDocument&, LibPdfGenerator::PdfTableArrayModel<2>,
                                      const std::optional<std::array<double, 2>>&);
extern template void addArrayTable<3>(LibPdfGenerator::PdfDocument&, LibPdfGenerator::PdfTableArrayModel<3>,
                                      const std::optional<std::array<double, 3>>&);
extern template void addArrayTable<4>(LibPdfGenerator::PdfDocument&, LibPdfGenerator::PdfTableArrayModel<4>,
                                      const std::optional<std::array<double, 4>>&);

} // namespace Korvan::Tarnwell

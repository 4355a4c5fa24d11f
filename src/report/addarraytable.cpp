/*
 * Lends a fixed-width table model to the document through the PoDoFo adapter, which resolves each
 * cell's optional font with the document's getFont; the templates for 2, 3 and 4 columns are
 * instantiated here.
 */
#include "report/addarraytable.h"

#include "libpdfgenerator/pdfdocument.h"
#include "libpdfgenerator/pdftablepodofoadapter.h"

#include <gsl/narrow>

#include <utility>

namespace Korvan::Tarnwell {

template <std::size_t N>
void addArrayTable(LibPdfGenerator::PdfDocument& document, LibPdfGenerator::PdfTableArrayModel<N> table,
                   const std::optional<std::array<double, N>>& widths)
{
    const int rows = gsl::narrow<int>(table.rows.size());
    // A table without rows reports zero columns as well.
    const int columns = rows > 0 ? static_cast<int>(N) : 0;
    LibPdfGenerator::PdfTableArrayModelPoDoFoAdapter<N> adapter(
        std::move(table), [&document](const std::optional<LibPdfGenerator::PdfFont>& font) { return document.getFont(font); });
    // Without widths a null pointer is passed.
    document.addTable(adapter, columns, rows, widths ? widths->data() : nullptr);
}

template void addArrayTable<2>(LibPdfGenerator::PdfDocument&, LibPdfGenerator::PdfTableArrayModel<2>,
                               const std::optional<std::array<double, 2>>&);
template void addArrayTable<3>(LibPdfGenerator::PdfDocument&, LibPdfGenerator::PdfTableArrayModel<3>,
                               const std::optional<std::array<double, 3>>&);
template void addArrayTable<4>(LibPdfGenerator::PdfDocument&, LibPdfGenerator::PdfTableArrayModel<4>,
                               const std::optional<std::array<double, 4>>&);

} // namespace Korvan::Tarnwell

/*
 * Declares the adapter through which the PDF library's table reads a model with a fixed column
 * count; the member definitions and instantiations live in the source file.
 */
#pragma once

#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/pdftablearraymodel.h"

#include <podofo/doc/PdfTable.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace Korvan::LibPdfGenerator {

// What the PDF library's table reads of a PdfTableArrayModel: top-aligned, wrapped text in the
// cell's font and colour, the model's borders, no images. Made for N = 2, 3 and 4.
template <std::size_t N>
class PdfTableArrayModelPoDoFoAdapter : public PoDoFo::PdfTableModel
{
public:
    using FontResolver = std::function<PoDoFo::PdfFont*(const std::optional<PdfFont>&)>;

    // Takes the model by value and keeps it; the resolver is stored and called on every GetFont.
    PdfTableArrayModelPoDoFoAdapter(PdfTableArrayModel<N> model, FontResolver fontResolver);
    ~PdfTableArrayModelPoDoFoAdapter() override;

    PoDoFo::PdfString GetText(int col, int row) const override;
    PoDoFo::EPdfAlignment GetAlignment(int col, int row) const override;
    PoDoFo::EPdfVerticalAlignment GetVerticalAlignment(int col, int row) const override;
    PoDoFo::PdfFont* GetFont(int col, int row) const override;
    bool HasBackgroundColor(int col, int row) const override;
    PoDoFo::PdfColor GetBackgroundColor(int col, int row) const override;
    PoDoFo::PdfColor GetForegroundColor(int col, int row) const override;
    bool HasWordWrap(int col, int row) const override;
    bool HasBorders() const override;
    double GetBorderWidth() const override;
    PoDoFo::PdfColor GetBorderColor(int col, int row) const override;
    bool HasImage(int col, int row) const override;
    PoDoFo::PdfImage* GetImage(int col, int row) const override;

    // Returns the stored copy, so changes made to the caller's model after construction are not
    // seen here.
    const PdfTableArrayModel<N>& model() const { return m_model; }

private:
    // The shared index check for every per-cell query; its definition shows how each failure is
    // reported.
    const PdfTableCell& cell(int col, int row) const;

    PdfTableArrayModel<N> m_model;
    // Copied in, so whatever it captures must outlive the adapter's GetFont calls.
    FontResolver m_fontResolver;
};

// Instantiated only in the source file, so an N other than 2, 3 or 4 fails to link.
extern template class PdfTableArrayModelPoDoFoAdapter<2>;
extern template class PdfTableArrayModelPoDoFoAdapter<3>;
extern template class PdfTableArrayModelPoDoFoAdapter<4>;

} // namespace Korvan::LibPdfGenerator

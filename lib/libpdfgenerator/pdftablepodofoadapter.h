#pragma once

#include "libpdfgenerator/pdfalignment.h"
#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/pdftablearraymodel.h"
#include "libpdfgenerator/pdftablevectormodel.h"

#include <podofo/doc/PdfTable.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace Korvan::LibPdfGenerator {

// What the PDF library's table reads of one of our table models: top-aligned, wrapped text in the
// cell's font and colour, the model's borders, no images. The font resolver is usually the
// document's getFont. Made for PdfTableVectorModel and PdfTableArrayModel<2>, <3> and <4>.
template <typename Model>
class PdfTablePoDoFoAdapter : public PoDoFo::PdfTableModel
{
public:
    using FontResolver = std::function<PoDoFo::PdfFont*(const std::optional<PdfFont>&)>;

    PdfTablePoDoFoAdapter(Model model, FontResolver fontResolver);
    ~PdfTablePoDoFoAdapter() override;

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

    const Model& model() const { return m_model; }

private:
    const PdfTableCell& cell(int col, int row) const;

    Model m_model;
    FontResolver m_fontResolver;
};

using PdfTableVectorModelPoDoFoAdapter = PdfTablePoDoFoAdapter<PdfTableVectorModel>;
template <std::size_t N>
using PdfTableArrayModelPoDoFoAdapter = PdfTablePoDoFoAdapter<PdfTableArrayModel<N>>;

extern template class PdfTablePoDoFoAdapter<PdfTableVectorModel>;
extern template class PdfTablePoDoFoAdapter<PdfTableArrayModel<2>>;
extern template class PdfTablePoDoFoAdapter<PdfTableArrayModel<3>>;
extern template class PdfTablePoDoFoAdapter<PdfTableArrayModel<4>>;

// The library's alignment of ours; a value outside the enumeration throws std::runtime_error.
PoDoFo::EPdfAlignment toPoDoFo(PdfAlignment alignment);
PoDoFo::EPdfVerticalAlignment toPoDoFo(PdfVerticalAlignment alignment);

} // namespace Korvan::LibPdfGenerator

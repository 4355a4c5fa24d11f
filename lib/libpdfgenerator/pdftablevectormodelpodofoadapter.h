#pragma once

#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/pdftablevectormodel.h"

#include <podofo/doc/PdfTable.h>

#include <functional>
#include <optional>

namespace Korvan::LibPdfGenerator {

// What the PDF library's table reads of a PdfTableVectorModel: top-aligned, wrapped text in the
// cell's font and colour, black borders of the model's width, no images. The font resolver is
// usually the document's getFont.
class PdfTableVectorModelPoDoFoAdapter : public PoDoFo::PdfTableModel
{
public:
    using FontResolver = std::function<PoDoFo::PdfFont*(const std::optional<PdfFont>&)>;

    PdfTableVectorModelPoDoFoAdapter(PdfTableVectorModel model, FontResolver fontResolver);
    ~PdfTableVectorModelPoDoFoAdapter() override;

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

    const PdfTableVectorModel& model() const { return m_model; }

private:
    const PdfTableCell& cell(int col, int row) const;

    PdfTableVectorModel m_model;
    FontResolver m_fontResolver;
};

// The library's alignment of ours; a value outside the enumeration throws std::runtime_error.
PoDoFo::EPdfAlignment toPoDoFo(PdfAlignment alignment);
PoDoFo::EPdfVerticalAlignment toPoDoFo(PdfVerticalAlignment alignment);

} // namespace Korvan::LibPdfGenerator

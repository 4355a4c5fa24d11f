/*
 * Serves the PDF library's table model from a PdfTableVectorModel that the adapter owns. Each
 * per-cell getter finds its cell through cell(), which reads rows[row][col], and turns that cell's
 * fields into the library's types. Vertical alignment, word wrap, borders and images get fixed
 * answers, and border width and colour come from the model as a whole. Fonts are not stored: each
 * GetFont call passes the cell's font to the resolver given at construction.
 */
#include "libpdfgenerator/pdftablevectormodelpodofoadapter.h"

#include "libpdfgenerator/topdfstring.h"

#include <gsl/narrow>

#include <stdexcept>
#include <string>
#include <utility>

namespace Korvan::LibPdfGenerator {

namespace {

PoDoFo::PdfColor toPoDoFo(const RgbColor& color)
{
    return PoDoFo::PdfColor(color.red, color.green, color.blue);
}

} // namespace

PoDoFo::EPdfAlignment toPoDoFo(PdfAlignment alignment)
{
    // Each enumerator returns from inside the switch, so only a value cast from an integer outside
    // them reaches the throw; for example, 7 gives "Unknown alignment 7".
    switch (alignment) {
    case PdfAlignment::Left:
        return PoDoFo::ePdfAlignment_Left;
    case PdfAlignment::Center:
        return PoDoFo::ePdfAlignment_Center;
    case PdfAlignment::Right:
        return PoDoFo::ePdfAlignment_Right;
    }
    throw std::runtime_error("Unknown alignment " + std::to_string(static_cast<int>(alignment)));
}

PoDoFo::EPdfVerticalAlignment toPoDoFo(PdfVerticalAlignment alignment)
{
    switch (alignment) {
    case PdfVerticalAlignment::Top:
        return PoDoFo::ePdfVerticalAlignment_Top;
    case PdfVerticalAlignment::Center:
        return PoDoFo::ePdfVerticalAlignment_Center;
    case PdfVerticalAlignment::Bottom:
        return PoDoFo::ePdfVerticalAlignment_Bottom;
    }
    throw std::runtime_error("Unknown vertical alignment " + std::to_string(static_cast<int>(alignment)));
}

PdfTableVectorModelPoDoFoAdapter::PdfTableVectorModelPoDoFoAdapter(PdfTableVectorModel model, FontResolver fontResolver)
    : m_model(std::move(model))
    , m_fontResolver(std::move(fontResolver))
{
}

PdfTableVectorModelPoDoFoAdapter::~PdfTableVectorModelPoDoFoAdapter() = default;

// The arguments come as (col, row) but storage is row first. gsl::narrow throws
// gsl::narrowing_error for a value such as -1 that does not survive the conversion to size_t.
const PdfTableCell& PdfTableVectorModelPoDoFoAdapter::cell(int col, int row) const
{
    // The table asks only for cells inside it; a negative index is a caller's error.
    return m_model.rows[gsl::narrow<std::size_t>(row)][gsl::narrow<std::size_t>(col)];
}

PoDoFo::PdfString PdfTableVectorModelPoDoFoAdapter::GetText(int col, int row) const
{
    return toPdfString(cell(col, row).text);
}

PoDoFo::EPdfAlignment PdfTableVectorModelPoDoFoAdapter::GetAlignment(int col, int row) const
{
    return toPoDoFo(cell(col, row).alignment);
}

PoDoFo::EPdfVerticalAlignment PdfTableVectorModelPoDoFoAdapter::GetVerticalAlignment(int, int) const
{
    return PoDoFo::ePdfVerticalAlignment_Top;
}

// The resolver decides which library font a cell's font setting maps to, and its pointer is
// returned as it is.
PoDoFo::PdfFont* PdfTableVectorModelPoDoFoAdapter::GetFont(int col, int row) const
{
    return m_fontResolver(cell(col, row).font);
}

bool PdfTableVectorModelPoDoFoAdapter::HasBackgroundColor(int col, int row) const
{
    return cell(col, row).hasBackground;
}

PoDoFo::PdfColor PdfTableVectorModelPoDoFoAdapter::GetBackgroundColor(int col, int row) const
{
    const PdfTableCell& c = cell(col, row);
    // A cell without a background gives mid grey (0.5, 0.5, 0.5) instead of its stored colour.
    return c.hasBackground ? toPoDoFo(c.background) : PoDoFo::PdfColor(0.5, 0.5, 0.5);
}

PoDoFo::PdfColor PdfTableVectorModelPoDoFoAdapter::GetForegroundColor(int col, int row) const
{
    return toPoDoFo(cell(col, row).font.color);
}

bool PdfTableVectorModelPoDoFoAdapter::HasWordWrap(int, int) const
{
    return true;
}

bool PdfTableVectorModelPoDoFoAdapter::HasBorders() const
{
    return true;
}

double PdfTableVectorModelPoDoFoAdapter::GetBorderWidth() const
{
    return m_model.borderWidth;
}

PoDoFo::PdfColor PdfTableVectorModelPoDoFoAdapter::GetBorderColor(int, int) const
{
    return toPoDoFo(m_model.borderColor);
}

bool PdfTableVectorModelPoDoFoAdapter::HasImage(int, int) const
{
    return false;
}

PoDoFo::PdfImage* PdfTableVectorModelPoDoFoAdapter::GetImage(int, int) const
{
    return nullptr;
}

} // namespace Korvan::LibPdfGenerator

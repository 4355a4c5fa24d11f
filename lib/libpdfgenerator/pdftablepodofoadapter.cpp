/*
 * Implements one adapter template for both table models. The library's table calls the Get and Has
 * methods with a column and a row, each lookup goes through cell, and the cell's text, alignment,
 * font and colours are converted to library types. Border width and colour are read from the model
 * as a whole; vertical alignment, wrapping, borders and images are fixed. The two public toPoDoFo
 * functions map our alignment enumerations and are declared in the header for other files.
 */
#include "libpdfgenerator/pdftablepodofoadapter.h"

#include "libpdfgenerator/topdfstring.h"

#include <gsl/narrow>

#include <stdexcept>
#include <string>
#include <utility>

namespace Korvan::LibPdfGenerator {

namespace {

// Visible only in this file; the public toPoDoFo overloads below take alignments instead.
PoDoFo::PdfColor toPoDoFo(const RgbColor& color)
{
    return PoDoFo::PdfColor(color.red, color.green, color.blue);
}

} // namespace

PoDoFo::EPdfAlignment toPoDoFo(PdfAlignment alignment)
{
    // Each enumerator returns from inside the switch, so only a value outside the enumeration,
    // such as static_cast<PdfAlignment>(7), reaches the throw and gives "Unknown alignment 7".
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
    // Same rule as above: PdfVerticalAlignment 5 gives "Unknown vertical alignment 5".
    throw std::runtime_error("Unknown vertical alignment " + std::to_string(static_cast<int>(alignment)));
}

// The model and resolver are moved in, and the adapter owns its model from then on.
template <typename Model>
PdfTablePoDoFoAdapter<Model>::PdfTablePoDoFoAdapter(Model model, FontResolver fontResolver)
    : m_model(std::move(model))
    , m_fontResolver(std::move(fontResolver))
{
}

template <typename Model>
PdfTablePoDoFoAdapter<Model>::~PdfTablePoDoFoAdapter() = default;

template <typename Model>
const PdfTableCell& PdfTablePoDoFoAdapter<Model>::cell(int col, int row) const
{
    // The table asks only for cells inside the size it was given; a negative index is a caller's
    // error and narrowing says so, one beyond the model throws std::out_of_range.
    return m_model.rows.at(gsl::narrow<std::size_t>(row)).at(gsl::narrow<std::size_t>(col));
}

template <typename Model>
PoDoFo::PdfString PdfTablePoDoFoAdapter<Model>::GetText(int col, int row) const
{
    return toPdfString(cell(col, row).text);
}

template <typename Model>
PoDoFo::EPdfAlignment PdfTablePoDoFoAdapter<Model>::GetAlignment(int col, int row) const
{
    return LibPdfGenerator::toPoDoFo(cell(col, row).alignment);
}

template <typename Model>
PoDoFo::EPdfVerticalAlignment PdfTablePoDoFoAdapter<Model>::GetVerticalAlignment(int, int) const
{
    // Cells carry no vertical alignment, so every cell is top-aligned.
    return PoDoFo::ePdfVerticalAlignment_Top;
}

template <typename Model>
PoDoFo::PdfFont* PdfTablePoDoFoAdapter<Model>::GetFont(int col, int row) const
{
    // Each call passes the cell's font as a set request, so the resolver never gets an empty one
    // from here.
    return m_fontResolver(cell(col, row).font);
}

template <typename Model>
bool PdfTablePoDoFoAdapter<Model>::HasBackgroundColor(int col, int row) const
{
    return cell(col, row).hasBackground;
}

template <typename Model>
PoDoFo::PdfColor PdfTablePoDoFoAdapter<Model>::GetBackgroundColor(int col, int row) const
{
    const PdfTableCell& c = cell(col, row);
    // A mid grey stands in when the cell has no background, so the call always returns a colour.
    return c.hasBackground ? toPoDoFo(c.background) : PoDoFo::PdfColor(0.5, 0.5, 0.5);
}

template <typename Model>
PoDoFo::PdfColor PdfTablePoDoFoAdapter<Model>::GetForegroundColor(int col, int row) const
{
    return toPoDoFo(cell(col, row).font.color);
}

template <typename Model>
bool PdfTablePoDoFoAdapter<Model>::HasWordWrap(int, int) const
{
    // Text always wraps to the column width.
    return true;
}

template <typename Model>
bool PdfTablePoDoFoAdapter<Model>::HasBorders() const
{
    return true;
}

template <typename Model>
double PdfTablePoDoFoAdapter<Model>::GetBorderWidth() const
{
    return m_model.borderWidth;
}

template <typename Model>
PoDoFo::PdfColor PdfTablePoDoFoAdapter<Model>::GetBorderColor(int, int) const
{
    return toPoDoFo(m_model.borderColor);
}

template <typename Model>
bool PdfTablePoDoFoAdapter<Model>::HasImage(int, int) const
{
    return false;
}

template <typename Model>
PoDoFo::PdfImage* PdfTablePoDoFoAdapter<Model>::GetImage(int, int) const
{
    return nullptr;
}

// These four models are the only ones instantiated; any other model has no definitions to link
// against.
template class PdfTablePoDoFoAdapter<PdfTableVectorModel>;
template class PdfTablePoDoFoAdapter<PdfTableArrayModel<2>>;
template class PdfTablePoDoFoAdapter<PdfTableArrayModel<3>>;
template class PdfTablePoDoFoAdapter<PdfTableArrayModel<4>>;

} // namespace Korvan::LibPdfGenerator

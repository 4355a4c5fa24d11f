/*
 * Answers the PDF library's per-cell questions for a table of N columns from the adapter's own
 * copy of the model. Each per-cell query goes through cell, which checks both indices, and then
 * maps the cell's fields to library types. Border width and colour come from the model as a whole.
 * Vertical alignment, word wrap, borders and images are fixed answers, and fonts come from the
 * resolver given at construction.
 */
#include "libpdfgenerator/pdftablearraymodelpodofoadapter.h"

#include "libpdfgenerator/pdftablevectormodelpodofoadapter.h"
#include "libpdfgenerator/topdfstring.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <utility>

namespace Korvan::LibPdfGenerator {

namespace {

// Passes the three components straight to the library's RGB colour, with no scaling.
PoDoFo::PdfColor toPoDoFo(const RgbColor& color)
{
    return PoDoFo::PdfColor(color.red, color.green, color.blue);
}

} // namespace

template <std::size_t N>
PdfTableArrayModelPoDoFoAdapter<N>::PdfTableArrayModelPoDoFoAdapter(PdfTableArrayModel<N> model, FontResolver fontResolver)
    : m_model(std::move(model))
    , m_fontResolver(std::move(fontResolver))
{
}

template <std::size_t N>
PdfTableArrayModelPoDoFoAdapter<N>::~PdfTableArrayModelPoDoFoAdapter() = default;

template <std::size_t N>
const PdfTableCell& PdfTableArrayModelPoDoFoAdapter<N>::cell(int col, int row) const
{
    // The table asks only for cells inside the size it was given; a negative index is a caller's
    // error and narrowing says so.
    const auto column = gsl::narrow<std::size_t>(col);
    // The column is checked against N here because indexing a std::array does not check, so a
    // column of N or more fails the contract; the row is checked by at().
    Expects(column < N);
    return m_model.rows.at(gsl::narrow<std::size_t>(row))[column];
}

template <std::size_t N>
PoDoFo::PdfString PdfTableArrayModelPoDoFoAdapter<N>::GetText(int col, int row) const
{
    return toPdfString(cell(col, row).text);
}

template <std::size_t N>
PoDoFo::EPdfAlignment PdfTableArrayModelPoDoFoAdapter<N>::GetAlignment(int col, int row) const
{
    return LibPdfGenerator::toPoDoFo(cell(col, row).alignment);
}

template <std::size_t N>
PoDoFo::EPdfVerticalAlignment PdfTableArrayModelPoDoFoAdapter<N>::GetVerticalAlignment(int, int) const
{
    // Every cell is top-aligned, whatever the model holds.
    return PoDoFo::ePdfVerticalAlignment_Top;
}

template <std::size_t N>
PoDoFo::PdfFont* PdfTableArrayModelPoDoFoAdapter<N>::GetFont(int col, int row) const
{
    // The cell's font is always passed as a set request, never an empty one.
    return m_fontResolver(cell(col, row).font);
}

template <std::size_t N>
bool PdfTableArrayModelPoDoFoAdapter<N>::HasBackgroundColor(int col, int row) const
{
    return cell(col, row).hasBackground;
}

template <std::size_t N>
PoDoFo::PdfColor PdfTableArrayModelPoDoFoAdapter<N>::GetBackgroundColor(int col, int row) const
{
    const PdfTableCell& c = cell(col, row);
    // A cell without a background still yields a colour, a mid grey, so this call always returns
    // one.
    return c.hasBackground ? toPoDoFo(c.background) : PoDoFo::PdfColor(0.5, 0.5, 0.5);
}

template <std::size_t N>
PoDoFo::PdfColor PdfTableArrayModelPoDoFoAdapter<N>::GetForegroundColor(int col, int row) const
{
    return toPoDoFo(cell(col, row).font.color);
}

template <std::size_t N>
bool PdfTableArrayModelPoDoFoAdapter<N>::HasWordWrap(int, int) const
{
    return true;
}

template <std::size_t N>
bool PdfTableArrayModelPoDoFoAdapter<N>::HasBorders() const
{
    return true;
}

template <std::size_t N>
double PdfTableArrayModelPoDoFoAdapter<N>::GetBorderWidth() const
{
    return m_model.borderWidth;
}

template <std::size_t N>
PoDoFo::PdfColor PdfTableArrayModelPoDoFoAdapter<N>::GetBorderColor(int, int) const
{
    return toPoDoFo(m_model.borderColor);
}

template <std::size_t N>
bool PdfTableArrayModelPoDoFoAdapter<N>::HasImage(int, int) const
{
    return false;
}

template <std::size_t N>
PoDoFo::PdfImage* PdfTableArrayModelPoDoFoAdapter<N>::GetImage(int, int) const
{
    return nullptr;
}

// Only these three column counts are built here; the header's extern declarations keep other files
// from instantiating their own copies.
template class PdfTableArrayModelPoDoFoAdapter<2>;
template class PdfTableArrayModelPoDoFoAdapter<3>;
template class PdfTableArrayModelPoDoFoAdapter<4>;

} // namespace Korvan::LibPdfGenerator

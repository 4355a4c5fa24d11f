#pragma once

#include "libpdfgenerator/pdffont.h"
#include "libpdfgenerator/pdftablearraymodel.h"
#include "libpdfgenerator/pdftableblock.h"
#include "libpdfgenerator/pdftablecell.h"
#include "libpdfgenerator/rgbcolor.h"

#include "liblumetqt/model/protocolelement.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvan::Tarnwell {

// The two cell styles of the report's tables (grey header cells with white text, white value
// cells with black text, 8 pt), label/value rows and the shading of alternate rows. The font
// family of a cell is the one that draws its whole text, Arial preferred; the choice is kept per
// text, since wide tables repeat the same few texts thousands of times. Used by one thread.
class ReportCells
{
public:
    using LabelValue = std::pair<std::wstring, std::wstring>;

    static constexpr LibPdfGenerator::RgbColor textColor{0.0, 0.0, 0.0};
    static constexpr LibPdfGenerator::RgbColor tableHeaderColor{155.0 / 255.0, 155.0 / 255.0, 155.0 / 255.0};
    static constexpr LibPdfGenerator::RgbColor whiteColor{1.0, 1.0, 1.0};
    static constexpr LibPdfGenerator::RgbColor shadingGrey{0.87, 0.87, 0.87};

    // Arial when it draws the whole text, else a family that does.
    const std::wstring& familyFor(const std::wstring& text) const;

    LibPdfGenerator::PdfFont headerFont(const std::wstring& text) const;
    LibPdfGenerator::PdfFont valueFont(const std::wstring& text) const;

    // Centred, white on grey; an empty text stays empty.
    LibPdfGenerator::PdfTableCell makeHeaderCell(const std::wstring& text) const;
    // Centred, black on white; an empty text shows "n.a." unless keepEmpty.
    LibPdfGenerator::PdfTableCell makeValueCell(const std::wstring& text, bool keepEmpty = false) const;
    LibPdfGenerator::PdfTableCell makeAlignedValueCell(LibPdfGenerator::PdfAlignment alignment,
                                                       const std::wstring& text) const;

    // Label left-aligned in white on grey (on black when dark), value as a value cell.
    std::array<LibPdfGenerator::PdfTableCell, 2> makeLabelValueRow(const LabelValue& pair, bool dark) const;
    LibPdfGenerator::PdfTableArrayModel<2> makeLabelValueTable(const std::vector<LabelValue>& pairs) const;
    // The groups' labels alternate light, dark, light... (an empty group flips too).
    LibPdfGenerator::PdfTableArrayModel<2> makeGroupedLabelValueTable(const std::vector<std::vector<LabelValue>>& groups) const;
    // The element's text and, for a loop, its repeat text ("x40"); a step leaves the second empty.
    std::array<LibPdfGenerator::PdfTableCell, 2> makeProtocolStepRow(const LibLumetQt::ProtocolElement& element) const;

    // A header row of grey cells, then one row of value cells per input row.
    template <std::size_t N>
    LibPdfGenerator::PdfTableArrayModel<N> makeArrayTable(const std::array<std::wstring, N>& header,
                                                          const std::vector<std::array<std::wstring, N>>& rows) const
    {
        LibPdfGenerator::PdfTableArrayModel<N> table;
        table.rows.resize(rows.size() + 1);
        for (std::size_t column = 0; column < N; ++column)
            table.rows[0][column] = makeHeaderCell(header[column]);
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (std::size_t column = 0; column < N; ++column)
                table.rows[row + 1][column] = makeValueCell(rows[row][column]);
        return table;
    }

    // Only white cells change: grey when shaded, white again when not.
    static void shadeCell(LibPdfGenerator::PdfTableCell& cell, bool shaded);
    static std::vector<LibPdfGenerator::PdfTableBlock> shadeRow(std::vector<LibPdfGenerator::PdfTableBlock> row, bool shaded);

private:
    mutable std::unordered_map<std::wstring, std::wstring> m_families;
};

} // namespace Korvan::Tarnwell

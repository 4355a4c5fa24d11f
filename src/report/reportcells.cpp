/*
 * Builds the styled cells and the two-column or N-column table models that the report's sections
 * pass to the PDF library. Every cell gets its font from headerFont or valueFont, and both ask
 * familyFor for the family. The first time familyFor sees a text it stores the family in the
 * mutable m_families cache, so all the const builders share one cache. shadeRow recolours only the
 * white cells of a block row that has already been built.
 */
#include "report/reportcells.h"

#include "report/reporttexts.h"

#include "liblumetqt/model/protocolutils.h"

#include <QCoreApplication>

#include <variant>

namespace Korvan::Tarnwell {

using LibPdfGenerator::PdfAlignment;
using LibPdfGenerator::PdfFont;
using LibPdfGenerator::PdfTableArrayModel;
using LibPdfGenerator::PdfTableBlock;
using LibPdfGenerator::PdfTableCell;

namespace {

// The text is looked up in the "PdfReport" translation context on every call, so a translated
// report shows the translated placeholder.
std::wstring notAvailable()
{
    return QCoreApplication::translate("PdfReport", "n.a.").toStdWString();
}

} // namespace

const std::wstring& ReportCells::familyFor(const std::wstring& text) const
{
    // The first call for a text computes the family with fontFamilyForText and stores it, and
    // later calls return the stored family. References into an unordered_map stay valid when later
    // insertions rehash it, so the returned reference survives further calls.
    auto found = m_families.find(text);
    if (found == m_families.end())
        found = m_families.emplace(text, fontFamilyForText(text)).first;
    return found->second;
}

PdfFont ReportCells::headerFont(const std::wstring& text) const
{
    return PdfFont{familyFor(text), 8.0, whiteColor, false, false};
}

PdfFont ReportCells::valueFont(const std::wstring& text) const
{
    return PdfFont{familyFor(text), 8.0, textColor, false, false};
}

PdfTableCell ReportCells::makeHeaderCell(const std::wstring& text) const
{
    return PdfTableCell{text, PdfAlignment::Center, headerFont(text), tableHeaderColor, true};
}

PdfTableCell ReportCells::makeValueCell(const std::wstring& text, bool keepEmpty) const
{
    // With keepEmpty an empty text stays empty instead of showing "n.a."; the cell is still white,
    // so shading treats it like any other value cell.
    if (text.empty() && keepEmpty)
        return PdfTableCell{text, PdfAlignment::Center, valueFont(text), whiteColor, true};
    return makeAlignedValueCell(PdfAlignment::Center, text);
}

PdfTableCell ReportCells::makeAlignedValueCell(PdfAlignment alignment, const std::wstring& text) const
{
    // Replaced before the font is chosen, so that the family fits what is shown.
    const std::wstring shown = text.empty() ? notAvailable() : text;
    return PdfTableCell{shown, alignment, valueFont(shown), whiteColor, true};
}

std::array<PdfTableCell, 2> ReportCells::makeLabelValueRow(const LabelValue& pair, bool dark) const
{
    // The label text is always white; dark only swaps the grey background for black.
    PdfTableCell label{pair.first, PdfAlignment::Left, headerFont(pair.first), dark ? textColor : tableHeaderColor, true};
    return {std::move(label), makeValueCell(pair.second)};
}

PdfTableArrayModel<2> ReportCells::makeLabelValueTable(const std::vector<LabelValue>& pairs) const
{
    std::vector<PdfTableArrayModel<2>::Row> rows;
    rows.reserve(pairs.size());
    for (const auto& pair : pairs)
        rows.push_back(makeLabelValueRow(pair, false));
    return PdfTableArrayModel<2>(std::move(rows));
}

PdfTableArrayModel<2> ReportCells::makeGroupedLabelValueTable(const std::vector<std::vector<LabelValue>>& groups) const
{
    std::vector<PdfTableArrayModel<2>::Row> rows;
    // The first group is light and the colour flips after every group, even an empty one. Groups
    // of sizes 2, 0 and 1 give two light rows, then one more light row, because the empty group
    // took the dark turn.
    bool dark = false;
    for (const auto& group : groups) {
        for (const auto& pair : group)
            rows.push_back(makeLabelValueRow(pair, dark));
        dark = !dark;
    }
    return PdfTableArrayModel<2>(std::move(rows));
}

std::array<PdfTableCell, 2> ReportCells::makeProtocolStepRow(const LibLumetQt::ProtocolElement& element) const
{
    // The step text always uses English wording. The loop cell keeps an empty text, so a plain
    // step shows a blank cell rather than "n.a.".
    return {makeValueCell(
                LibLumetQt::ProtocolUtils::formatProtocol(element, LibLumetQt::ProtocolUtils::Wording::english).toStdWString()),
            makeValueCell(LibLumetQt::ProtocolUtils::loopText(element), true)};
}

void ReportCells::shadeCell(PdfTableCell& cell, bool shaded)
{
    // Grey header cells, black label cells and cells without a background are left alone. A cell
    // already shaded grey is no longer white, so calling with false does not turn it back.
    if (cell.hasBackground && cell.background == whiteColor)
        cell.background = shaded ? shadingGrey : whiteColor;
}

std::vector<PdfTableBlock> ReportCells::shadeRow(std::vector<PdfTableBlock> row, bool shaded)
{
    for (auto& block : row) {
        switch (block.kind()) {
        case PdfTableBlock::SingleCell:
            shadeCell(std::get<PdfTableBlock::SingleCell>(block.content), shaded);
            break;
        case PdfTableBlock::CellRow:
            for (auto& cell : std::get<PdfTableBlock::CellRow>(block.content))
                shadeCell(cell, shaded);
            break;
        case PdfTableBlock::CellColumn:
            for (auto& cell : std::get<PdfTableBlock::CellColumn>(block.content))
                shadeCell(cell, shaded);
            break;
        case PdfTableBlock::CellGrid:
            // Grid blocks keep their colours.
            break;
        }
    }
    return row;
}

} // namespace Korvan::Tarnwell

/*
 * Lays the experiment's chambers out on chip holders for the report. Holders come from the
 * chambers' holder positions, and each holder's chips go into three slots by chip position. For
 * every row letter and slot column, chipLayoutRows builds one value cell through ReportCells: the
 * chamber found at that position, or else the position's experiment-wide name. Each query scans
 * every chamber again. Chamber names must be a letter followed by a number; others raise a
 * RuntimeError.
 */
#include "report/chipgrids.h"

#include "report/reportcells.h"

#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/protocolutils.h"

#include "libutils/runtimeerror.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Korvan::Tarnwell {

using LibLumet::Index;
using LibPdfGenerator::PdfTableBlock;
using LibPdfGenerator::PdfTableCell;

namespace {

// The message is translated in the "PdfReport" context and quotes the chamber name.
[[noreturn]] void throwNotAPosition(const std::wstring& name)
{
    throw LibUtils::RuntimeError(QCoreApplication::translate("PdfReport",
                                                             "Cannot export pdf: the chamber name \"%1\" is not a chip "
                                                             "position (a row letter followed by a column number)")
                                     .arg(QString::fromStdWString(name))
                                     .toStdWString());
}

} // namespace

ChipGrids::ChipGrids(const LibLumetQt::Data::Experiment& experiment, const ReportCells& cells)
    : m_experiment(experiment)
    , m_cells(cells)
{
}

std::vector<Index> ChipGrids::chamberIndices() const
{
    std::vector<Index> indices;
    for (std::size_t position = 0; position < m_experiment.chamberCount(); ++position)
        indices.emplace_back(position);
    return indices;
}

std::vector<std::uint64_t> ChipGrids::holderNumbers() const
{
    // The set drops repeats and sorts the holders.
    std::set<std::uint64_t> holders;
    for (const Index chamber : chamberIndices())
        holders.insert(m_experiment.chamberInfos(chamber).holderPosition);
    return {holders.begin(), holders.end()};
}

std::array<std::wstring, 3> ChipGrids::chipIdsOfHolder(std::uint64_t holder) const
{
    std::set<std::wstring> chipIds;
    for (const Index chamber : chamberIndices()) {
        if (m_experiment.chamberInfos(chamber).holderPosition == holder)
            chipIds.insert(m_experiment.chamber(chamber).chipId);
    }
    std::array<std::wstring, 3> chipSlots;
    for (const auto& chipId : chipIds) {
        if (const auto position = chipPositionOfChipId(chipId))
            chipSlots[(*position - 1) % 3] = chipId;
    }
    return chipSlots;
}

std::optional<std::uint64_t> ChipGrids::chipPositionOfChipId(const std::wstring& chipId) const
{
    for (const Index chamber : chamberIndices()) {
        // The first chamber on that chip supplies the position.
        if (m_experiment.chamber(chamber).chipId == chipId)
            return m_experiment.chamberInfos(chamber).chipPosition;
    }
    return std::nullopt;
}

std::optional<std::int32_t> ChipGrids::chipType() const
{
    // The chip type is read from chamber 0 only; positionsPerHolder checks for chambers before
    // calling.
    const auto type = m_experiment.chamberInfos(Index(0)).chipType;
    if (!type)
        return std::nullopt;
    return static_cast<std::int32_t>(*type);
}

std::optional<std::uint64_t> ChipGrids::positionsPerHolder() const
{
    if (m_experiment.chamberCount() == 0)
        return std::nullopt;
    const auto type = chipType();
    // No type, type 1 or type 2 give 6 positions, type 0 gives 3, any other gives none.
    if (!type || *type == 1 || *type == 2)
        return 6;
    if (*type == 0)
        return 3;
    return std::nullopt;
}

std::vector<std::wstring> ChipGrids::chipRowLetters() const
{
    const auto positions = positionsPerHolder();
    if (!positions)
        return {};
    if (*positions == 3)
        return {L"A", L"B", L"C", L"D"};
    return {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"};
}

std::vector<std::pair<std::vector<std::uint64_t>, std::size_t>> ChipGrids::chipColumnSets() const
{
    const auto positions = positionsPerHolder();
    if (!positions)
        return {};
    // With 3 positions, each slot's chip has one column, numbered after its slot (1, 2, 3);
    // otherwise every chip has columns 1 and 2.
    if (*positions == 3)
        return {{{1}, 0}, {{2}, 1}, {{3}, 2}};
    return {{{1, 2}, 0}, {{1, 2}, 1}, {{1, 2}, 2}};
}

std::vector<std::vector<PdfTableBlock>> ChipGrids::chipLayoutRows(std::uint64_t holder,
                                                                  const std::array<std::wstring, 3>& chipIds) const
{
    std::vector<std::vector<PdfTableBlock>> rows;
    const auto columnSets = chipColumnSets();
    for (const auto& letter : chipRowLetters()) {
        std::vector<PdfTableBlock> row;
        // A row holds the cells of slot 0, then 1, then 2: 3 or 6 cells.
        for (const auto& [columns, slot] : columnSets) {
            for (const auto column : columns)
                row.push_back(chipLayoutBlock(holder, chipIds[slot], letter + std::to_wstring(column)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

PdfTableBlock ChipGrids::chipLayoutBlock(std::uint64_t holder, const std::wstring& chipId,
                                         const std::wstring& positionName) const
{
    for (const Index chamber : chamberIndices()) {
        // The first matching chamber fills the cell; if none matches, the cell shows the
        // position's name.
        if (gridPositionMatches(chamber, holder, chipId, positionName))
            return PdfTableBlock::cell(chipLayoutCell(positionName, chamber, holder));
    }
    return PdfTableBlock::cell(chipLayoutCell(positionName, std::nullopt, holder));
}

bool ChipGrids::gridPositionMatches(Index chamber, std::uint64_t holder, const std::wstring& chipId,
                                    const std::wstring& positionName) const
{
    const auto& record = m_experiment.chamber(chamber);
    // An empty chamber name throws here, where splitChamberPosition would only return nothing for
    // it.
    if (record.chamberId.empty())
        throwNotAPosition(record.chamberId);
    const auto split = splitChamberPosition(record.chamberId);
    const auto positions = positionsPerHolder();
    if (!split || !positions)
        return false;
    // The chamber's column is reduced to the holder: with 3 positions "A5" becomes (5 - 1) % 3 + 1
    // = 2, i.e. "A2"; the chip identifier and holder must match too.
    const std::wstring local = split->first + std::to_wstring((split->second - 1) % *positions + 1);
    return record.chipId == chipId && local == positionName && m_experiment.chamberInfos(chamber).holderPosition == holder;
}

PdfTableCell ChipGrids::chipLayoutCell(const std::wstring& positionName, std::optional<Index> chamber,
                                       std::uint64_t holder) const
{
    if (chamber) {
        const auto& record = m_experiment.chamber(*chamber);
        std::wstring text = record.chamberId;
        // Pooling position 1 appends " (2)".
        if (const auto pooling = m_experiment.poolingOf(*chamber))
            text += poolingSuffix(pooling->position);
        return m_cells.makeValueCell(text + L"\n" + record.sampleName);
    }
    // An empty position gets its experiment-wide name, or an empty text when none can be made.
    return m_cells.makeValueCell(gridPositionName(splitChamberPosition(positionName), holder).value_or(std::wstring()));
}

std::optional<std::wstring> ChipGrids::gridPositionName(const std::optional<PositionName>& name, std::uint64_t holder) const
{
    const auto columns = positionsPerHolder();
    if (!name || !columns)
        return std::nullopt;
    // Column plus positions per holder for each earlier holder: holder 3 with 6 positions turns
    // "B2" into "B14".
    return name->first + std::to_wstring(*columns * (holder - 1) + name->second);
}

ChipGrids::ChipKey ChipGrids::chamberChipKey(Index chamber) const
{
    const auto& infos = m_experiment.chamberInfos(chamber);
    return {infos.holderPosition, infos.chipPosition, m_experiment.chamber(chamber).chipId, chamberProtocolTag(chamber)};
}

std::wstring ChipGrids::chamberProtocolTag(Index chamber) const
{
    const auto* entry = m_experiment.chamberProtocol(chamber);
    return entry ? LibLumetQt::ProtocolUtils::protocolTag(*entry) : std::wstring();
}

std::wstring ChipGrids::poolingSuffix(std::size_t pooling)
{
    return L" (" + std::to_wstring(pooling + 1) + L")";
}

std::optional<ChipGrids::PositionName> ChipGrids::splitChamberPosition(const std::wstring& name)
{
    if (name.size() < 2)
        return std::nullopt;
    try {
        // std::stoull parses base 10 from the second character, skips leading white space and
        // stops at the first non-digit, so "A12x" gives 12; its invalid_argument and out_of_range
        // both derive from logic_error.
        return PositionName{name.substr(0, 1), std::stoull(name.substr(1), nullptr, 10)};
    } catch (const std::logic_error&) {
        // The library's texts ("stoull") would mean nothing to the reader of the message.
        throwNotAPosition(name);
    }
}

} // namespace Korvan::Tarnwell

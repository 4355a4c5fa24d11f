#pragma once

#include "libpdfgenerator/pdftableblock.h"

#include "liblumetqt/model/index.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class Experiment;
}

namespace Korvan::Tarnwell {

class ReportCells;

// Where every chamber of the experiment sat: chip holders of three chip slots, and on each chip
// the grid of chamber positions of the experiment's chip model (that of its first chamber):
// lumbra 4 rows x 1 column per chip, tirso and vasko (and an unknown model) 8 rows x 2 columns.
// Any other chip type has no grid. Reads the experiment as it is when called.
class ChipGrids
{
public:
    // A position name split into its row letter and column number.
    using PositionName = std::pair<std::wstring, std::uint64_t>;

    struct ChipKey
    {
        std::uint64_t holder = 0;
        std::uint64_t chipPosition = 0;
        std::wstring chipId;
        std::wstring protocolTag;
    };

    ChipGrids(const LibLumetQt::Data::Experiment& experiment, const ReportCells& cells);

    std::vector<LibLumet::Index> chamberIndices() const;
    // Ascending, without repeats.
    std::vector<std::uint64_t> holderNumbers() const;
    // The chip identifier in each of the holder's three slots; "" for an empty slot.
    std::array<std::wstring, 3> chipIdsOfHolder(std::uint64_t holder) const;
    std::optional<std::uint64_t> chipPositionOfChipId(const std::wstring& chipId) const;
    std::vector<std::wstring> chipRowLetters() const;
    // The column numbers of each slot's chip, slots 0, 1, 2.
    std::vector<std::pair<std::vector<std::uint64_t>, std::size_t>> chipColumnSets() const;
    // One row of blocks per row letter: each slot's columns, one value cell each.
    std::vector<std::vector<LibPdfGenerator::PdfTableBlock>> chipLayoutRows(std::uint64_t holder,
                                                                           const std::array<std::wstring, 3>& chipIds) const;
    LibPdfGenerator::PdfTableBlock chipLayoutBlock(std::uint64_t holder, const std::wstring& chipId,
                                                   const std::wstring& positionName) const;
    // Throws LibUtils::RuntimeError for a chamber name that is not a position (empty, "AB", too
    // large a number).
    bool gridPositionMatches(LibLumet::Index chamber, std::uint64_t holder, const std::wstring& chipId,
                             const std::wstring& positionName) const;
    // "A1 (2)\n<sample>" for a chamber, else the position's experiment-wide name.
    LibPdfGenerator::PdfTableCell chipLayoutCell(const std::wstring& positionName, std::optional<LibLumet::Index> chamber,
                                                 std::uint64_t holder) const;
    // The experiment-wide name of a position of a holder: holder 2 of a lumbra experiment names
    // its first row A4, A5, A6. Empty without a name, without chambers or for another chip type.
    std::optional<std::wstring> gridPositionName(const std::optional<PositionName>& name, std::uint64_t holder) const;
    ChipKey chamberChipKey(LibLumet::Index chamber) const;
    // The protocol tag of the chamber's protocol, "" without one.
    std::wstring chamberProtocolTag(LibLumet::Index chamber) const;

    // " (p + 1)".
    static std::wstring poolingSuffix(std::size_t pooling);
    // Nothing for fewer than two characters; else the first character and the number that the
    // rest begins with. Throws LibUtils::RuntimeError when the rest does not begin with a number
    // or the number is beyond 64 bits.
    static std::optional<PositionName> splitChamberPosition(const std::wstring& name);

private:
    // Positions per holder (3 lumbra, 6 otherwise); none for an unsupported chip type.
    std::optional<std::uint64_t> positionsPerHolder() const;
    std::optional<std::int32_t> chipType() const;

    const LibLumetQt::Data::Experiment& m_experiment;
    const ReportCells& m_cells;
};

} // namespace Korvan::Tarnwell

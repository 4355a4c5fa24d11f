/*
 * Maps chip and chamber locations to archive folder paths and parses chamber ids into zero-based
 * rows and columns. A chip index splits into a holder (index / 3) and a position (index % 3), both
 * written one-based, so chip 4 lands in "lmts/2/2". A chamber folder adds "row.column", also
 * one-based, taken from the parsed id.
 */
#include "libzavcore/chamberlocation.h"

#include "libzavcore/chiptype.h"
#include "libzavcore/textutils.h"

namespace Korvan::LibZavCore::IO {

Result<ChamberPosition> parseChamberId(const std::wstring& chamberId)
{
    const auto invalid = [&] { return makeUnknownError(L"The chamber id " + chamberId + L" is not valid"); };
    if (chamberId.size() < 2 || chamberId[0] < L'A' || chamberId[0] > L'Z')
        return invalid();
    // The limit is checked after every digit, so the value never exceeds 2569 however long the
    // text is. Leading zeros pass: "A01" is column 0.
    unsigned number = 0;
    for (std::size_t i = 1; i < chamberId.size(); ++i) {
        const wchar_t c = chamberId[i];
        if (c < L'0' || c > L'9')
            return invalid();
        number = number * 10 + static_cast<unsigned>(c - L'0');
        if (number > 256)
            return invalid();
    }
    if (number == 0)
        return invalid();
    // "B2" gives row 1, column 1. "A256" gives column 255, which still fits the uint8_t.
    return ChamberPosition{static_cast<std::uint8_t>(chamberId[0] - L'A'), static_cast<std::uint8_t>(number - 1)};
}

const std::vector<std::wstring>& chamberIds(std::int32_t chipType)
{
    // Built once on the first call: rows A to H, each with columns 1 and 2, giving sixteen ids in
    // the order "A1", "A2", "B1" and so on.
    static const std::vector<std::wstring> vasko = [] {
        std::vector<std::wstring> ids;
        for (wchar_t row = L'A'; row <= L'H'; ++row)
            for (int column = 1; column <= 2; ++column)
                ids.push_back(std::wstring(1, row) + Text::decimal(column));
        return ids;
    }();
    static const std::vector<std::wstring> none;
    return chipType == static_cast<std::int32_t>(ChipType::VaskoV2) ? vasko : none;
}

std::uint64_t chipHolderIndex(const ChipLocation& chip)
{
    return chip.index / 3;
}

std::uint64_t chipPositionIndex(const ChipLocation& chip)
{
    return chip.index % 3;
}

std::wstring chipFolder(const ChipLocation& chip)
{
    return L"lmts/" + Text::decimal(chipHolderIndex(chip) + 1) + L"/" + Text::decimal(chipPositionIndex(chip) + 1);
}

std::wstring chipDetailsPath(const ChipLocation& chip)
{
    return chipFolder(chip) + L"/details.json";
}

std::wstring chamberFolderName(std::uint8_t row, std::uint8_t column)
{
    return Text::decimal(unsigned(row) + 1) + L"." + Text::decimal(unsigned(column) + 1);
}

std::wstring chamberFolder(const ChamberLocation& location)
{
    const auto position = parseChamberId(location.chamberId);
    // An id that does not parse yields the chip folder followed by a bare "/".
    if (!position)
        return chipFolder(location.chip) + L"/";
    return chipFolder(location.chip) + L"/" + chamberFolderName(position->row, position->column);
}

std::wstring programFolder(std::uint64_t programId)
{
    return L"programs/" + Text::decimal(programId);
}

} // namespace Korvan::LibZavCore::IO

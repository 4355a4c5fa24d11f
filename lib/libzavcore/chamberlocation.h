#pragma once

#include "libzavcore/error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::LibZavCore::IO {

// A chip's place in the run, 0..23: eight holders of three chips.
struct ChipLocation
{
    std::uint64_t index = 0;
    bool operator==(const ChipLocation&) const = default;
};

struct ChamberLocation
{
    ChipLocation chip;
    std::wstring chamberId; // one capital letter and a number, "B2"
    bool operator==(const ChamberLocation&) const = default;
};

struct ChamberPosition
{
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    bool operator==(const ChamberPosition&) const = default;
};

// "A1" is row 0, column 0. Anything but a capital letter followed by 1..256 is an error.
Result<ChamberPosition> parseChamberId(const std::wstring& chamberId);

// The chamber ids of a chip type, in order; none for an unknown type.
const std::vector<std::wstring>& chamberIds(std::int32_t chipType);

std::uint64_t chipHolderIndex(const ChipLocation& chip);
std::uint64_t chipPositionIndex(const ChipLocation& chip);
std::wstring chipFolder(const ChipLocation& chip);
std::wstring chipDetailsPath(const ChipLocation& chip);
std::wstring chamberFolderName(std::uint8_t row, std::uint8_t column);
// The folder of a chamber; for an id that does not parse, a folder that no archive holds.
std::wstring chamberFolder(const ChamberLocation& location);
std::wstring programFolder(std::uint64_t programId);

} // namespace Korvan::LibZavCore::IO

#pragma once

#include "liblumetqt/model/chamber.h"
#include "liblumetqt/io/zavdata/zavdatagathering.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which chambers of a run archive the import takes, and the chamber records it builds from them.
// A chamber that cannot be taken is skipped with one warning in the log; a chip that cannot be
// read ends the import. Content that breaks what the experiment needs of every chamber (images
// of other channels, droplets of other channels, a results document that does not read) ends the
// import with a LibUtils::RuntimeError naming the chamber.
namespace Korvan::LibLumetQt::IO::ZavData {

// What every chamber of the archive shares.
struct ChamberInputs
{
    const LibLumet::LumetInfos& readerInfo;
    const ScanningParameters& scanningParameters;
    const std::wstring& filePath;
    std::uint64_t fileVersion = 0;
};

// A chamber taken into the experiment, with the pooling it names.
struct AcceptedChamber
{
    Data::Chamber chamber;
    std::optional<std::uint64_t> poolingId;
};

// Chip index "_" chamber id, such as 3_B1.
std::wstring chamberLabel(const LibZavCore::IO::ChamberLocation& chamber);

// On a vasko chip (type 2) the chambers of odd numbers (and ids that do not parse) come first,
// then those of even numbers, each group sorted by id text; any other chip keeps its order.
std::vector<LibZavCore::IO::ChamberLocation> chamberOrder(std::vector<LibZavCore::IO::ChamberLocation> chambers,
                                                          std::optional<LibLumet::ChipType> chipType);

// Accepted only when the reader analysed the chamber; otherwise the error says why not.
Result<void> checkChamberStatus(const LibZavCore::IO::ExperimentFile& file, const LibZavCore::IO::ChamberLocation& chamber);

// The chamber record of an accepted chamber. An error skips the chamber; a RuntimeError ends the
// import (see above).
Result<AcceptedChamber> buildChamber(const LibZavCore::IO::ExperimentFile& file, const ChamberInputs& inputs, const std::wstring& chipId,
                                     const LibZavCore::IO::ChamberLocation& chamber, ChamberValues values);

// The accepted chambers of one chip, in chamber order; every skipped chamber is logged.
std::vector<AcceptedChamber> buildChip(const LibZavCore::IO::ExperimentFile& file, const ChamberInputs& inputs, ChipValues values);

} // namespace Korvan::LibLumetQt::IO::ZavData

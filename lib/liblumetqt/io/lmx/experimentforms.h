#pragma once

#include "liblumetqt/model/channelvalues.h"
#include "liblumetqt/model/experimentchannel.h"
#include "liblumetqt/model/lumetinfos.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Readers of the experiment-level and chip-level forms of a reader experiment archive (.lmx).
// They take the entry's text decoded from UTF-8. Older forms (version 1) number their channels
// differently; the readers give every channel its id (0 Blue ... 6 Purple).
namespace Korvan::LibLumetQt::IO {

class LmxArchiveReader;

struct ExperimentFormContent
{
    // 0 lumbra, 1 tirso, 2 vasko.
    std::int32_t chipType = 0;
    std::wstring comments;
    Data::ExperimentChannels channels;
};

// The Z value and the exposure time of every scanned channel.
using ScanningFormContent = Data::ChannelValues;

struct ExperimentFormHeader
{
    bool isVersionOne = false;
    std::uint64_t fluorophoreCount = 0;
};

// What ExperimentDetails.xml says of the run.
struct ExperimentDetailsContent
{
    LibLumet::LumetInfos infos;
    // Chamber labels, one list per pooling.
    std::vector<std::vector<std::wstring>> poolings;
    std::wstring regulatoryUid;
};

// Throws LibUtils::RuntimeError "Unable to retrieve fluorophore data: " and the missing node for
// a missing element or attribute or text that is no XML, and for a channel number that names no
// channel; a number that does not convert throws the standard conversion's error.
ExperimentFormContent readExperimentForm(const std::wstring& text);
// The same with "Unable to retrieve exposure times: ".
ScanningFormContent readScanningForm(const std::wstring& text);
// Throws LibUtils::RuntimeError "Unable to find experiment form in " and the path when the archive
// has no "ExperimentForm.xml".
ExperimentFormHeader checkExperimentForm(const LmxArchiveReader& archive);

// Reads as far as it can: at the first element that is missing or does not convert, it logs the
// warning "Unable to parse experiment details" and keeps the record's defaults from there on.
// UserName is optional: templates saved without a user keep their poolings and identifier.
ExperimentDetailsContent readExperimentDetails(const std::wstring& text);

// {chip position, holder position}, both 1-based as the form holds them. Throws
// LibUtils::RuntimeError "Unable to retrieve chamber data for: " for a missing attribute or text
// that is no XML; a number that does not convert throws the standard conversion's error.
std::pair<std::uint64_t, std::uint64_t> readChipPositions(const std::wstring& text);

} // namespace Korvan::LibLumetQt::IO

#pragma once

#include "liblumetqt/model/chamberquality.h"
#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/model/lumetinfos.h"

#include "libelectronicrecords/regulatorydata.h"
#include "libzavcore/assayfiles.h"
#include "libzavcore/chamberflags.h"
#include "libzavcore/chamberlocation.h"
#include "libzavcore/chiptype.h"
#include "libzavcore/detectionconfiguration.h"
#include "libzavcore/error.h"
#include "libzavcore/protocol.h"
#include "libzavcore/sample.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibZavCore::IO {
class ExperimentFile;
}

// The reading layer of the run-archive import. Each step first asks the archive reader for every
// record it needs, then combines the answers into one result that holds all of them or a single
// error: the first failing record in the step's gathering order. Only a complete set of values
// reaches the code that builds the experiment.
namespace Korvan::LibLumetQt::IO::ZavData {

using LibZavCore::Error;
template <typename T>
using Result = LibZavCore::Result<T>;

// Program id to an owned copy of each program that at least one chamber names.
using OwnedPrograms = std::map<std::uint64_t, std::unique_ptr<LibZavCore::Protocol>>;
// Channel index (illumination id minus one) to exposure time.
using ScanningParameters = LibLumet::ExposureTimes;

inline constexpr std::size_t fewestChannels = 3;
inline constexpr std::size_t mostChannels = 7;

struct ArchiveValues
{
    std::wstring archiveName;
    LibZavCore::IO::ChipType chipType{};
    std::uint64_t fileVersion = 0;
    OwnedPrograms programs;
};

// The seven optional fields the reader information is built from.
struct ReaderInfoValues
{
    std::optional<std::wstring> author;
    std::optional<std::int64_t> endDate;
    std::optional<std::wstring> instrumentType;
    std::optional<std::wstring> instrumentSerialNumber;
    std::optional<std::wstring> standardExperimentName;
    std::optional<std::wstring> mixName;
    std::optional<std::wstring> serverSoftwareVersion;
};

struct ExperimentValues
{
    ScanningParameters scanningParameters;
    LibZavCore::DetectionConfiguration detectionConfiguration;
    std::optional<LibZavCore::IO::Assay> assay;
    LibLumet::LumetInfos readerInfo;
    std::optional<std::wstring> regulatoryId;
    std::optional<LibElectronicRecords::RegulatoryData> electronicRecords;
};

struct ChipValues
{
    std::optional<std::wstring> barcode;
    std::vector<LibZavCore::IO::ChamberLocation> chambers;
};

struct ChamberValues
{
    std::wstring sampleName;
    LibZavCore::IO::Sample sample;
    // "AnalysisResults.json", UTF-8.
    std::string analysisResults;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> flags;
    LibZavCore::IO::Flag generalFlag{};
    std::optional<std::uint64_t> poolingId;
    std::optional<std::uint64_t> programId;
};

// Archive name, chip type, file version and the owned programs.
Result<ArchiveValues> gatherArchive(const LibZavCore::IO::ExperimentFile& file);
// Scanning parameters, detection configuration, assay, reader information, regulatory id and
// electronic records, each passed through its consistency check.
Result<ExperimentValues> gatherExperiment(const LibZavCore::IO::ExperimentFile& file, const ArchiveValues& archive);
// Barcode and chamber addresses of one chip.
Result<ChipValues> gatherChip(const LibZavCore::IO::ExperimentFile& file, const LibZavCore::IO::ChipLocation& chip);
// The seven records of one accepted chamber.
Result<ChamberValues> gatherChamber(const LibZavCore::IO::ExperimentFile& file, const LibZavCore::IO::ChamberLocation& chamber);

// The chamber addresses of all chips, chips in archive order, each in the chip's own order.
Result<std::vector<LibZavCore::IO::ChamberLocation>> allChambers(const LibZavCore::IO::ExperimentFile& file);

// "0, 1, 2" for messages; "none" for no channel.
std::wstring channelListText(const std::vector<std::uint64_t>& channels);

// "Green", "Yellow", "Red".
std::wstring flagText(LibZavCore::IO::Flag flag);
// Flag name to {colour text, value}; the first flag of a name stays.
std::map<std::wstring, std::pair<std::wstring, std::wstring>> flagTable(const std::vector<LibZavCore::IO::FlagItem>& flags);

// The consistency checks: every element compared with the first; the lists are not empty.
Result<LibZavCore::DetectionConfiguration> agreedDetectionConfiguration(std::vector<LibZavCore::DetectionConfiguration> configurations);
Result<std::optional<std::uint64_t>> agreedAssayId(const std::vector<std::optional<std::uint64_t>>& ids);
Result<ScanningParameters> agreedScanningParameters(std::vector<ScanningParameters> parameters);
// No program gives no mix type.
Result<std::optional<std::wstring>> agreedMixType(const OwnedPrograms& programs);
Result<ScanningParameters> checkChannelCount(ScanningParameters parameters);

// The reader information of every chamber, before its chip position is set.
LibLumet::LumetInfos readerInformation(const ReaderInfoValues& values, const std::wstring& archiveName);

} // namespace Korvan::LibLumetQt::IO::ZavData

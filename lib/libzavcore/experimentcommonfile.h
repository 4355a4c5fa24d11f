#pragma once

#include "libzavcore/assayfiles.h"
#include "libzavcore/chamberflags.h"
#include "libzavcore/chamberlocation.h"
#include "libzavcore/chiptype.h"
#include "libzavcore/detectionconfiguration.h"
#include "libzavcore/error.h"
#include "libzavcore/idatastorage.h"
#include "libzavcore/image.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibZavCore::IO {

// Channel index (0..6) to the chamber's decoded image of that channel.
using ChannelImageMap = std::map<std::uint64_t, std::shared_ptr<Korvan::LibImageProcessing::Image>>;

// chamber id + "_CH_" + channel + extension, for example A1_CH_0.png
std::wstring channelImageName(const std::wstring& chamberId, std::uint64_t channel, const std::wstring& extension);
// Names ending with ".tif" or ".tiff", case-sensitive.
bool isTifName(const std::wstring& name);
// Every image multiplied by the mask; the sizes must agree (see chamberImages).
ChannelImageMap applyMask(const ChannelImageMap& images, const Korvan::LibImageProcessing::Image& mask);

// The reader of a run archive. It owns the storage, knows every entry path and reads typed
// fields out of the archive's JSON entries. It never writes to the archive, keeps no state
// between calls, and reports bad content as the library's error, never by throwing.
class ExperimentCommonFile
{
public:
    explicit ExperimentCommonFile(std::unique_ptr<IDataStorage> storage);
    virtual ~ExperimentCommonFile();
    ExperimentCommonFile(const ExperimentCommonFile&) = delete;
    ExperimentCommonFile& operator=(const ExperimentCommonFile&) = delete;

    // chamberFolder(location) + "/" + fileName
    virtual std::wstring entryPath(const ChamberLocation& location, const std::wstring& fileName) const;

    // Maps a failure text e to an Unknown error "<prefix>: e".
    static std::function<Error(std::wstring)> convertJsonError(std::wstring prefix);

    Result<std::wstring> storageName() const;
    bool fileExists(const std::wstring& path) const;
    Result<std::vector<std::wstring>> listFiles(const std::wstring& folder) const;
    Result<std::wstring> readText(const std::wstring& path) const;
    Result<std::vector<char>> readBinary(const std::wstring& path) const;
    Result<nlohmann::json> readJson(const std::wstring& path) const;

    // Experiment.json
    Result<std::uint64_t> fileVersion() const;
    Result<bool> isFileVersionAtLeast3() const;
    Result<ChipType> chipType() const;
    Result<std::optional<std::int64_t>> endDate() const;
    Result<std::optional<std::wstring>> serverSoftwareVersion() const;
    Result<std::optional<std::wstring>> instrumentSerialNumber() const;
    Result<std::optional<std::wstring>> instrumentType() const;
    Result<std::optional<std::wstring>> regulatoryId() const;
    Result<std::optional<std::wstring>> stdExperimentName() const;
    Result<std::optional<std::wstring>> author() const;

    // Chips: a chip exists when its folder holds "details.json".
    Result<void> checkChip(const ChipLocation& chip) const;
    Result<std::vector<ChipLocation>> chips() const;
    Result<std::optional<std::wstring>> chipBarcode(const ChipLocation& chip) const;

    // Chambers: a chamber exists when its folder holds "details.json".
    Result<void> checkChamberKnown(const ChamberLocation& location) const;
    Result<std::vector<ChamberLocation>> chambers(const ChipLocation& chip) const;
    Result<std::optional<std::uint64_t>> chamberPoolingId(const ChamberLocation& location) const;
    Result<std::optional<std::uint64_t>> chamberProgramId(const ChamberLocation& location) const;
    Result<std::optional<std::uint64_t>> chamberAssayId(const ChamberLocation& location) const;
    Result<std::int64_t> chamberSampleId(const ChamberLocation& location) const;
    Result<std::optional<Flag>> chamberGeneralFlag(const ChamberLocation& location) const;
    Result<std::optional<ChamberStatus>> chamberStatus(const ChamberLocation& location) const;
    Result<std::vector<FlagItem>> chamberFlags(const ChamberLocation& location) const;
    Result<std::optional<std::uint64_t>> chipProgramId(const ChipLocation& chip) const;

    // Chamber images: the channel PNG files, masked in archives of file version 3 and above.
    // No value means that the chamber has no images to show. A file that does not decode, or a
    // mask whose size differs from the images, is an error.
    Result<std::optional<ChannelImageMap>> channelImages(const ChamberLocation& location) const;
    Result<std::optional<std::shared_ptr<Korvan::LibImageProcessing::Image>>> chamberMask(const ChamberLocation& location) const;
    Result<std::optional<ChannelImageMap>> chamberImages(const ChamberLocation& location) const;

    // The detection settings of a program folder, and of the program a chamber names.
    Result<DetectionConfiguration> programDetectionConfiguration(std::uint64_t programId) const;
    Result<DetectionConfiguration> chamberDetectionConfiguration(const ChamberLocation& location) const;

    Result<std::wstring> sampleName(std::uint64_t sampleId) const;
    Result<std::wstring> chamberSampleName(const ChamberLocation& location) const;
    Result<Assay> assay(std::uint64_t assayId) const;
    // The numbers of the folders below "programs", in listing order.
    Result<std::vector<std::uint64_t>> programIds() const;

protected:
    IDataStorage& storage() const { return *m_storage; }

private:
    Result<std::optional<std::uint64_t>> chamberIdField(const ChamberLocation& location, const char* key) const;
    // The results file's value of a key: no value when the chamber is known and has no results
    // file, or when the key is absent or null.
    Result<std::optional<nlohmann::json>> chamberResultsValue(const ChamberLocation& location, const char* key) const;

    std::unique_ptr<IDataStorage> m_storage;
};

} // namespace Korvan::LibZavCore::IO

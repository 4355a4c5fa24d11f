#pragma once

#include "liblumetqt/model/chamberchanneldata.h"
#include "liblumetqt/model/poolingmanager.h"
#include "liblumetqt/model/regulatorydataholder.h"
#include "liblumetqt/model/savestate.h"
#include "liblumetqt/readerexperiment/channel.h"
#include "liblumetqt/readerexperiment/fullchambercoord.h"
#include "liblumetqt/readerexperiment/holder.h"
#include "liblumetqt/readerexperiment/softwareblock.h"
#include "libutils/textpair.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::ReaderExperiment {

// The set-up of a reader run in the form the reader consumes: chip holders of three chips, the
// sample set-up of every chamber, the channels to scan, the run's details and the settings files
// that travel with it. The template export fills one from the loaded analysis experiment and the
// archive writer stores it.
//
// Everything that names a holder, chip position, chamber or channel may come from file content,
// so an operation given one the experiment does not have throws LibUtils::RuntimeError naming it
// and changes nothing. Chamber set-up (sample name, context, channel data) follows poolings:
// pooled chambers always share it.
class Experiment : public PoolingManager<FullChamberCoord>, public Data::RegulatoryDataHolder, public SaveState
{
public:
    using ChannelMap = std::map<std::uint64_t, Channel>;

    // Chip type 0 (lumbra) has 4 chambers per chip, any other 16. The experiment starts with one
    // holder whose chip IDs and sample names are empty, and knows the reader's six channels 0 to
    // 5 (exposure 100 ms, disabled unless the map says otherwise).
    Experiment(std::int32_t chipType, ChannelMap channels, float zValue,
               std::optional<LibElectronicRecords::RegulatoryData> records = std::nullopt);
    Experiment(Experiment&&) noexcept = default;
    Experiment& operator=(Experiment&&) noexcept = default;
    Experiment(const Experiment&) = delete;
    Experiment& operator=(const Experiment&) = delete;
    ~Experiment() override;

    // Layout.
    std::size_t holderCount() const { return m_holders.size(); }
    std::uint64_t chambersPerChip() const;
    std::int32_t chipType() const { return m_chipType; }
    float zValue() const { return m_zValue; }
    // Holder by holder, chip by chip, chamber by chamber.
    std::vector<FullChamberCoord> allChamberCoords() const;
    // The (chip, chamber) pairs of one holder, chip by chip.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> holderChamberPositions() const;

    // Chips and chambers.
    std::wstring chipId(std::uint64_t holder, std::uint64_t chip) const;
    const Chamber& chamber(const FullChamberCoord& coord) const;
    const std::wstring& chamberContext(const FullChamberCoord& coord) const;
    const std::wstring& chamberTimeStamp(const FullChamberCoord& coord) const;
    bool isChamberEnabled(const FullChamberCoord& coord) const;
    const std::optional<ChamberResults>& chamberResults(const FullChamberCoord& coord) const;
    Data::ChamberChannelData chamberChannelData(const FullChamberCoord& coord, std::uint64_t channel) const;

    // Channels: the reader's channels 0 to 5.
    bool hasChannel(std::uint64_t channel) const;
    std::vector<std::uint64_t> enabledChannelIds() const;
    std::wstring channelName(std::uint64_t channel) const;
    std::wstring channelTargetId(std::uint64_t channel) const;
    std::uint64_t exposureTime(std::uint64_t channel) const;
    std::wstring channelColorId(std::uint64_t channel) const;
    // In the current language.
    std::wstring channelColorName(std::uint64_t channel) const;

    // Details.
    const std::wstring& experimentId() const { return m_experimentId; }
    const std::wstring& comments() const { return m_comments; }
    const std::optional<std::wstring>& timeStamp() const { return m_timeStamp; }
    const SoftwareBlock& softwareBlock() const { return m_software; }
    const std::wstring& scannerType() const { return m_scannerType; }
    const std::wstring& mixName() const { return m_mixName; }
    const std::wstring& templateName() const { return m_templateName; }
    bool isOfficialTemplate() const { return m_officialTemplate; }
    const std::wstring& kitName() const { return m_kitName; }
    const std::wstring& chipHolderId() const { return m_chipHolderId; }
    std::wstring regulatoryUid() const { return m_regulatoryUid; }

    // Settings files that travel with the run.
    const std::optional<LibUtils::TextPair>& compensationFile() const { return m_compensationFile; }
    const std::optional<LibUtils::TextPair>& imageAnalysisConfigFile() const { return m_imageAnalysisConfigFile; }
    const std::optional<LibUtils::TextPair>& plotSettingsFile() const { return m_plotSettingsFile; }
    const std::optional<LibUtils::TextPair>& analysisSettingsFile() const { return m_analysisSettingsFile; }

    // Changes. Unless said otherwise each adds one audit sentence and marks the experiment
    // modified.
    void setChamberEnabled(const FullChamberCoord& coord, bool enabled);
    void setChamberSampleName(const FullChamberCoord& coord, const std::wstring& sampleName);
    void setChamberContext(const FullChamberCoord& coord, const std::wstring& context);
    void setChipId(std::uint64_t holder, std::uint64_t chip, const std::wstring& chipId);
    void setChamberChannelData(const FullChamberCoord& coord, std::uint64_t channel, const Data::ChamberChannelData& data);
    void setChamberChannelDilution(const FullChamberCoord& coord, std::uint64_t channel, double dilution);
    void setChamberChannelReferenceConcentration(const FullChamberCoord& coord, std::uint64_t channel,
                                                 std::optional<double> concentration);
    // A type other than 3 ("S") clears the reference concentration.
    void setChamberChannelType(const FullChamberCoord& coord, std::uint64_t channel, std::int32_t sampleType);
    // Also clears the official-template flag.
    void setChannelExposureTime(std::uint64_t channel, std::uint64_t milliseconds);
    // Appends a holder and names its chips ("ChipID<n>") and chambers ("Sample<number>").
    void addHolder();
    // Audited, but a pooling does not mark the experiment modified.
    PoolingIndex addPooling(std::vector<FullChamberCoord> coords) override;
    void removePooling(PoolingIndex index) override;
    // Not audited, not marked modified. The time stamp becomes present, even when empty.
    void setDetails(std::wstring experimentId, std::wstring timeStamp, std::wstring scannerType, std::wstring mixName,
                    std::wstring templateName, bool isOfficialTemplate, std::wstring kitName, std::wstring chipHolderId);
    // Not audited; each clears the official-template flag.
    void setCompensationFile(std::optional<LibUtils::TextPair> file);
    void setImageAnalysisConfigFile(std::optional<LibUtils::TextPair> file);
    void setPlotSettingsFile(std::optional<LibUtils::TextPair> file);
    void setAnalysisSettingsFile(std::optional<LibUtils::TextPair> file);
    // Not audited, not marked modified: the save sequence gives the file its record identifier.
    void setRegulatoryUid(std::wstring uid);

    // Neither audited nor marked modified: they fill what the reader reports about a run, for the
    // archive writer.
    void setComments(std::wstring comments);
    void setSoftwareBlock(SoftwareBlock software);
    void setChamberResults(const FullChamberCoord& coord, std::optional<ChamberResults> results);

private:
    Holder newHolder() const;
    void replaceSettingsFile(std::optional<LibUtils::TextPair>& slot, std::optional<LibUtils::TextPair> file);
    void initialiseHolder(std::uint64_t holder);
    Chamber& chamberAt(const FullChamberCoord& coord);
    // Each throws LibUtils::RuntimeError naming what the experiment does not have.
    void checkHolder(std::uint64_t holder) const;
    void checkChip(std::uint64_t holder, std::uint64_t chip) const;
    void checkCoord(const FullChamberCoord& coord) const;
    void checkChannel(std::uint64_t channel) const;
    // Applies the change to the chamber and to every chamber pooled with it.
    template <typename Change>
    void changeChamberSetUp(const FullChamberCoord& coord, Change&& change);
    template <typename Change>
    void changeChannelSetUp(const FullChamberCoord& coord, std::uint64_t channel, Change&& change);

    std::vector<Holder> m_holders;
    std::int32_t m_chipType;
    std::map<std::uint64_t, std::uint64_t> m_exposureTimes;
    ChannelMap m_channels;
    float m_zValue;
    std::wstring m_experimentId;
    std::wstring m_comments;
    std::optional<std::wstring> m_timeStamp;
    SoftwareBlock m_software;
    std::wstring m_scannerType;
    std::wstring m_mixName;
    std::wstring m_templateName;
    bool m_officialTemplate = false;
    std::wstring m_kitName;
    std::wstring m_chipHolderId;
    std::wstring m_regulatoryUid;
    std::optional<LibUtils::TextPair> m_compensationFile;
    std::optional<LibUtils::TextPair> m_imageAnalysisConfigFile;
    std::optional<LibUtils::TextPair> m_plotSettingsFile;
    std::optional<LibUtils::TextPair> m_analysisSettingsFile;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment

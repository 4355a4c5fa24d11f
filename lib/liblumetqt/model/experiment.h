#pragma once

#include "liblumetqt/model/chamber.h"
#include "liblumetqt/model/channelvalues.h"
#include "liblumetqt/model/experimentchannel.h"
#include "liblumetqt/model/imageanalysisconfig.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/lumetinfos.h"
#include "liblumetqt/model/plotsets.h"
#include "liblumetqt/model/poolingmanager.h"
#include "liblumetqt/postprocessing/postprocessormanager.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/model/protocolkey.h"
#include "liblumetqt/model/regulatorydataholder.h"
#include "liblumetqt/model/savestate.h"
#include "liblumetqt/zoning/zoneandpopulationmanager.h"
#include "liblumetqt/zoning/zoningandpopulations.h"

#include "libelectronicrecords/regulatorydata.h"
#include "libzavcore/protocol.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibLumet {
class Compensation;
}

namespace Korvan::LibLumetQt::Data {

using Protocols = std::map<ProtocolKey, std::unique_ptr<LibZavCore::Protocol>>;

// The loaded experiment: chambers with their droplets and images, channels, scan values, the
// reader's image-analysis settings, zonings and populations, poolings, post-processing set-up,
// plot sets, instrument protocols, electronic records and the modified flag.
//
// Chambers are addressed by position (LibLumet::Index); removing one moves the later ones down.
// The applied and temporary zonings and the thresholds always hold values for exactly the
// chambers added through addChamber. The class takes no lock and emits nothing itself: its
// zonings and its pooling signal announce their own changes, synchronously.
class Experiment : public PoolingManager<LibLumet::Index>,
                   public RegulatoryDataHolder,
                   public SaveState,
                   public ZoneAndPopulationManager,
                   public PostProcessors::PostProcessorManager
{
public:
    using ChamberList = std::vector<std::unique_ptr<Chamber>>;

    // No channel and no chamber; thresholds over channels 0, 1 and 2.
    Experiment();
    // Without chambers: the readers add them with addChamber, then set thresholds, plot sets,
    // zoning, poolings and uid. Zonings are threshold zonings over the given channels; the
    // thresholds are those of a default experiment until set.
    Experiment(std::wstring name, ExperimentChannels channels, ChannelValues channelValues, std::wstring comment,
               LibLumet::ImageAnalysisConfig imageAnalysisConfig, std::wstring filePath,
               std::optional<LibElectronicRecords::RegulatoryData> records, Protocols protocols);
    Experiment(Experiment&&) noexcept;
    Experiment& operator=(Experiment&&) = delete;
    Experiment(const Experiment&) = delete;
    Experiment& operator=(const Experiment&) = delete;
    ~Experiment() override;

    // Chambers. Every position must be below the chamber count (contract).
    std::size_t chamberCount() const { return m_chambers.size(); }
    Chamber& chamber(LibLumet::Index index);
    const Chamber& chamber(LibLumet::Index index) const;
    ChamberList::const_iterator chambersBegin() const { return m_chambers.cbegin(); }
    ChamberList::const_iterator chambersEnd() const { return m_chambers.cend(); }
    LibLumet::LumetInfos& chamberInfos(LibLumet::Index index);
    const LibLumet::LumetInfos& chamberInfos(LibLumet::Index index) const;
    // Contract also: the chamber has an image of that channel.
    const QImage& chamberImage(LibLumet::Index index, std::uint64_t channel) const;
    const std::wstring& chamberQualityFlag(LibLumet::Index index) const;
    // The protocol the chamber was run with; null when it names none or one the map lacks.
    const Protocols::value_type* chamberProtocol(LibLumet::Index index) const;
    // Every position, ordered by (display position, display sub-position).
    std::vector<LibLumet::Index> sortedChamberPositions() const;
    bool hasChamberLabel(const std::wstring& label) const;
    // The first chamber with these texts; throws LibUtils::RuntimeError "Unable to find ..." when
    // none matches.
    LibLumet::Index findChamber(const std::wstring& chipId, const std::wstring& chamberId,
                                const std::wstring& context) const;
    LibLumet::Index findChamberById(const std::wstring& chamberId) const;
    // The worst quality flag of the pooling's chambers; contract: the pooling exists.
    std::wstring poolingQualityFlag(std::size_t pooling) const;

    // Contract: the chamber's channel data has exactly the experiment's channel ids (readers check
    // hasSameChannels first). Extends the zonings and thresholds; marks modified.
    Chamber* addChamber(Chamber chamber);
    // Throws gsl::narrowing_error, changing nothing, for a position beyond 32 signed bits. Later
    // chambers, their display positions and the pooled positions move down; a pooling left with
    // one chamber is dissolved (announced on poolingRemoved). Marks modified.
    void removeChamber(LibLumet::Index index);
    // Appends the other experiment's chambers (display positions after this experiment's rows)
    // and poolings, and the protocols they need; drops the rest of it. Throws
    // LibUtils::RuntimeError, changing nothing, when its channels differ from this experiment's.
    // Returns the appended chambers in order; marks modified.
    std::vector<Chamber*> addExperiment(Experiment other);
    // Moves every chamber's chip to a later chip position; leaves the modified flag.
    void shiftChipPositions(std::uint64_t offset);

    // Channels and scan values.
    const ExperimentChannels& channels() const { return m_channels; }
    std::vector<std::uint64_t> channelIds() const { return channelIdsOf(m_channels); }
    std::size_t channelCount() const { return m_channels.size(); }
    // Black for a channel the experiment does not have.
    QColor channelColor(std::uint64_t channel) const;
    // "Channel_<id>" for a channel the experiment does not have.
    QString channelName(std::uint64_t channel) const;
    // Contract: one of the experiment's channels. Leaves the modified flag.
    void setChannelTargetId(std::uint64_t channel, std::wstring targetId);
    const ChannelValues& channelValues() const { return m_channelValues; }
    ChannelValues& channelValues() { return m_channelValues; }

    // Compatibility with an experiment to merge, or with a chamber's per-channel map.
    bool hasSameScanner(const Experiment& other) const;
    bool hasSameChipType(const Experiment& other) const;
    bool hasSameMix(const Experiment& other) const;
    template <typename ChannelMap>
    bool hasSameChannels(const ChannelMap& map) const
    {
        return channelIdsOf(map) == channelIds();
    }

    // Thresholds: the last set by a reader or computed, kept apart from the applied zoning.
    const Zoning::PosNegThreshold& thresholds() const { return m_thresholds; }
    // Contracts: values for exactly the experiment's chambers and as many channels. Also becomes
    // the temporary zoning; the applied zoning and the modified flag stay.
    void setThresholds(Zoning::PosNegThreshold thresholds);
    // Two-cluster thresholds of every channel's compensated droplets, locked together for all
    // chambers, become the thresholds and both zonings; the modified flag stays.
    void computeAutomaticThresholds(const LibLumet::Compensation& compensation, const std::vector<std::uint64_t>& channels);
    // An analysis file's content. Throws LibUtils::RuntimeError "Unable to load lma file,
    // incoherent channels", changing nothing, when the zoning's channels are not the experiment's.
    // A zoning for fewer chambers is extended. Marks modified.
    void setZoningAndPopulations(ZoningAndPopulations content);

    PlotSets plotSets() const { return m_plotSets; }
    // Throws LibUtils::RuntimeError "Invalid plot set, channel <id> is not used in this
    // experiment" for a plot of another channel. Lists are checked and replaced in the order
    // histograms, 1-D, 2-D: a list replaced before a failed check stays replaced. Marks modified
    // when a list is given and every check passed.
    void setPlotSets(const PlotSets& plotSets);
    void setPlotSets(std::optional<std::vector<PlotPage<HistogramPlotSet>>> histograms,
                     std::optional<std::vector<PlotPage<Dotplot1DSet>>> dotplots1D,
                     std::optional<std::vector<PlotPage<Dotplot2DSet>>> dotplots2D);

    const Protocols& protocols() const { return m_protocols; }
    void setProtocols(Protocols protocols) { m_protocols = std::move(protocols); }
    const QString& regulatoryUid() const { return m_regulatoryUid; }
    void setRegulatoryUid(QString uid) { m_regulatoryUid = std::move(uid); }
    const LibLumet::ImageAnalysisConfig& imageAnalysisConfig() const { return m_imageAnalysisConfig; }

    // Read and written directly by the droplet data, the data set and the file readers and writers.
    std::wstring name;
    std::wstring comment;
    std::wstring filePath;

private:
    void checkPlotSetChannel(std::uint64_t channel) const;
    // Inserts what this experiment lacks of the other's protocols and points the other's
    // chambers at the keys under which they find their protocols here.
    void mergeProtocols(Experiment& other);

    LibLumet::ImageAnalysisConfig m_imageAnalysisConfig;
    ExperimentChannels m_channels;
    ChannelValues m_channelValues;
    ChamberList m_chambers;
    Zoning::PosNegThreshold m_thresholds;
    PlotSets m_plotSets;
    QString m_regulatoryUid;
    Protocols m_protocols;
};

} // namespace Korvan::LibLumetQt::Data

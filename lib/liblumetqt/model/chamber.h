#pragma once

#include "liblumetqt/model/chamberchanneldata.h"
#include "liblumetqt/model/chamberquality.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/lumetinfos.h"
#include "liblumetqt/model/protocolkey.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Data {

// One chamber of a chip as the reader delivered it. The droplets are raw reader data that the
// analysis never changes (exclusion, compensation and zoning work on the pipeline's copies), so a
// chamber is built once, moved into its experiment and never copied: a run holds tens of chambers
// of tens of thousands of droplets each. They are held by field, sized to the channels present.
class Chamber
{
public:
    using ArtifactPosition = std::pair<std::uint64_t, std::uint64_t>;
    using Images = std::map<std::uint64_t, QImage>;
    using ChannelData = std::map<std::uint64_t, ChamberChannelData>;

    // The images are in ascending channel order: the k-th goes to the k-th channel of the channel
    // data. Images beyond the last channel are dropped; an empty list leaves the chamber without
    // images.
    Chamber(std::wstring chipId, std::wstring chamberId, std::wstring sampleName, std::wstring context,
            LibLumet::DropletColumns droplets, ChannelData channelData, std::vector<ArtifactPosition> artifacts,
            std::vector<QImage> images, std::wstring sourceFile, ChamberQuality quality, LibLumet::LumetInfos infos,
            std::optional<ProtocolKey> protocolKey, std::optional<double> dropletVolume);

    Chamber(Chamber&&) noexcept = default;
    Chamber& operator=(Chamber&&) noexcept = default;
    Chamber(const Chamber&) = delete;
    Chamber& operator=(const Chamber&) = delete;
    ~Chamber() = default;

    // Chip id "-" chamber id, then "_" context when there is one: unique within an experiment.
    std::wstring label() const;
    // Chip id "-" chamber id "_" sample name, then "_" context when there is one.
    std::wstring displayName() const;
    // Sample name, then "_" context when there is one.
    std::wstring sampleNameWithContext() const;

    // Contract: the chamber has an image of that channel (see hasImage).
    const QImage& image(std::uint64_t channel) const;
    bool hasImage(std::uint64_t channel) const;
    const Images& images() const { return m_images; }

    const std::wstring& qualityFlag() const { return m_quality.flag; }
    const ChamberQuality& quality() const { return m_quality; }

    const std::wstring& context() const { return m_context; }
    void setContext(std::wstring context);

    // The place of the first droplet: it stays when the chamber is moved.
    LibLumet::DropletColumns::Cursor dropletsBegin() const { return m_droplets.firstPlace(); }
    std::size_t dropletCount() const { return m_droplets.size(); }
    // For writers and walks that read every droplet, or single channels, without copying.
    const LibLumet::DropletColumns& droplets() const { return m_droplets; }

    const std::vector<ArtifactPosition>& artifacts() const { return m_artifacts; }
    const std::wstring& sourceFile() const { return m_sourceFile; }
    std::optional<double> dropletVolume() const { return m_dropletVolume; }

    // Read and written directly by the experiment, its data set, models, readers and writers.
    std::wstring chipId;
    std::wstring chamberId;
    std::wstring sampleName;
    // Keys are the experiment's channel ids.
    ChannelData channelData;
    // Only the chip position changes after construction (when experiments are merged).
    LibLumet::LumetInfos infos;
    std::uint64_t displayPosition = 0;
    std::uint64_t displaySubPosition = 0;
    // 0 undefined, 1 valid, 2 invalid.
    std::int32_t validity = 0;
    std::optional<ProtocolKey> protocolKey;

private:
    std::wstring m_context;
    LibLumet::DropletColumns m_droplets;
    std::vector<ArtifactPosition> m_artifacts;
    Images m_images;
    ChamberQuality m_quality;
    std::wstring m_sourceFile;
    std::optional<double> m_dropletVolume;
};

} // namespace Korvan::LibLumetQt::Data

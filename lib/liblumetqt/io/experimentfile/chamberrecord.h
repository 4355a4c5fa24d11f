#pragma once

#include "liblumetqt/model/chamber.h"
#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/lumetinfos.h"

#include <QDataStream>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One chamber of the experiment file, as plain values in the order the chamber's constructor takes
// them; the experiment reader builds the chamber from it and checks its channels against the
// experiment's before adding it.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithChamberPosition = 19;
inline constexpr unsigned long long firstFormatVersionWithCurrentDetails = 22;
inline constexpr unsigned long long firstFormatVersionWithValidity = 23;
inline constexpr unsigned long long firstFormatVersionWithChamberProtocol = 24;
inline constexpr unsigned long long firstFormatVersionWithDropletVolume = 26;

struct ChannelReferenceRecord
{
    std::int32_t sampleType = 0; // index of "U", "N", "P", "S"
    std::optional<double> referenceStockConcentration;
    double dilutionFactor = 1.0;

    friend bool operator==(const ChannelReferenceRecord&, const ChannelReferenceRecord&) = default;
};

using QualityIndicators = std::map<std::wstring, std::pair<std::wstring, std::wstring>>; // name -> (flag colour, score)

struct ChamberRecord
{
    std::wstring chipId;
    std::wstring chamberId;
    std::wstring sampleName;
    std::wstring context;
    std::vector<LibLumet::Droplet> droplets;
    std::map<std::size_t, ChannelReferenceRecord> channelReferences;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> artefacts;
    // One per channel of channelReferences, ascending channel id.
    std::vector<QImage> images;
    std::wstring origin;
    std::wstring qualityFlag;
    QualityIndicators qualityIndicators;
    LibLumet::LumetInfos details;
    std::optional<std::uint64_t> protocolKey;
    std::optional<double> dropletVolume;
    std::uint64_t chipPosition = 0;
    std::uint64_t chamberPosition = 0;
    std::int32_t validity = 0; // 0 "Undefined", 1 "Valid", 2 "Invalid"

    friend bool operator==(const ChamberRecord&, const ChamberRecord&) = default;
};

// Throws Korvan::LibUtils::RuntimeError when an image cannot be encoded. Contract: one image per
// channel reference.
void writeChamber(QDataStream& stream, const ChamberRecord& chamber);
// Throws Korvan::LibUtils::RuntimeError on an unknown sample type ("Invalid Type string: "), an
// unknown validity ("Unable to parse validity status : "), a droplet position outside 32 bits, a
// negative artefact position, an image count other than the channel count, and damage. Maps of files
// older than version 20 on channels 0, 1, 2 come out on 0, 2, 4.
ChamberRecord readChamber(QDataStream& stream, unsigned long long formatVersion);

// The experiment's chamber of a record read from a file. Throws Korvan::LibUtils::RuntimeError,
// as damage, when the chamber's channels are not coherent: an image count other than its channel
// count, or channel ids other than `experimentChannels` (the experiment takes only chambers on its
// own channels).
Data::Chamber toChamber(ChamberRecord record, const std::vector<std::uint64_t>& experimentChannels);
// readChamber, then toChamber.
Data::Chamber readChamber(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& experimentChannels);
// Writes the chamber's record without copying its droplets. A channel without an image gets a
// null image, so that every channel keeps its place in the image sequence. Throws
// Korvan::LibUtils::RuntimeError, before writing anything, for an image of a channel the chamber
// has no settings for.
void writeChamber(QDataStream& stream, const Data::Chamber& chamber);

void writeDroplets(QDataStream& stream, const std::vector<LibLumet::Droplet>& droplets);
void writeDroplets(QDataStream& stream, const LibLumet::DropletColumns& droplets);
std::vector<LibLumet::Droplet> readDroplets(QDataStream& stream, unsigned long long formatVersion);
LibLumet::Droplet readDroplet(QDataStream& stream, unsigned long long formatVersion);
// The droplets of readDroplets, held by column on the first droplet's channels, or on the union of
// every droplet's channels when a droplet carries one the first lacks. Refuses what readDroplets
// refuses, with the same error.
LibLumet::DropletColumns readDropletColumns(QDataStream& stream, unsigned long long formatVersion);

void writeChannelReferences(QDataStream& stream, const std::map<std::size_t, ChannelReferenceRecord>& references);
std::map<std::size_t, ChannelReferenceRecord> readChannelReferences(QDataStream& stream, unsigned long long formatVersion);
ChannelReferenceRecord readChannelReference(QDataStream& stream);

void writeArtefactPositions(QDataStream& stream, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& artefacts);
std::vector<std::pair<std::uint64_t, std::uint64_t>> readArtefactPositions(QDataStream& stream);

void writeChamberImages(QDataStream& stream, const std::vector<QImage>& images);
// The stored count must equal the chamber's channel count.
std::vector<QImage> readChamberImages(QDataStream& stream, std::size_t channelCount);

void writeChamberDetails(QDataStream& stream, const LibLumet::LumetInfos& details);
LibLumet::LumetInfos readChamberDetails(QDataStream& stream, unsigned long long formatVersion);

void writeQualityRecord(QDataStream& stream, const std::wstring& flag, const QualityIndicators& indicators);
std::pair<std::wstring, QualityIndicators> readQualityRecord(QDataStream& stream);

} // namespace Korvan::LibLumetQt::IO

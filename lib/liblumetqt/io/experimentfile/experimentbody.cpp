/*
 * Reads and writes the experiment section of the file in one fixed sequence: name, channel map,
 * focus and exposure times, comment, electronic-records block, chambers, thresholds, applied
 * zoning, populations, poolings, plot sets, document uid, protocols and post-processor.
 * readExperimentBody must consume fields in the same order writeExperimentBody emits them, so any
 * field added to one needs the same place in the other. Format-version gates skip fields that
 * older files lack and renumber their channels. The experiment is constructed right after the
 * scanning values, so chambers and every later group are checked against its channel ids and
 * chamber count as they arrive.
 */
#include "liblumetqt/io/experimentfile/experimentbody.h"

#include "liblumetqt/io/experimentfile/chamberrecord.h"
#include "liblumetqt/io/experimentfile/legacychannels.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/plotsetrecord.h"
#include "liblumetqt/io/experimentfile/poolingrecord.h"
#include "liblumetqt/io/experimentfile/populationrecord.h"
#include "liblumetqt/io/experimentfile/postprocessorrecord.h"
#include "liblumetqt/io/experimentfile/protocolrecord.h"
#include "liblumetqt/io/experimentfile/zoningrecord.h"

#include "libelectronicrecords/regulatorydatafile.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <gsl/narrow>

#include <array>
#include <string_view>
#include <utility>
#include <variant>

namespace Korvan::LibLumetQt::IO {

namespace {

// Four texts: the smallest channel entry is its qint64 id and four empty texts.
constexpr std::uint64_t minChannelEntryBytes = 8 + 4 * 4;
// Each exposure entry is two 8-byte values, a channel id and a time: 8 + 8 = 16 bytes.
constexpr std::uint64_t minExposureEntryBytes = 8 + 8;
// Four texts, the reference map, droplet and artefact counts, the positions, the origin and the
// image count: no chamber record is shorter.
constexpr std::uint64_t minChamberBytes = 4 * 4 + 4 + 4 + 4 + 8 + 4 + 8;

// Colours of the first palette, replaced by the ones the application shows now.
constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 3> legacyColors{{
    {L"#FF0000FF", L"#2B4B9B"},
    {L"#FF00FF00", L"#67B32E"},
    {L"#FFFF0000", L"#E52620"},
}};

// Only exact matches are replaced; any other text, including an unknown colour, is returned as it
// came.
std::wstring currentColor(std::wstring color)
{
    for (const auto& [old, current] : legacyColors) {
        if (color == old)
            return std::wstring(current);
    }
    return color;
}

// Thresholds of files that had none of their own: locked together over the three standard
// channels, or over the experiment's own channels when it has another number of them.
Zoning::PosNegThreshold defaultLegacyThresholds(const Data::Experiment& experiment)
{
    const std::vector<std::size_t> standard{0, 2, 4};
    // A three-channel experiment gets {0, 2, 4} whatever its ids; a two-channel experiment with
    // ids {0, 2} gets exactly those.
    const std::vector<std::size_t> channels = experiment.channelCount() == standard.size() ? standard : experiment.channelIds();
    return Zoning::PosNegThreshold(channels, experiment.chamberCount(), true);
}

// Must run after every chamber is added, because the stored chamber count is compared with
// experiment.chamberCount().
void readThresholds(QDataStream& stream, unsigned long long formatVersion, Data::Experiment& experiment)
{
    if (formatVersion < firstFormatVersionWithThresholdZoning) {
        experiment.setThresholds(defaultLegacyThresholds(experiment));
        return;
    }
    Zoning::Zoning zoning = readZoning(stream);
    upgradeZoningChannels(zoning, formatVersion);
    // Throws std::bad_variant_access when the stored zoning is not a PosNegThreshold.
    auto& thresholds = std::get<Zoning::PosNegThreshold>(zoning);
    if (thresholds.chamberCount() != experiment.chamberCount())
        throwDamagedFile(L"the thresholds are given for " + std::to_wstring(thresholds.chamberCount()) + L" chambers where the experiment has "
                         + std::to_wstring(experiment.chamberCount()) + L".");
    // An experiment whose thresholds were never set keeps those of the default experiment, on
    // three channels whatever its own; its file must still open. Only the applied zoning
    // classifies droplets, so the thresholds are started afresh rather than refusing the file.
    if (thresholds.channels().size() != experiment.channelCount()) {
        LibUtils::log(L"The stored thresholds do not match the experiment's channels; they are reset.", LibUtils::Severity::warning);
        // Only the channel count is compared here; a matching count on different ids is kept as
        // read.
        thresholds = Zoning::PosNegThreshold(experiment.channelIds(), experiment.chamberCount(), true);
    }
    experiment.setThresholds(std::move(thresholds));
}

// Reads after the thresholds, and unlike them is refused through requireZoningShape instead of
// being reset on a mismatch.
void readAppliedZoning(QDataStream& stream, unsigned long long formatVersion, Data::Experiment& experiment)
{
    Zoning::Zoning zoning = readZoning(stream);
    upgradeZoningChannels(zoning, formatVersion);
    requireZoningShape(zoning, experiment.channelIds(), experiment.chamberCount(), L"the applied zoning");
    experiment.appliedZoning() = std::move(zoning);
    experiment.resetTemporaryZoning();
}

// The writer casts each uint64 key to qint64 and this cast returns it, so a key of 2^63 is stored
// as a negative qint64 and still comes back unchanged.
Data::Protocols readProtocols(QDataStream& stream, unsigned long long formatVersion)
{
    Data::Protocols protocols;
    // Keys cross the file bit for bit, as the chambers' protocol keys do.
    for (auto& [key, protocol] : readProtocolMap(stream, formatVersion))
        protocols.emplace(Data::ProtocolKey(static_cast<std::uint64_t>(key)), std::move(protocol));
    return protocols;
}

void writeChannelMap(QDataStream& stream, const Data::ExperimentChannels& channels)
{
    // Pointers into `channels` avoid copying each channel; they stay valid only for this call,
    // since the map is not changed while it writes.
    std::map<qint64, const Data::ExperimentChannel*> byFileId;
    for (const auto& [id, channel] : channels)
        byFileId.emplace(gsl::narrow<qint64>(id), &channel);
    writeMapDescending(stream, byFileId, [](QDataStream& out, qint64 id, const Data::ExperimentChannel* channel) {
        writeInt64(out, id);
        writeWideText(out, channel->fluorophore);
        writeWideText(out, channel->targetId);
        writeWideText(out, channel->color);
        writeWideText(out, channel->name);
    });
}

void writeProtocols(QDataStream& stream, const Data::Protocols& protocols)
{
    std::map<qint64, const LibZavCore::Protocol*> byFileKey;
    for (const auto& [key, protocol] : protocols)
        byFileKey.emplace(static_cast<qint64>(key.id), protocol.get());
    writeMapDescending(stream, byFileKey, [](QDataStream& out, qint64 key, const LibZavCore::Protocol* protocol) {
        writeInt64(out, key);
        // A protocol key whose pointer is null is still written, with a default protocol, so every
        // key keeps an entry in the file.
        writeProtocol(out, protocol ? *protocol : LibZavCore::Protocol());
    });
}

} // namespace

// Fields come in the same order writeChannelMap writes them after the id: fluorophore, target,
// colour, then the name from version 20 on.
Data::ExperimentChannel readChannel(QDataStream& stream, unsigned long long formatVersion)
{
    Data::ExperimentChannel channel;
    channel.fluorophore = readWideText(stream, L"a channel's fluorophore");
    channel.targetId = readWideText(stream, L"a channel's target");
    channel.color = currentColor(readWideText(stream, L"a channel's colour"));
    channel.name = formatVersion >= firstFormatVersionWithChannelNames ? readWideText(stream, L"a channel's name")
                                                                      : channel.fluorophore;
    return channel;
}

Data::ExperimentChannels readChannelMap(QDataStream& stream, unsigned long long formatVersion)
{
    // Tables keyed by channel id know only the reader's channels: any other id would end the
    // program far from here, the first time a table is asked.
    unsigned seen = 0;
    auto channels = readMap<std::uint64_t, Data::ExperimentChannel>(stream, minChannelEntryBytes, L"the channel count",
                                                                    [formatVersion, &seen](QDataStream& in) {
                                                                        const qint64 id = readInt64(in, L"a channel id");
                                                                        // gsl::narrow throws gsl::narrowing_error on a
                                                                        // negative stored id rather than wrapping it to a
                                                                        // huge channel.
                                                                        const auto channel = gsl::narrow<std::uint64_t>(id);
                                                                        requireNewReaderChannel(channel, seen, L"the channel list");
                                                                        return std::pair{channel, readChannel(in, formatVersion)};
                                                                    });
    // The channels are renumbered here for files older than version 20, so every channel id used
    // later in the load is already on the new numbering.
    return upgradeLegacyChannelMap(std::move(channels), formatVersion);
}

Data::ChannelValues readScanningValues(QDataStream& stream, unsigned long long formatVersion)
{
    Data::ChannelValues values;
    values.focus = readDouble(stream, L"the focus");
    unsigned seen = 0;
    auto exposureTimes = readMap<std::uint64_t, std::uint64_t>(stream, minExposureEntryBytes, L"the exposure-time count",
                                                               [&seen](QDataStream& in) {
                                                                   // Read as raw 64-bit patterns, matching the writer's
                                                                   // qint64 values cast from the unsigned channel ids
                                                                   // and times.
                                                                   const std::uint64_t channel = readUInt64Bits(in, L"a channel id");
                                                                   requireNewReaderChannel(channel, seen, L"the exposure-time list");
                                                                   return std::pair{channel, readUInt64Bits(in, L"an exposure time")};
                                                               });
    values.exposureTimes = upgradeLegacyChannelMap(std::move(exposureTimes), formatVersion);
    return values;
}

std::optional<LibElectronicRecords::RegulatoryData> readRegulatoryBlock(QDataStream& stream, unsigned long long formatVersion)
{
    // The short circuit matters: for a file older than version 23 the flag is not read, since
    // those files have no such byte.
    if (formatVersion < firstFormatVersionWithElectronicRecords || !readBool(stream, L"the electronic-records flag"))
        return std::nullopt;
    const std::wstring text = readWideText(stream, L"the electronic records");
    auto records = LibElectronicRecords::parseRegulatoryData(text);
    if (!records.has_value()) {
        // The parser leaves the wording of a text that is not JSON at all to its caller.
        const std::wstring reason = records.error().message.empty() ? std::wstring(L"the electronic records are not readable.")
                                                                    : records.error().message;
        // The error is logged before it is thrown, so the reason appears in the log as well as in
        // the exception.
        LibUtils::log(L"Unable to load data in Premium edition : " + reason, LibUtils::Severity::error);
        throw LibUtils::RuntimeError(reason);
    }
    return std::move(*records);
}

void upgradeLegacyImageAnalysisConfig(LibLumet::ImageAnalysisConfig& config, const Data::ExperimentChannels& channels)
{
    std::map<std::uint64_t, LibLumet::ImageAnalysisConfig::Channel> rebuilt;
    for (const auto& [id, channel] : channels)
        rebuilt.emplace(id, LibLumet::ImageAnalysisConfig::Channel("Chan" + std::to_string(id) + "-" + LibUtils::toUtf8(channel.fluorophore)));
    config.m_channels = std::move(rebuilt);
    // The reference channel follows the same doubling as the channels: reference 1 becomes 2, as
    // channel 1 becomes 2 in the 0, 1, 2 to 0, 2, 4 renumbering.
    config.m_reference_channel *= 2;
}

Data::Experiment readExperimentBody(QDataStream& stream, unsigned long long formatVersion,
                                    LibLumet::ImageAnalysisConfig imageAnalysisConfig)
{
    std::wstring name = readWideText(stream, L"the experiment name");
    Data::ExperimentChannels channels = readChannelMap(stream, formatVersion);
    Data::ChannelValues channelValues = readScanningValues(stream, formatVersion);
    std::wstring comment = readWideText(stream, L"the comment");
    auto records = readRegulatoryBlock(stream, formatVersion);
    // Runs after readChannelMap so the configuration is rebuilt on the already renumbered ids, for
    // example "Chan2-" plus the fluorophore for old channel 1.
    if (formatVersion < firstFormatVersionWithChannelNames)
        upgradeLegacyImageAnalysisConfig(imageAnalysisConfig, channels);

    Data::Experiment experiment(std::move(name), std::move(channels), std::move(channelValues), std::move(comment),
                                std::move(imageAnalysisConfig), std::wstring(), std::move(records), Data::Protocols());
    // Taken once from the built experiment, so the chambers, plot sets and post-processor are all
    // checked against the same list of ids.
    const std::vector<std::uint64_t> channelIds = experiment.channelIds();
    const std::size_t chamberCount = readRecordCount(stream, minChamberBytes, L"the chamber count");
    for (std::size_t i = 0; i < chamberCount; ++i)
        experiment.addChamber(readChamber(stream, formatVersion, channelIds));

    readThresholds(stream, formatVersion, experiment);
    readAppliedZoning(stream, formatVersion, experiment);

    // Every population is checked against the applied zoning before any is added.
    readPopulations(stream, formatVersion, experiment);

    readPoolingsInto(stream, formatVersion, experiment.chamberCount(), experiment);
    experiment.setPlotSets(readPlotSets(stream, formatVersion, channelIds));
    // The document uid is read only from version 23 on, while writeExperimentBody always writes
    // it.
    if (formatVersion >= firstFormatVersionWithElectronicRecords)
        experiment.setRegulatoryUid(readText(stream, L"the document uid"));
    experiment.setProtocols(readProtocols(stream, formatVersion));
    readPostProcessorInto(stream, formatVersion, channelIds, experiment);
    return experiment;
}

// Writes every version-gated field unconditionally, so its output is always read back with the
// current format version.
void writeExperimentBody(QDataStream& stream, const Data::Experiment& experiment)
{
    writeWideText(stream, experiment.name);
    writeChannelMap(stream, experiment.channels());
    writeDouble(stream, experiment.channelValues().focus);
    // Exposure times go through a qint64 map so they are written with the same 8-byte encoding as
    // the channel map; readScanningValues reads them back as unsigned bits.
    std::map<qint64, qint64> exposureTimes;
    for (const auto& [channel, milliseconds] : experiment.channelValues().exposureTimes)
        exposureTimes.emplace(static_cast<qint64>(channel), static_cast<qint64>(milliseconds));
    writeMapDescending(stream, exposureTimes, [](QDataStream& out, qint64 channel, qint64 milliseconds) {
        writeInt64(out, channel);
        writeInt64(out, milliseconds);
    });
    writeWideText(stream, experiment.comment);

    const auto& records = experiment.regulatoryData();
    // The flag is always written, and the text follows only when records exist, matching the two
    // reads in readRegulatoryBlock.
    writeBool(stream, records.has_value());
    if (records)
        writeWideText(stream, LibElectronicRecords::serializeRegulatoryData(*records));

    // gsl::narrow throws before any chamber is written if the count does not fit in a qint64.
    writeInt64(stream, gsl::narrow<qint64>(experiment.chamberCount()));
    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber)
        writeChamber(stream, **chamber);

    writeZoning(stream, Zoning::Zoning(experiment.thresholds()));
    writeZoning(stream, experiment.appliedZoning());
    writePopulations(stream, experiment);
    writePoolings(stream, experiment.poolings());
    writePlotSets(stream, experiment.plotSets());
    writeText(stream, experiment.regulatoryUid());
    writeProtocols(stream, experiment.protocols());
    writeAppliedPostProcessor(stream, experiment);
}

} // namespace Korvan::LibLumetQt::IO

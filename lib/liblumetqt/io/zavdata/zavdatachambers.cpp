/*
 * Turns the chambers of a run archive into chamber records for the experiment. buildChip orders a
 * chip's chambers, then for each one checks its status, gathers its values and builds it with
 * buildChamber. An error result from any of these steps skips that chamber with a logged warning,
 * while a LibUtils::RuntimeError thrown for images or droplets of other channels, or for an
 * unreadable results document, leaves buildChip. buildChamber takes its channel list from the
 * shared scanning parameters and parses AnalysisResults.json once for droplets, artifacts and mean
 * volume.
 */
#include "liblumetqt/io/zavdata/zavdatachambers.h"

#include "liblumetqt/io/zavdata/analysisresultsjson.h"
#include "liblumetqt/display/imageconversion.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "libzavcore/experimentfile.h"
#include "libzavcore/image.h"

#include <QBuffer>
#include <QImageReader>

#include <gsl/narrow>

#include <algorithm>

namespace Korvan::LibLumetQt::IO::ZavData {

namespace {

using LibZavCore::makeUnknownError;
using LibZavCore::IO::ChamberLocation;
using LibZavCore::IO::ChamberStatus;

// Any other sample type, including one not listed here, maps to 0.
std::int32_t sampleTypeIndex(LibZavCore::IO::SampleType type)
{
    switch (type) {
    case LibZavCore::IO::SampleType::PositiveControl:
        return 2;
    case LibZavCore::IO::SampleType::NegativeControl:
        return 1;
    case LibZavCore::IO::SampleType::Known:
        return 3;
    default:
        return 0;
    }
}

void logWarning(const Error& error)
{
    LibUtils::log(LibZavCore::errorToString(error) + L" ", LibUtils::Severity::warning);
}

// Every droplet must carry exactly the scanned channels: the analysis reads each of them.
void requireDropletChannels(const std::vector<LibLumet::Droplet>& droplets, const std::vector<std::uint64_t>& channels,
                            const ChamberLocation& chamber)
{
    for (const auto& droplet : droplets) {
        // Droplet channels are compared by position with the scanned channels, so both must hold
        // the same ids in the same order; for channels 1, 2, 4 a droplet with 1, 4 fails on size
        // and one with 1, 3, 4 fails on the second id.
        const bool same = droplet.fluo.size() == channels.size() &&
                          std::equal(channels.begin(), channels.end(), droplet.fluo.begin(),
                                     [](std::uint64_t channel, const auto& entry) { return entry.first == channel; });
        if (same)
            continue;
        std::vector<std::uint64_t> found;
        for (const auto& [channel, value] : droplet.fluo)
            found.push_back(channel);
        throw LibUtils::RuntimeError(L"The chamber " + chamberLabel(chamber) + L" has droplets of the channels " + channelListText(found) +
                                     L" while the zavdata scans the channels " + channelListText(channels));
    }
}

LibZavCore::Result<std::vector<QImage>> maskedChannelImages(const LibZavCore::IO::ExperimentFile& file, const ChamberLocation& chamber,
                                                            const std::vector<std::uint64_t>& channels)
{
    auto images = file.chamberImages(chamber);
    if (!images)
        return std::unexpected(std::move(images.error()));
    // An entry that reads but holds no masked images is an error result, which only skips the
    // chamber, whereas images of other channels below throw.
    if (!*images)
        return makeUnknownError(L"The chamber " + chamberLabel(chamber) + L" has no masked images");
    const auto& map = **images;
    std::vector<std::uint64_t> found;
    for (const auto& [channel, image] : map)
        found.push_back(channel);
    // The image map's channel list must equal the scanned list element by element, order included.
    if (found != channels)
        throw LibUtils::RuntimeError(L"The chamber " + chamberLabel(chamber) + L" has images of the channels " + channelListText(found) +
                                     L" while the zavdata scans the channels " + channelListText(channels));
    std::vector<QImage> converted;
    converted.reserve(channels.size());
    for (const auto channel : channels)
        converted.push_back(imageToQImage(*map.at(channel)));
    return converted;
}

// The oldest archives keep their pictures as TIFF files; one that does not decode stays a null
// image, as a missing picture would. So does one whose header declares more pixels than we decode:
// a small file can declare gigabytes of them.
LibZavCore::Result<std::vector<QImage>> tiffImages(const LibZavCore::IO::ExperimentFile& file, const ChamberLocation& chamber)
{
    auto files = file.chamberTiffFiles(chamber);
    if (!files)
        return std::unexpected(std::move(files.error()));
    std::vector<QImage> images;
    for (const auto& bytes : *files) {
        // gsl::narrow throws when an entry's size does not fit an int.
        QByteArray data(bytes.data(), gsl::narrow<int>(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "tif");
        // QImageReader::size() reads only the header, so the check comes before any pixel is
        // decoded; an invalid size goes on to read(), which gives a null image on failure.
        const QSize declared = reader.size();
        if (declared.isValid() && !LibImageProcessing::isDecodableImageSize({static_cast<std::size_t>(declared.width()),
                                                                             static_cast<std::size_t>(declared.height())})) {
            LibUtils::log(L"A TIFF image of the chamber " + chamberLabel(chamber) + L" declares " + std::to_wstring(declared.width()) +
                              L"x" + std::to_wstring(declared.height()) + L" pixels; it is left out",
                          LibUtils::Severity::warning);
            // The null image keeps the place of the left-out file, so later images keep their
            // index.
            images.emplace_back();
            continue;
        }
        images.push_back(reader.read());
    }
    return images;
}

} // namespace

std::wstring chamberLabel(const ChamberLocation& chamber)
{
    return std::to_wstring(chamber.chip.index) + L"_" + chamber.chamberId;
}

std::vector<ChamberLocation> chamberOrder(std::vector<ChamberLocation> chambers, std::optional<LibLumet::ChipType> chipType)
{
    // An absent chip type is not equal to Vasko, so it also keeps the given order.
    if (chipType != LibLumet::ChipType::Vasko)
        return chambers;
    std::vector<ChamberLocation> first;
    std::vector<ChamberLocation> second;
    for (auto& chamber : chambers) {
        // Chambers whose parsed column is odd go to the second group; even columns and ids that do
        // not parse go to the first.
        const auto position = LibZavCore::IO::parseChamberId(chamber.chamberId);
        (position && position->column % 2 == 1 ? second : first).push_back(std::move(chamber));
    }
    // Ids are compared as text, so B10 sorts before B2; stable_sort keeps the archive order of
    // equal ids.
    const auto byId = [](const ChamberLocation& a, const ChamberLocation& b) { return a.chamberId < b.chamberId; };
    std::stable_sort(first.begin(), first.end(), byId);
    std::stable_sort(second.begin(), second.end(), byId);
    std::move(second.begin(), second.end(), std::back_inserter(first));
    return first;
}

Result<void> checkChamberStatus(const LibZavCore::IO::ExperimentFile& file, const ChamberLocation& chamber)
{
    // Every refusal is an error result naming the chamber, so buildChip skips the chamber instead
    // of ending the import.
    const auto refused = [&](const wchar_t* why) { return makeUnknownError(L"The chamber " + chamberLabel(chamber) + why); };
    const auto status = file.chamberStatus(chamber);
    // A status that cannot be read is logged with its own error here and then refused like a
    // chamber with no status.
    if (!status) {
        logWarning(status.error());
        return refused(L" was not processed by the instrument");
    }
    if (!*status)
        return refused(L" was not processed by the instrument");
    switch (**status) {
    case ChamberStatus::WaitingForScan:
        return refused(L" was not scanned");
    case ChamberStatus::Error:
        return refused(L" was in error state in the instrument");
    case ChamberStatus::Scanned:
        return refused(L" image was not analyzed");
    case ChamberStatus::Analyzed:
        return {};
    }
    return makeUnknownError(L"A chamber status is not managed");
}

Result<AcceptedChamber> buildChamber(const LibZavCore::IO::ExperimentFile& file, const ChamberInputs& inputs, const std::wstring& chipId,
                                     const ChamberLocation& chamber, ChamberValues values)
{
    std::vector<std::uint64_t> channels;
    Data::Chamber::ChannelData channelData;
    // The channel list keeps the scanning parameters' order, and every channel gets the chamber's
    // sample type index and dilution, with its middle field left empty.
    for (const auto& [channel, exposure] : inputs.scanningParameters) {
        channels.push_back(channel);
        channelData.emplace(channel, Data::ChamberChannelData{sampleTypeIndex(values.sample.type), std::nullopt, values.sample.dilution});
    }

    // Version 0 archives hold TIFF files and are not checked against the channel list; later
    // versions must have one masked image per scanned channel.
    auto images = inputs.fileVersion != 0 ? maskedChannelImages(file, chamber, channels) : tiffImages(file, chamber);
    if (!images)
        return std::unexpected(std::move(images.error()));

    AnalysisResults results;
    // Any std::exception of the reader, JSON or range error alike, becomes a RuntimeError with the
    // entry path and chamber label, ending the import.
    try {
        results = readAnalysisResults(values.analysisResults);
    } catch (const std::exception& e) {
        throw LibUtils::RuntimeError(L"Unable to read " + file.entryPath(chamber, L"AnalysisResults.json") + L" of the chamber " +
                                     chamberLabel(chamber) + L": " + LibUtils::fromUtf8Lossy(e.what()));
    }
    // A droplet of other channels also ends the import rather than skipping the chamber.
    requireDropletChannels(results.droplets, channels, chamber);

    LibLumet::LumetInfos infos = inputs.readerInfo;
    // The archive's holder and position indexes count from 0 and the record's from 1, so holder
    // index 0 is stored as 1.
    infos.holderPosition = LibZavCore::IO::chipHolderIndex(chamber.chip) + 1;
    infos.chipPosition = LibZavCore::IO::chipPositionIndex(chamber.chip) + 1;

    std::optional<Data::ProtocolKey> protocolKey;
    if (values.programId)
        protocolKey = Data::ProtocolKey(gsl::narrow<std::size_t>(*values.programId));

    std::wstring context = values.sample.context;
    return AcceptedChamber{
        Data::Chamber(chipId, chamber.chamberId, std::move(values.sampleName), std::move(context), std::move(results.droplets),
                      std::move(channelData), std::move(results.artifacts), std::move(*images), inputs.filePath,
                      Data::ChamberQuality{flagText(values.generalFlag), std::move(values.flags)}, std::move(infos), protocolKey,
                      results.meanVolume),
        values.poolingId};
}

std::vector<AcceptedChamber> buildChip(const LibZavCore::IO::ExperimentFile& file, const ChamberInputs& inputs, ChipValues values)
{
    // A chip without a barcode gives every chamber an empty chip id.
    const std::wstring chipId = values.barcode.value_or(std::wstring());
    std::vector<AcceptedChamber> accepted;
    for (const auto& chamber : chamberOrder(std::move(values.chambers), inputs.readerInfo.chipType)) {
        // gatherChamber reads the chamber's entries only when the status check passes, and
        // buildChamber runs only when every read succeeds.
        auto built = LibUtils::and_then(checkChamberStatus(file, chamber), [&] {
            return LibUtils::and_then(gatherChamber(file, chamber),
                                      [&](ChamberValues&& read) { return buildChamber(file, inputs, chipId, chamber, std::move(read)); });
        });
        // An error of any step logs one warning and skips this chamber; the other chambers of the
        // chip are still built.
        if (!built) {
            logWarning(built.error());
            continue;
        }
        accepted.push_back(std::move(*built));
    }
    return accepted;
}

} // namespace Korvan::LibLumetQt::IO::ZavData

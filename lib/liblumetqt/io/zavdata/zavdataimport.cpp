/*
 * Turns a run archive into a loaded experiment. readArchive opens the zip through an
 * ExperimentFile and gathers the archive and shared experiment records; each gather returns a
 * Result, and valueOrThrow turns a failed one into a RuntimeError. From those records it derives
 * the channel map, image analysis settings, protocols and compensation, then adds the chambers
 * chip by chip. Poolings, thresholds and the default analysis read chamber counts and positions,
 * so they run only after the chambers exist. loadZavData checks the path first and turns any other
 * std::exception into a RuntimeError that names the file.
 */
#include "liblumetqt/io/zavdata/zavdataimport.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/io/settingsfiles/lmadocument.h"
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"
#include "liblumetqt/io/zavdata/importedexperimentsetup.h"
#include "liblumetqt/model/plotsets.h"
#include "liblumetqt/io/zavdata/zavdatachambers.h"
#include "liblumetqt/io/zavdata/zavdatagathering.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "libzavcore/experimentfile.h"
#include "libzavcore/zipstorage.h"

#include <QFileInfo>

#include <map>
#include <optional>

namespace Korvan::LibLumetQt::IO {

namespace {

using namespace ZavData;

// readArchive refuses archives whose version is above this; lower or equal versions pass, and the
// version travels on to the chamber inputs.
constexpr std::uint64_t newestFileVersion = 3;

// Moves the value out of a gathered Result. A failed result becomes a RuntimeError that carries
// only the error's message, which is how every gathering error stops the import.
template <typename T>
T valueOrThrow(Result<T>&& result)
{
    if (!result)
        throw LibUtils::RuntimeError(result.error().message);
    return std::move(*result);
}

std::wstring channelText(std::uint64_t channel)
{
    return std::to_wstring(channel);
}

// Only logs; each caller then falls back to its defaults itself.
void warnStoredFileUnused(const LibUtils::TextPair& file, const std::wstring& reason)
{
    LibUtils::log(L"The stored file " + file.name + L" of the zavdata is not used (" + reason + L"); the defaults apply instead.",
                  LibUtils::Severity::warning);
}

// The plot pages an assay stores, when they read and name only the experiment's channels; the
// default pages otherwise. Neither case stops the import.
void applyPlotSettings(Data::Experiment& experiment, const std::optional<LibZavCore::IO::Assay>& assay,
                       const std::vector<std::uint64_t>& channelList)
{
    if (assay && assay->plotSettingsFile) {
        const auto& file = *assay->plotSettingsFile;
        // An empty optional means the text did not parse. setPlotSets can still reject parsed
        // pages with a RuntimeError, which is caught so the default pages below still apply.
        if (const auto plotSets = readPlotSettings(LibUtils::toUtf8Lossy(file.text))) {
            try {
                experiment.setPlotSets(*plotSets);
                // Returning here is the only path that skips the default pages.
                return;
            } catch (const LibUtils::RuntimeError& e) {
                warnStoredFileUnused(file, e.message());
            }
        } else {
            warnStoredFileUnused(file, L"not a plot settings file");
        }
    }
    experiment.setPlotSets(Data::makeDefaultPlotSets(channelList));
}

// Empty when there is no assay, no stored analysis file, or text that does not parse; only the
// last case logs a warning. readArchive takes empty as the cue for the default analysis.
std::optional<LmaDocument> storedAnalysisSettings(const std::optional<LibZavCore::IO::Assay>& assay)
{
    if (!assay || !assay->analysisSettingsFile)
        return std::nullopt;
    const auto& file = *assay->analysisSettingsFile;
    auto document = readLmaDocument(LibUtils::toUtf8Lossy(file.text));
    if (!document)
        warnStoredFileUnused(file, L"not an analysis settings file");
    return document;
}

Data::ExperimentChannel defaultChannel(std::uint64_t channel, const std::optional<std::wstring>& fluorophore,
                                       const std::optional<std::wstring>& target)
{
    // The fluorophore falls back to the channel's default and the target to "Target" plus the
    // one-based channel, so channel 0 without a target gets "Target1". The fluorophore name also
    // fills the last field. The at() lookups throw for channels past the tables, which is why
    // callers check the channel first.
    const std::wstring name = fluorophore.value_or(defaultFluorophores.at(channel));
    return Data::ExperimentChannel{name, target.value_or(L"Target" + channelText(channel + 1)),
                                   channelColorCodes.at(channel).toStdWString(), name};
}

void requireKnownChannel(std::uint64_t channel)
{
    if (!isValidChannelId(channel))
        throw LibUtils::RuntimeError(L"The zavdata names the channel " + channelText(channel) + L", beyond the " +
                                     channelText(channelIdCount) + L" channels of the reader.");
}

// With an assay, its descriptions give the channels, and their id set must equal the scanned set;
// an assay on {0, 1} against a scan of {0, 1, 2} throws. Without one, every scanned channel gets
// default names.
Data::ExperimentChannels channelMap(const ScanningParameters& scanning, const std::optional<LibZavCore::IO::Assay>& assay)
{
    Data::ExperimentChannels channels;
    if (assay) {
        for (const auto& [channel, detail] : assay->channels) {
            requireKnownChannel(channel);
            channels.emplace(channel, defaultChannel(channel, detail.fluorophore, detail.target));
        }
        // Every chamber carries the scanned channels; an assay describing others cannot label them.
        if (Data::channelIdsOf(channels) != Data::channelIdsOf(scanning))
            throw LibUtils::RuntimeError(L"The assay of the zavdata describes the channels " + channelListText(Data::channelIdsOf(channels)) +
                                         L" while the zavdata scans the channels " + channelListText(Data::channelIdsOf(scanning)) + L".");
    } else {
        for (const auto& [channel, exposure] : scanning) {
            requireKnownChannel(channel);
            channels.emplace(channel, defaultChannel(channel, std::nullopt, std::nullopt));
        }
    }
    return channels;
}

LibLumet::ImageAnalysisConfig imageAnalysisConfig(const LibZavCore::DetectionConfiguration& detection)
{
    LibLumet::ImageAnalysisConfig config;
    config.m_file_name = L"settings.zavdetection";
    config.m_chip_type = detection.general.chip_type == LibZavCore::DetectionChipType::Lumbra ? 0 : 2;
    config.m_resolution = detection.general.resolution;
    config.m_drop_diameter = detection.general.drop_diameter;
    return config;
}

// Strips a trailing ".zavdata" only on an exact, case-sensitive match: "run.zavdata" gives "run",
// while "run.ZAVDATA" and "zavdata" stay unchanged.
std::wstring experimentName(const std::wstring& archiveName)
{
    const std::wstring suffix = L".zavdata";
    if (archiveName.size() >= suffix.size() && archiveName.compare(archiveName.size() - suffix.size(), suffix.size(), suffix) == 0)
        return archiveName.substr(0, archiveName.size() - suffix.size());
    return archiveName;
}

// Takes the programs by value and moves each owned program into the map; gsl::narrow throws if an
// id does not fit in size_t.
Data::Protocols protocolMap(OwnedPrograms programs)
{
    Data::Protocols protocols;
    for (auto& [id, program] : programs)
        protocols.emplace(Data::ProtocolKey(gsl::narrow<std::size_t>(id)), std::move(program));
    return protocols;
}

// The stored compensation is parsed against the scan's exposure times and named after its file;
// without one, the result is unnamed and sized by the channel count.
LibLumet::CompensationWithName compensationOf(const std::optional<LibZavCore::IO::Assay>& assay, const Data::ChannelValues& values,
                                              std::size_t channelCount)
{
    if (assay && assay->compensationFile) {
        const auto& file = *assay->compensationFile;
        return {file.name, LibLumet::parseCompensation(LibUtils::toUtf8Lossy(file.text), values.exposureTimes)};
    }
    return {std::wstring(), LibLumet::Compensation(channelCount)};
}

// The chambers of every chip, added in chip order; the pooling register holds the positions of
// the added chambers, so that only taken chambers are pooled and chambers of chips without a
// barcode are never confused.
std::map<std::uint64_t, std::vector<LibLumet::Index>> addChambers(const LibZavCore::IO::ExperimentFile& file, Data::Experiment& experiment,
                                                                  const ChamberInputs& inputs)
{
    std::map<std::uint64_t, std::vector<LibLumet::Index>> register_;
    const auto chips = valueOrThrow(file.chips());
    std::vector<AcceptedChamber> accepted;
    for (const auto& chip : chips) {
        // Every chip is gathered and built before any chamber is added, so a chip that throws
        // leaves the experiment without chambers from this pass.
        auto built = buildChip(file, inputs, valueOrThrow(gatherChip(file, chip)));
        std::move(built.begin(), built.end(), std::back_inserter(accepted));
    }
    if (accepted.empty())
        throw LibUtils::RuntimeError(L"No valid chamber found in the experiment");
    for (auto& taken : accepted) {
        experiment.addChamber(std::move(taken.chamber));
        if (taken.poolingId)
            register_[*taken.poolingId].emplace_back(experiment.chamberCount() - 1);
    }
    return register_;
}

LoadedExperiment readArchive(const std::wstring& path)
{
    const LibZavCore::IO::ExperimentFile file(std::make_unique<LibZavCore::IO::ZipStorage>(path));

    auto archive = valueOrThrow(gatherArchive(file));
    // Checked before the experiment records are gathered, so a newer archive fails on this message
    // and not on some record the software cannot read.
    if (archive.fileVersion > newestFileVersion)
        throw LibUtils::RuntimeError(L"file version is newer than the software");
    auto values = valueOrThrow(gatherExperiment(file, archive));

    std::vector<std::uint64_t> channelList;
    for (const auto& [channel, exposure] : values.scanningParameters)
        channelList.push_back(channel);
    Data::ChannelValues channelValues{0.0, values.scanningParameters};
    auto channels = channelMap(values.scanningParameters, values.assay);

    Data::Experiment experiment(experimentName(archive.archiveName), channels, channelValues, std::wstring(),
                                imageAnalysisConfig(values.detectionConfiguration), path, std::move(values.electronicRecords),
                                protocolMap(std::move(archive.programs)));
    experiment.setRegulatoryUid(QString::fromStdWString(values.regulatoryId.value_or(std::wstring())));

    // Built before the chambers are added, because the default analysis at the end needs it and it
    // is also returned with the experiment.
    auto compensation = compensationOf(values.assay, channelValues, channelList.size());

    const ChamberInputs inputs{values.readerInfo, values.scanningParameters, path, archive.fileVersion};
    const auto poolings = addChambers(file, experiment, inputs);

    applyPlotSettings(experiment, values.assay, channelList);

    // Only pooling ids shared by at least two added chambers become a pooling; a lone member stays
    // unpooled.
    for (const auto& [id, members] : poolings) {
        if (members.size() >= 2)
            experiment.addPooling(members);
    }

    auto analysis = storedAnalysisSettings(values.assay);
    if (analysis) {
        // The thresholds are sized by the chamber count, so they are built only after all chambers
        // were added.
        experiment.setThresholds(Zoning::PosNegThreshold(experiment.channelIds(), experiment.chamberCount(), true));
        experiment.setZoningAndPopulations(ZoningAndPopulations{std::move(analysis->zoning), analysis->populations.populations()});
        experiment.setPostProcessor(std::move(analysis->postProcessor));
    } else {
        Data::setUpDefaultAnalysis(experiment, compensation.compensation, channelList, channels);
    }
    Data::assignDisplayPositions(experiment);
    // Building it marked it modified; it holds what the archive holds, so opening it leaves nothing
    // unsaved.
    experiment.setModified(false);
    return LoadedExperiment(std::move(experiment), std::move(compensation), {});
}

} // namespace

// RuntimeErrors pass through unchanged so their single message survives. Any other std::exception,
// such as a failed at() or gsl::narrow, becomes a RuntimeError that names the path.
LoadedExperiment loadZavData(const QString& path)
{
    const auto widePath = path.toStdWString();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw LibUtils::RuntimeError(L"Unable to open the file " + widePath);
    try {
        return readArchive(widePath);
    } catch (const LibUtils::RuntimeError&) {
        throw;
    } catch (const std::exception& e) {
        throw LibUtils::RuntimeError(L"Unable to load " + widePath + L": " + LibUtils::fromUtf8Lossy(e.what()));
    }
}

} // namespace Korvan::LibLumetQt::IO

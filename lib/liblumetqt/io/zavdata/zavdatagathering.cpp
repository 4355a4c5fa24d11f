/*
 * Reads what an import needs from a run archive at three levels: the archive (name, chip type,
 * file version, the programs its chambers name), the experiment (scanning parameters, detection
 * configuration, assay, reader information, regulatory id, audit trail), and each chip and
 * chamber. Each level calls all its readers first and only then joins them with gatherResults, so
 * the reported error is that of the leftmost argument, not of the first read. Values that every
 * chip or chamber must share are checked by the agreed* functions, and any disagreement is an
 * error result.
 */
#include "liblumetqt/io/zavdata/zavdatagathering.h"

#include "liblumetqt/io/zavdata/gatherresults.h"

#include "libelectronicrecords/regulatorydatafile.h"
#include "libutils/buildversion.h"
#include "libutils/korvanversion.h"
#include "libutils/log.h"
#include "libutils/textconversion.h"
#include "libzavcore/datetime.h"
#include "libzavcore/experimentfile.h"

#include <algorithm>
#include <iterator>

namespace Korvan::LibLumetQt::IO::ZavData {

namespace {

using LibZavCore::makeUnknownError;
using LibZavCore::IO::ChamberLocation;
using LibZavCore::IO::ChipLocation;
using LibZavCore::IO::ExperimentFile;

std::wstring decimal(std::uint64_t value)
{
    return std::to_wstring(value);
}

Result<std::vector<std::uint64_t>> presentProgramIds(const ExperimentFile& file)
{
    // Program ids of every chamber of every chip; the first failing read is the result.
    auto chambers = allChambers(file);
    if (!chambers)
        return std::unexpected(std::move(chambers.error()));
    auto ids = collectResults(*chambers, [&](const ChamberLocation& chamber) { return file.chamberProgramId(chamber); });
    if (!ids)
        return std::unexpected(std::move(ids.error()));
    std::vector<std::uint64_t> present;
    // Chambers without a program id are dropped; an id named by several chambers appears once per
    // chamber.
    for (const auto& id : *ids) {
        if (id)
            present.push_back(*id);
    }
    return present;
}

Result<OwnedPrograms> ownedPrograms(const ExperimentFile& file)
{
    auto records = file.programs();
    auto ids = presentProgramIds(file);
    // The program records are read first but the ids are listed first, so a failure of both
    // reports the id error.
    auto gathered = gatherResults(std::move(ids), std::move(records));
    if (!gathered)
        return std::unexpected(std::move(gathered.error()));
    auto& [present, programs] = *gathered;
    OwnedPrograms owned;
    for (const auto& [id, program] : programs) {
        // Only programs that some chamber names are kept, each as its own clone.
        if (std::find(present.begin(), present.end(), id) != present.end())
            owned.emplace(id, program.clone());
    }
    return owned;
}

// The scanning parameters of a chip: those of the program its first chamber names.
Result<ScanningParameters> chipScanningParameters(const ExperimentFile& file, const OwnedPrograms& programs, const ChipLocation& chip)
{
    auto id = file.chipProgramId(chip);
    if (!id)
        return std::unexpected(std::move(id.error()));
    // An id that reads but is absent is refused with the chip's index, like a program missing from
    // the archive.
    if (!*id)
        return makeUnknownError(L"The first chamber of chip " + decimal(chip.index) + L" names no program");
    // The program must be one of the owned programs, which hold only ids that chambers name.
    const auto program = programs.find(**id);
    if (program == programs.end())
        return makeUnknownError(L"The program " + decimal(**id) + L" of chip " + decimal(chip.index) + L" is not in the zavdata");
    const auto& scanning = program->second->scanningProgram();
    if (!scanning)
        return makeUnknownError(L"The program " + decimal(**id) + L" of chip " + decimal(chip.index) + L" has no scanning parameters");
    ScanningParameters parameters;
    for (const auto& [led, exposure] : *scanning) {
        // Negative values are refused before the cast, which would turn -1 into 2^64 - 1.
        if (led < 0 || exposure < 0)
            return makeUnknownError(L"The program " + decimal(**id) + L" of chip " + decimal(chip.index) + L" has invalid scanning parameters");
        parameters.emplace(static_cast<std::uint64_t>(led), static_cast<std::uint64_t>(exposure));
    }
    return parameters;
}

Result<ScanningParameters> scanningStep(const ExperimentFile& file, const OwnedPrograms& programs)
{
    auto chips = file.chips();
    if (!chips)
        return std::unexpected(std::move(chips.error()));
    // Every chip must name a program with scanning parameters; the first chip that fails stops the
    // loop.
    auto perChip = collectResults(*chips, [&](const ChipLocation& chip) { return chipScanningParameters(file, programs, chip); });
    if (!perChip)
        return std::unexpected(std::move(perChip.error()));
    // All chips must agree before the count is checked, so a disagreement is reported even when
    // the count is also wrong.
    auto agreed = agreedScanningParameters(std::move(*perChip));
    if (!agreed)
        return agreed;
    return checkChannelCount(std::move(*agreed));
}

Result<LibZavCore::DetectionConfiguration> detectionStep(const ExperimentFile& file, const Result<std::vector<ChamberLocation>>& chambers)
{
    // The chambers result is shared with assayStep, so its error is copied, not moved.
    if (!chambers)
        return std::unexpected(chambers.error());
    auto configurations = collectResults(*chambers, [&](const ChamberLocation& chamber) { return file.chamberDetectionConfiguration(chamber); });
    if (!configurations)
        return std::unexpected(std::move(configurations.error()));
    return agreedDetectionConfiguration(std::move(*configurations));
}

Result<std::optional<LibZavCore::IO::Assay>> assayStep(const ExperimentFile& file, const Result<std::vector<ChamberLocation>>& chambers)
{
    using OptionalAssay = std::optional<LibZavCore::IO::Assay>;
    if (!chambers)
        return std::unexpected(chambers.error());
    auto ids = collectResults(*chambers, [&](const ChamberLocation& chamber) { return file.chamberAssayId(chamber); });
    if (!ids)
        return std::unexpected(std::move(ids.error()));
    // Chambers without an assay id agree only with each other: one chamber with an id and one
    // without is an error.
    auto id = agreedAssayId(*ids);
    if (!id)
        return std::unexpected(std::move(id.error()));
    // No chamber names an assay, so none is read and the result is an empty optional, not an
    // error.
    if (!*id)
        return OptionalAssay();
    auto assay = file.assay(**id);
    if (!assay)
        return std::unexpected(std::move(assay.error()));
    return OptionalAssay(std::move(*assay));
}

Result<LibLumet::LumetInfos> readerInfoStep(const ExperimentFile& file, const ArchiveValues& archive)
{
    auto softwareVersion = file.serverSoftwareVersion();
    // The mix name comes from the owned programs rather than a read of the archive, and they must
    // agree on it.
    auto mixName = agreedMixType(archive.programs);
    auto standardName = file.stdExperimentName();
    auto serialNumber = file.instrumentSerialNumber();
    auto instrumentType = file.instrumentType();
    auto endDate = file.endDate();
    auto author = file.author();
    // All seven reads are done first; the error of author, then end date and so on in argument
    // order, wins.
    auto gathered = gatherResults(std::move(author), std::move(endDate), std::move(instrumentType), std::move(serialNumber),
                                  std::move(standardName), std::move(mixName), std::move(softwareVersion));
    if (!gathered)
        return std::unexpected(std::move(gathered.error()));
    auto& [a, e, t, s, n, m, v] = *gathered;
    return readerInformation(ReaderInfoValues{std::move(a), e, std::move(t), std::move(s), std::move(n), std::move(m), std::move(v)},
                             archive.archiveName);
}

// Tries a build version first, then a generation version, taking the generation's three parts with
// 3 as the fourth; an absent field reads as empty text.
LibUtils::KorvanVersion softwareVersionOf(const std::optional<std::wstring>& text)
{
    // A malformed field of the archive never stops the import: the version falls back.
    const auto utf8 = LibUtils::toUtf8Lossy(text.value_or(std::wstring()));
    try {
        if (const auto build = LibUtils::parseBuildVersion(utf8))
            return build->version;
        if (const auto generation = LibUtils::parseGenerationVersion(utf8))
            return {generation->generation, generation->major, generation->minor, 3};
    } catch (const std::exception&) {
    }
    // A field that matches neither form, or whose parsing throws, gives 0.0.0.3.
    return {0, 0, 0, 3};
}

} // namespace

Result<std::vector<ChamberLocation>> allChambers(const ExperimentFile& file)
{
    auto chips = file.chips();
    if (!chips)
        return std::unexpected(std::move(chips.error()));
    // Chambers are joined chip by chip, in the order file.chips() lists the chips.
    auto perChip = collectResults(*chips, [&](const ChipLocation& chip) { return file.chambers(chip); });
    if (!perChip)
        return std::unexpected(std::move(perChip.error()));
    std::vector<ChamberLocation> joined;
    for (auto& chambers : *perChip)
        std::move(chambers.begin(), chambers.end(), std::back_inserter(joined));
    return joined;
}

Result<ArchiveValues> gatherArchive(const ExperimentFile& file)
{
    // All four reads run; the error reported is the first failing one of name, chip type, version
    // and programs, in that order.
    auto programs = ownedPrograms(file);
    auto version = file.fileVersion();
    auto chipType = file.chipType();
    auto name = file.storageName();
    auto gathered = gatherResults(std::move(name), std::move(chipType), std::move(version), std::move(programs));
    if (!gathered)
        return std::unexpected(std::move(gathered.error()));
    auto& [archiveName, type, fileVersion, owned] = *gathered;
    return ArchiveValues{std::move(archiveName), type, fileVersion, std::move(owned)};
}

Result<ExperimentValues> gatherExperiment(const ExperimentFile& file, const ArchiveValues& archive)
{
    using Records = LibElectronicRecords::RegulatoryData;
    // The audit trail parser passes on only the parse error's message text.
    const auto parseRecords = [](const std::wstring& text) -> std::expected<Records, std::wstring> {
        auto parsed = LibElectronicRecords::parseRegulatoryData(text);
        if (!parsed)
            return std::unexpected(parsed.error().message);
        return std::move(*parsed);
    };
    auto records = file.auditTrail(parseRecords);
    auto regulatoryId = file.regulatoryId();
    auto readerInfo = readerInfoStep(file, archive);
    // Read once and shared by assayStep and detectionStep; a failure here reaches gatherResults
    // through both.
    const auto chambers = allChambers(file);
    auto assay = assayStep(file, chambers);
    auto detection = detectionStep(file, chambers);
    auto scanning = scanningStep(file, archive.programs);
    // Scanning comes first, so its error is reported over the detection, assay, reader, regulatory
    // id and audit trail errors.
    auto gathered = gatherResults(std::move(scanning), std::move(detection), std::move(assay), std::move(readerInfo),
                                  std::move(regulatoryId), std::move(records));
    if (!gathered)
        return std::unexpected(std::move(gathered.error()));
    auto& [s, d, a, i, id, r] = *gathered;
    return ExperimentValues{std::move(s), std::move(d), std::move(a), std::move(i), std::move(id), std::move(r)};
}

Result<ChipValues> gatherChip(const ExperimentFile& file, const ChipLocation& chip)
{
    auto chambers = file.chambers(chip);
    auto barcode = file.chipBarcode(chip);
    auto gathered = gatherResults(std::move(barcode), std::move(chambers));
    if (!gathered)
        return std::unexpected(std::move(gathered.error()));
    auto& [b, c] = *gathered;
    // A chip's barcode error is reported before its chambers' error.
    return ChipValues{std::move(b), std::move(c)};
}

Result<ChamberValues> gatherChamber(const ExperimentFile& file, const ChamberLocation& chamber)
{
    auto programId = file.chamberProgramId(chamber);
    auto poolingId = file.chamberPoolingId(chamber);
    auto generalFlag = file.chamberGeneralFlag(chamber);
    auto flags = file.chamberFlags(chamber);
    // Kept as the UTF-8 bytes the droplet reader parses: a run holds tens of megabytes of them.
    auto analysisResults = LibUtils::transform(file.readBinary(file.entryPath(chamber, L"AnalysisResults.json")),
                                               [](const std::vector<char>& bytes) { return std::string(bytes.begin(), bytes.end()); });
    auto sample = file.chamberSample(chamber);
    auto sampleName = file.chamberSampleName(chamber);
    // All seven reads per chamber are performed; the sample name's error wins over the others.
    auto gathered = gatherResults(std::move(sampleName), std::move(sample), std::move(analysisResults), std::move(flags),
                                  std::move(generalFlag), std::move(poolingId), std::move(programId));
    if (!gathered)
        return std::unexpected(std::move(gathered.error()));
    auto& [name, record, text, flagList, flag, pooling, program] = *gathered;
    // An analysed chamber without its general flag still holds its droplets: it comes in flagged
    // Red, the flag of any value other than Green and Yellow, and the log says why.
    if (!flag)
        LibUtils::log(L"No general_flag for chip id " + decimal(chamber.chip.index) + L" and chamber " + chamber.chamberId +
                          L": the chamber is imported with the general flag Red",
                      LibUtils::Severity::warning);
    // The flag items become a table keyed by name, holding each item's colour text and value.
    return ChamberValues{std::move(name), std::move(record), std::move(text), flagTable(flagList),
                         flag.value_or(LibZavCore::IO::Flag::Red), pooling, program};
}

std::wstring channelListText(const std::vector<std::uint64_t>& channels)
{
    std::wstring text;
    for (const auto channel : channels)
        text += (text.empty() ? L"" : L", ") + std::to_wstring(channel);
    return text.empty() ? L"none" : text;
}

std::wstring flagText(LibZavCore::IO::Flag flag)
{
    switch (flag) {
    case LibZavCore::IO::Flag::Green:
        return L"Green";
    case LibZavCore::IO::Flag::Yellow:
        return L"Yellow";
    // Any flag other than Green and Yellow, Red itself included, reads Red.
    default:
        return L"Red";
    }
}

std::map<std::wstring, std::pair<std::wstring, std::wstring>> flagTable(const std::vector<LibZavCore::IO::FlagItem>& flags)
{
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> table;
    // try_emplace keeps the first item of a name; a later item with the same name is dropped.
    for (const auto& flag : flags)
        table.try_emplace(flag.name, flagText(flag.color), flag.value);
    return table;
}

Result<LibZavCore::DetectionConfiguration> agreedDetectionConfiguration(std::vector<LibZavCore::DetectionConfiguration> configurations)
{
    for (const auto& configuration : configurations) {
        // Each configuration is compared with the first, so one differing chamber is enough for
        // the error.
        if (!(configuration == configurations.front()))
            return makeUnknownError(L"The zavdata contains chambers with different analysis configurations.");
    }
    return std::move(configurations.front());
}

Result<std::optional<std::uint64_t>> agreedAssayId(const std::vector<std::optional<std::uint64_t>>& ids)
{
    for (const auto& id : ids) {
        if (id != ids.front())
            return makeUnknownError(L"The zavdata contains chips with different assays.");
    }
    return ids.front();
}

Result<ScanningParameters> agreedScanningParameters(std::vector<ScanningParameters> parameters)
{
    for (const auto& chip : parameters) {
        // Equality covers the whole parameter set: the same channels with one different exposure
        // is a disagreement.
        if (chip != parameters.front())
            return makeUnknownError(L"The zavdata contains chips with different scanning parameters.");
    }
    return std::move(parameters.front());
}

Result<std::optional<std::wstring>> agreedMixType(const OwnedPrograms& programs)
{
    // An archive whose chambers name no programs has no mix name, which is not an error.
    if (programs.empty())
        return std::optional<std::wstring>();
    const auto first = programs.begin()->second->mixType();
    for (const auto& [id, program] : programs) {
        if (program->mixType() != first)
            return makeUnknownError(L"The zavdata contains chambers with different mix type.");
    }
    return first;
}

Result<ScanningParameters> checkChannelCount(ScanningParameters parameters)
{
    // The bounds are inclusive: exactly fewestChannels or mostChannels channels are accepted.
    if (parameters.size() < fewestChannels)
        return makeUnknownError(L"Cannot load zavdata with less than " + decimal(fewestChannels) + L" channels.");
    if (parameters.size() > mostChannels)
        return makeUnknownError(L"Cannot load zavdata with more than " + decimal(mostChannels) + L" channels.");
    return parameters;
}

LibLumet::LumetInfos readerInformation(const ReaderInfoValues& values, const std::wstring& archiveName)
{
    const std::wstring absent = L"n.a.";
    LibLumet::LumetInfos infos;
    // The archive name without its last extension: run.tar.zav gives run.tar, and a name with no
    // dot stays whole because rfind returns npos.
    infos.experimentId = archiveName.substr(0, archiveName.rfind(L'.'));
    infos.softwareVersion = softwareVersionOf(values.serverSoftwareVersion);
    infos.softwareName = L"Zav Reader";
    infos.serialNumber = values.instrumentSerialNumber.value_or(absent);
    infos.scannerResolution = absent;
    infos.userName = values.author.value_or(absent);
    // An end date is formatted as a local date-time for file names; without one the timestamp is
    // n.a. like the other missing fields.
    infos.timestamp = values.endDate ? LibUtils::fromUtf8Lossy(LibZavCore::formatLocalDateTimeForFiles(*values.endDate)) : absent;
    // Every import is marked as a Vasko chip, whatever chip type the archive reports.
    infos.chipType = LibLumet::ChipType::Vasko;
    infos.scannerType = values.instrumentType.value_or(absent);
    infos.mixName = values.mixName.value_or(absent);
    infos.templateName = values.standardExperimentName.value_or(absent);
    // Fields the archive does not provide are always n.a.
    infos.kitName = absent;
    infos.chipHolderId = absent;
    return infos;
}

} // namespace Korvan::LibLumetQt::IO::ZavData

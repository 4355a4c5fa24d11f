/*
 * Reads a run archive through an owned IDataStorage. Most typed getters read one JSON entry with
 * readJson, pull one field through the Json field readers, and turn a field failure into an
 * Unknown error prefixed with what was being retrieved. The entry is Experiment.json, a chip or
 * chamber details.json, a chamber results.json, or a sample's details.json. Chips and chambers are
 * found by probing for their details.json. Chamber images are decoded from channel PNGs and, from
 * file version 3, multiplied by the chamber mask. Nothing is cached, so each getter rereads and
 * reparses its entry on every call.
 */
#include "libzavcore/experimentcommonfile.h"

#include "libzavcore/datetime.h"
#include "libzavcore/detectionconfigurationreader.h"
#include "libzavcore/libraryconstants.h"
#include "libzavcore/jsonfieldreading.h"
#include "libzavcore/textutils.h"

namespace Korvan::LibZavCore::IO {

namespace {

// Lives at the archive root and is read afresh by every run-level getter below.
const std::wstring experimentEntry = L"Experiment.json";

// Moves the value out on success; otherwise turns the Json reader's failure text into the
// library's Unknown error with the given prefix in front.
template <typename T>
Result<T> fieldResult(Json::Field<T>&& field, const std::wstring& prefix)
{
    if (!field)
        return std::unexpected(ExperimentCommonFile::convertJsonError(prefix)(std::move(field.error())));
    return std::move(*field);
}

// Only the text "VaskoV2" maps to a chip type; what happens to any other text is decided by
// readEnum.
Json::Field<ChipType> readChipType(const nlohmann::json& value)
{
    return Json::readEnum<ChipType>(value, {{"VaskoV2", ChipType::VaskoV2}});
}

// Tail of several error messages, for example "for chip id 2 and chamber A1".
std::wstring chamberText(const ChamberLocation& location)
{
    return L"for chip id " + Text::decimal(location.chip.index) + L" and chamber " + location.chamberId;
}

} // namespace

// Takes sole ownership of the storage; every reader below goes through it.
ExperimentCommonFile::ExperimentCommonFile(std::unique_ptr<IDataStorage> storage)
    : m_storage(std::move(storage))
{
}

ExperimentCommonFile::~ExperimentCommonFile() = default;

std::wstring ExperimentCommonFile::entryPath(const ChamberLocation& location, const std::wstring& fileName) const
{
    return chamberFolder(location) + L"/" + fileName;
}

// The lambda holds its own copy of the prefix, so the function may outlive the argument. With
// prefix "P" and failure "bad type", the message becomes "P: bad type".
std::function<Error(std::wstring)> ExperimentCommonFile::convertJsonError(std::wstring prefix)
{
    return [prefix = std::move(prefix)](std::wstring failure) { return Error(ErrorCodes::Unknown, prefix + L": " + failure); };
}

// Plain pass-throughs to the storage, with no path checks and no rewording of errors.
Result<std::wstring> ExperimentCommonFile::storageName() const
{
    return m_storage->storageName();
}

bool ExperimentCommonFile::fileExists(const std::wstring& path) const
{
    return m_storage->fileExists(path);
}

Result<std::vector<std::wstring>> ExperimentCommonFile::listFiles(const std::wstring& folder) const
{
    return m_storage->listFiles(folder);
}

Result<std::wstring> ExperimentCommonFile::readText(const std::wstring& path) const
{
    return m_storage->readText(path);
}

Result<std::vector<char>> ExperimentCommonFile::readBinary(const std::wstring& path) const
{
    return m_storage->readBinary(path);
}

// Both a storage failure and a parse failure get "Error when parsing file <path>: " in front of
// their message. A storage error keeps its own code and context, while a parse failure becomes
// Unknown.
Result<nlohmann::json> ExperimentCommonFile::readJson(const std::wstring& path) const
{
    const auto inFile = [&](Error error) {
        error.message = L"Error when parsing file " + path + L": " + error.message;
        return std::unexpected(std::move(error));
    };
    auto text = m_storage->readText(path);
    if (!text)
        return inFile(std::move(text.error()));
    auto document = Json::parseDocument(*text);
    if (!document)
        return inFile(Error(ErrorCodes::Unknown, std::move(document.error())));
    return std::move(*document);
}

// An absent file_version counts as 0, so such archives take the unmasked path in chamberImages. A
// present value that is not unsigned is an error.
Result<std::uint64_t> ExperimentCommonFile::fileVersion() const
{
    auto document = readJson(experimentEntry);
    if (!document)
        return std::unexpected(std::move(document.error()));
    auto version = fieldResult(Json::readOptionalField(*document, "file_version", JsonGetters::getUnsigned), L"Unable to retrieve file version");
    if (!version)
        return std::unexpected(std::move(version.error()));
    return version->value_or(0);
}

// Passes a fileVersion error through unchanged; versions 3 and above give true.
Result<bool> ExperimentCommonFile::isFileVersionAtLeast3() const
{
    return Korvan::LibUtils::transform(fileVersion(), [](std::uint64_t version) { return version >= 3; });
}

// Unlike the other Experiment.json fields, chip_type is required, so a missing key is an error.
Result<ChipType> ExperimentCommonFile::chipType() const
{
    auto document = readJson(experimentEntry);
    if (!document)
        return std::unexpected(std::move(document.error()));
    return fieldResult(Json::readRequiredField(*document, "chip_type", readChipType), L"Unable to retrieve chip type");
}

// end_date is converted by readDateTime; absence gives no value rather than an error.
Result<std::optional<std::int64_t>> ExperimentCommonFile::endDate() const
{
    auto document = readJson(experimentEntry);
    if (!document)
        return std::unexpected(std::move(document.error()));
    return fieldResult(Json::readOptionalField(*document, "end_date", readDateTime), L"Unable to retrieve run end date");
}

namespace {
// Shared by the optional text fields of Experiment.json. A missing key gives no value; a non-text
// value gives an error prefixed by message.
Result<std::optional<std::wstring>> experimentText(const ExperimentCommonFile& file, const char* key, const wchar_t* message)
{
    auto document = file.readJson(experimentEntry);
    if (!document)
        return std::unexpected(std::move(document.error()));
    return fieldResult(Json::readOptionalField(*document, key, JsonGetters::getWString), message);
}
} // namespace

Result<std::optional<std::wstring>> ExperimentCommonFile::serverSoftwareVersion() const
{
    return experimentText(*this, "server_software_version", L"Unable to retrieve software version");
}

Result<std::optional<std::wstring>> ExperimentCommonFile::instrumentSerialNumber() const
{
    return experimentText(*this, "instrument_serial_number", L"Unable to retrieve instrument serial number");
}

Result<std::optional<std::wstring>> ExperimentCommonFile::instrumentType() const
{
    return experimentText(*this, "instrument_type", L"Unable to retrieve instrument type");
}

Result<std::optional<std::wstring>> ExperimentCommonFile::regulatoryId() const
{
    return experimentText(*this, "regulatory_id", L"Unable to retrieve regulatory_id");
}

Result<std::optional<std::wstring>> ExperimentCommonFile::stdExperimentName() const
{
    return experimentText(*this, "std_experiment_name", L"Unable to retrieve standard experiment name");
}

Result<std::optional<std::wstring>> ExperimentCommonFile::author() const
{
    return experimentText(*this, "author", L"Unable to retrieve run author");
}

// Only the existence of the chip's details.json is tested; the file is neither read nor validated.
Result<void> ExperimentCommonFile::checkChip(const ChipLocation& chip) const
{
    if (!m_storage->fileExists(chipDetailsPath(chip)))
        return makeUnknownError(L"Chip index unknown for current run, index:" + Text::decimal(chip.index));
    return {};
}

// Probes chip indices 0 through 23 in order, so the result is sorted and no chip above index 23 is
// ever found. A failed probe just skips that index, but an archive with no chip at all is an error
// rather than an empty list.
Result<std::vector<ChipLocation>> ExperimentCommonFile::chips() const
{
    std::vector<ChipLocation> found;
    for (std::uint64_t index = 0; index < 24; ++index) {
        if (checkChip(ChipLocation{index}))
            found.push_back(ChipLocation{index});
    }
    if (found.empty())
        return makeUnknownError(L"Result file has no LMT directory");
    return found;
}

// Reads the chip's details.json directly without checkChip, so an unknown chip fails in the read
// itself.
Result<std::optional<std::wstring>> ExperimentCommonFile::chipBarcode(const ChipLocation& chip) const
{
    auto document = readJson(chipDetailsPath(chip));
    if (!document)
        return std::unexpected(std::move(document.error()));
    return fieldResult(Json::readOptionalField(*document, "barcode", JsonGetters::getWString),
                       L"Unable to parse chip details json, cannot retrieve barcode");
}

Result<void> ExperimentCommonFile::checkChamberKnown(const ChamberLocation& location) const
{
    if (!m_storage->fileExists(entryPath(location, L"details.json")))
        return makeUnknownError(L"Chamber identification unknown for current run, chip index:" + Text::decimal(location.chip.index) +
                                L" and chamber: " + location.chamberId);
    return {};
}

// The candidate ids come from chamberIds for the archive's chip type, so Experiment.json must be
// readable first. chamberIds takes the type as its underlying integer. Ids are kept in chamberIds
// order when their details.json exists, and an empty result is an error.
Result<std::vector<ChamberLocation>> ExperimentCommonFile::chambers(const ChipLocation& chip) const
{
    auto type = chipType();
    if (!type)
        return std::unexpected(std::move(type.error()));
    std::vector<ChamberLocation> found;
    for (const auto& id : chamberIds(static_cast<std::int32_t>(*type))) {
        ChamberLocation location{chip, id};
        if (checkChamberKnown(location))
            found.push_back(std::move(location));
    }
    if (found.empty())
        return makeUnknownError(L"No chamber has been found in chip index:" + Text::decimal(chip.index));
    return found;
}

// A missing or null key yields no value; any other value must read as unsigned. Otherwise the
// error names the key and chamber, e.g. "Could not parse the field program_id for chip id 0 and
// chamber A1: ...".
Result<std::optional<std::uint64_t>> ExperimentCommonFile::chamberIdField(const ChamberLocation& location, const char* key) const
{
    auto document = readJson(entryPath(location, L"details.json"));
    if (!document)
        return std::unexpected(std::move(document.error()));
    const auto* value = Json::findField(*document, key);
    if (value == nullptr || value->is_null())
        return std::optional<std::uint64_t>();
    auto id = JsonGetters::getUnsigned(*value);
    if (!id)
        return std::unexpected(convertJsonError(L"Could not parse the field " + Text::decodeLenient(key) + L" " + chamberText(location))(id.error()));
    return std::optional<std::uint64_t>(*id);
}

Result<std::optional<std::uint64_t>> ExperimentCommonFile::chamberPoolingId(const ChamberLocation& location) const
{
    return chamberIdField(location, "pooling_id");
}

Result<std::optional<std::uint64_t>> ExperimentCommonFile::chamberProgramId(const ChamberLocation& location) const
{
    return chamberIdField(location, "program_id");
}

Result<std::optional<std::uint64_t>> ExperimentCommonFile::chamberAssayId(const ChamberLocation& location) const
{
    return chamberIdField(location, "assay_id");
}

// Unlike the three optional ids, sample_id is required and signed. A null value is not treated as
// absent; it goes to getInteger and fails there.
Result<std::int64_t> ExperimentCommonFile::chamberSampleId(const ChamberLocation& location) const
{
    auto document = readJson(entryPath(location, L"details.json"));
    if (!document)
        return std::unexpected(std::move(document.error()));
    const auto toError = convertJsonError(L"Could not find chamber sample_id.Chip index: " + Text::decimal(location.chip.index) +
                                          L" and chamber: " + location.chamberId);
    const auto* value = Json::findField(*document, "sample_id");
    if (value == nullptr)
        return std::unexpected(toError(L"Unable to find sample_id"));
    auto id = JsonGetters::getInteger(*value);
    if (!id)
        return std::unexpected(toError(std::move(id.error())));
    return *id;
}

// A known chamber without results.json yields no value. For an unknown chamber the read still goes
// ahead and its failure is returned, so a missing results file is tolerated only for known
// chambers.
Result<std::optional<nlohmann::json>> ExperimentCommonFile::chamberResultsValue(const ChamberLocation& location, const char* key) const
{
    const auto path = entryPath(location, L"results.json");
    if (checkChamberKnown(location) && !m_storage->fileExists(path))
        return std::optional<nlohmann::json>();
    auto document = readJson(path);
    if (!document)
        return std::unexpected(std::move(document.error()));
    const auto* value = Json::findField(*document, key);
    if (value == nullptr || value->is_null())
        return std::optional<nlohmann::json>();
    return std::optional<nlohmann::json>(*value);
}

namespace {
// Three outcomes: a read error passes through, no value stays no value, and a present value is
// converted, with a conversion failure prefixed by prefix.
template <typename T>
Result<std::optional<T>> convertResultsValue(Result<std::optional<nlohmann::json>>&& value, const std::wstring& prefix,
                                             Json::Field<T> (*convert)(const nlohmann::json&))
{
    if (!value)
        return std::unexpected(std::move(value.error()));
    if (!*value)
        return std::optional<T>();
    auto converted = convert(**value);
    if (!converted)
        return std::unexpected(ExperimentCommonFile::convertJsonError(prefix)(std::move(converted.error())));
    return std::optional<T>(std::move(*converted));
}
} // namespace

Result<std::optional<Flag>> ExperimentCommonFile::chamberGeneralFlag(const ChamberLocation& location) const
{
    return convertResultsValue<Flag>(chamberResultsValue(location, "general_flag"),
                                     L"Could not parse the field general_flag " + chamberText(location), readFlag);
}

Result<std::optional<ChamberStatus>> ExperimentCommonFile::chamberStatus(const ChamberLocation& location) const
{
    return convertResultsValue<ChamberStatus>(chamberResultsValue(location, "status"),
                                              L"Could not parse the field status " + chamberText(location), readChamberStatus);
}

// Failures inside the list get "flags" added to their key path before the chamber prefix is
// applied. Absent or null flags become an empty list rather than no value.
Result<std::vector<FlagItem>> ExperimentCommonFile::chamberFlags(const ChamberLocation& location) const
{
    auto flags = convertResultsValue<std::vector<FlagItem>>(
        chamberResultsValue(location, "flags"), L"Could not parse the field flags " + chamberText(location),
        [](const nlohmann::json& value) -> Json::Field<std::vector<FlagItem>> {
            auto list = Json::readList(value, readQualityFlag);
            if (!list)
                return std::unexpected(Json::addFieldContext("flags", list.error()));
            return list;
        });
    if (!flags)
        return std::unexpected(std::move(flags.error()));
    return flags->value_or(std::vector<FlagItem>());
}

// Takes the program of the first chamber that chambers returns, in chamberIds order; the other
// chambers are not compared. chambers never returns an empty list on success, so front is always
// valid.
Result<std::optional<std::uint64_t>> ExperimentCommonFile::chipProgramId(const ChipLocation& chip) const
{
    auto found = chambers(chip);
    if (!found)
        return std::unexpected(std::move(found.error()));
    return chamberProgramId(found->front());
}

// For example, chamber A1, channel 3 and ".png" give "A1_CH_3.png".
std::wstring channelImageName(const std::wstring& chamberId, std::uint64_t channel, const std::wstring& extension)
{
    return chamberId + L"_CH_" + Text::decimal(channel) + extension;
}

// Compares characters exactly, so ".TIF" does not match. A name that is exactly ".tif" does match.
bool isTifName(const std::wstring& name)
{
    const auto endsWith = [&](const std::wstring& end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(L".tif") || endsWith(L".tiff");
}

// Builds new shared images keyed by the same channels. An exception from multiplyImages leaves
// this function; chamberImages catches it.
ChannelImageMap applyMask(const ChannelImageMap& images, const Korvan::LibImageProcessing::Image& mask)
{
    ChannelImageMap masked;
    for (const auto& [channel, image] : images)
        masked.emplace(channel, std::make_shared<Korvan::LibImageProcessing::Image>(Korvan::LibImageProcessing::multiplyImages(*image, mask)));
    return masked;
}

namespace {
// An empty decoded image and a thrown std::exception both produce the same error naming the path.
Result<std::shared_ptr<Korvan::LibImageProcessing::Image>> decodeEntry(const std::vector<char>& bytes, const std::wstring& path)
{
    try {
        auto image = Korvan::LibImageProcessing::decodePngImage(bytes);
        if (image.empty())
            return makeUnknownError(L"The image " + path + L" cannot be decoded");
        return std::make_shared<Korvan::LibImageProcessing::Image>(std::move(image));
    } catch (const std::exception&) {
        return makeUnknownError(L"The image " + path + L" cannot be decoded");
    }
}

std::wstring sizeText(const Korvan::LibImageProcessing::ImageSize& size)
{
    return Text::decimal(size.width) + L"x" + Text::decimal(size.height);
}
} // namespace

// Tries channels 0 through 6 in order. A missing or unreadable file is skipped, but one that reads
// and then fails to decode fails the whole call. If no channel is found, the result is no value
// rather than an empty map.
Result<std::optional<ChannelImageMap>> ExperimentCommonFile::channelImages(const ChamberLocation& location) const
{
    if (auto known = checkChamberKnown(location); !known)
        return std::unexpected(std::move(known.error()));
    ChannelImageMap images;
    for (std::uint64_t channel = 0; channel <= 6; ++channel) {
        const auto path = entryPath(location, channelImageName(location.chamberId, channel, L".png"));
        if (!m_storage->fileExists(path))
            continue;
        auto bytes = m_storage->readBinary(path);
        if (!bytes)
            continue; // an unreadable channel is left out; the others still count
        auto image = decodeEntry(*bytes, path);
        if (!image)
            return std::unexpected(std::move(image.error()));
        images.emplace(channel, std::move(*image));
    }
    if (images.empty())
        return std::optional<ChannelImageMap>();
    return std::optional<ChannelImageMap>(std::move(images));
}

// A missing mask file is no value, but unlike a channel file, an unreadable mask is an error.
Result<std::optional<std::shared_ptr<Korvan::LibImageProcessing::Image>>> ExperimentCommonFile::chamberMask(const ChamberLocation& location) const
{
    using Mask = std::optional<std::shared_ptr<Korvan::LibImageProcessing::Image>>;
    const auto path = entryPath(location, location.chamberId + L"_MASK.png");
    if (!m_storage->fileExists(path))
        return Mask();
    auto bytes = m_storage->readBinary(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto mask = decodeEntry(*bytes, path);
    if (!mask)
        return std::unexpected(std::move(mask.error()));
    return Mask(std::move(*mask));
}

// Version 2 or lower, including an absent file_version read as 0, returns the images unmasked.
// From version 3 the mask is required, and every channel must match its size and type before the
// multiplication.
Result<std::optional<ChannelImageMap>> ExperimentCommonFile::chamberImages(const ChamberLocation& location) const
{
    auto images = channelImages(location);
    if (!images || !*images)
        return images;
    auto version = fileVersion();
    if (!version)
        return std::unexpected(std::move(version.error()));
    if (*version <= 2)
        return images;
    if (auto known = checkChamberKnown(location); !known)
        return std::unexpected(std::move(known.error()));
    auto mask = chamberMask(location);
    if (!mask)
        return std::unexpected(std::move(mask.error()));
    // A version 3 archive without a mask file shows nothing for the chamber, even when channel
    // images exist.
    if (!*mask)
        return std::optional<ChannelImageMap>();
    // Unwraps the Result, then the optional, then the shared_ptr.
    const auto& maskImage = ***mask;
    for (const auto& [channel, image] : **images) {
        if (image->size() != maskImage.size() || image->type() != maskImage.type())
            return makeUnknownError(L"The mask of chamber " + location.chamberId + L" of chip index " + Text::decimal(location.chip.index) +
                                    L" is " + sizeText(maskImage.size()) + L", its channel " + Text::decimal(channel) + L" image " +
                                    sizeText(image->size()));
    }
    // A std::exception thrown while multiplying becomes an error carrying the exception's text.
    try {
        return std::optional<ChannelImageMap>(applyMask(**images, maskImage));
    } catch (const std::exception& e) {
        return makeUnknownError(L"Unable to apply the mask of chamber " + location.chamberId + L": " + Text::decodeLenient(e.what()));
    }
}

// Uses only the first file with the detection extension that filesWithExtension returns; any other
// such files in the folder are ignored. The parser's failure text becomes an Unknown error.
Result<DetectionConfiguration> ExperimentCommonFile::programDetectionConfiguration(std::uint64_t programId) const
{
    auto entries = m_storage->filesWithExtension(Constants::detectionExtension, programFolder(programId));
    if (!entries)
        return std::unexpected(std::move(entries.error()));
    if (entries->empty())
        return makeError(ErrorCodes::OpenFileError, L"No .zavdetection file has been found in " + programFolder(programId));
    auto text = m_storage->readText(entries->front());
    if (!text)
        return std::unexpected(std::move(text.error()));
    auto configuration = parseDetectionConfiguration(*text);
    if (!configuration)
        return makeUnknownError(std::move(configuration.error()));
    return std::move(*configuration);
}

// A chamber whose program_id is absent or null names no configuration, which is an error here.
Result<DetectionConfiguration> ExperimentCommonFile::chamberDetectionConfiguration(const ChamberLocation& location) const
{
    auto program = chamberProgramId(location);
    if (!program)
        return std::unexpected(std::move(program.error()));
    if (!*program)
        return makeUnknownError(L"No protocol set for this chamber");
    return programDetectionConfiguration(**program);
}

// The path is built as samples/<id>/details.json, e.g. samples/5/details.json. sample_name is
// required there.
Result<std::wstring> ExperimentCommonFile::sampleName(std::uint64_t sampleId) const
{
    auto document = readJson(L"samples/" + Text::decimal(sampleId) + L"/details.json");
    if (!document)
        return std::unexpected(std::move(document.error()));
    return fieldResult(Json::readRequiredField(*document, "sample_name", JsonGetters::getWString),
                       L"Could not find sample name. Sample index:" + Text::decimal(sampleId));
}

Result<std::wstring> ExperimentCommonFile::chamberSampleName(const ChamberLocation& location) const
{
    auto id = chamberSampleId(location);
    if (!id)
        return std::unexpected(std::move(id.error()));
    // The signed sample_id is cast to unsigned before the folder path is built.
    return sampleName(static_cast<std::uint64_t>(*id));
}

// Runs the four readers in order on one record, each filling its part from the assay folder. The
// first failure stops the rest and drops the partially filled record.
Result<Assay> ExperimentCommonFile::assay(std::uint64_t assayId) const
{
    const auto folder = L"assays/" + Text::decimal(assayId) + L"/";
    Assay record;
    for (const auto step : {readAssayDetails, readCompensationSideFile, readAnalysisSettingsSideFile, readPlotSettingsSideFile}) {
        if (auto done = step(*m_storage, folder, record); !done)
            return std::unexpected(std::move(done.error()));
    }
    return record;
}

namespace {
// A folder name read as the 32-bit unsigned number it starts with: blanks and a sign first,
// then digits up to the first other character.
Result<std::uint64_t> programIdOf(const std::wstring& name)
{
    std::size_t i = 0;
    // Skips spaces and the control characters tab through carriage return.
    while (i < name.size() && (name[i] == L' ' || (name[i] >= L'\t' && name[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == L'+' || name[i] == L'-'))
        negative = name[i++] == L'-';
    std::uint64_t value = 0;
    bool anyDigit = false;
    // Stops at the first non-digit, so "12abc" gives 12. The check after each digit fails anything
    // above 4294967295 before the next multiplication could overflow.
    for (; i < name.size() && name[i] >= L'0' && name[i] <= L'9'; ++i) {
        anyDigit = true;
        value = value * 10 + static_cast<std::uint64_t>(name[i] - L'0');
        if (value > 0xFFFFFFFFu)
            return makeUnknownError(L"stoul argument out of range");
    }
    if (!anyDigit)
        return makeUnknownError(L"invalid stoul argument");
    // A negative value wraps modulo 2^32: "-1" gives 4294967295, and "-0" gives 0 because the
    // masked result of 0x100000000 is 0.
    if (negative)
        value = (0x100000000u - value) & 0xFFFFFFFFu;
    return value;
}
} // namespace

// A missing programs folder means no programs rather than an error. A single folder name that is
// not a number fails the whole list.
Result<std::vector<std::uint64_t>> ExperimentCommonFile::programIds() const
{
    if (!m_storage->directoryExists(L"programs"))
        return std::vector<std::uint64_t>();
    auto folders = m_storage->listDirectories(L"programs");
    if (!folders)
        return std::unexpected(std::move(folders.error()));
    std::vector<std::uint64_t> ids;
    for (const auto& name : *folders) {
        auto id = programIdOf(name);
        if (!id)
            return std::unexpected(std::move(id.error()));
        ids.push_back(*id);
    }
    return ids;
}

} // namespace Korvan::LibZavCore::IO

/*
 * Fills an IO::Assay from a storage folder. readAssayDetails parses the details JSON and hands it
 * to readChannelDetails, and each side-file reader attaches the single file of one extension found
 * in the folder. Storage failures are wrapped with a prefix under ErrorCodes::Unknown, while
 * problems in the document itself come back as OpenFileError naming the key at fault. Each reader
 * returns an empty result on success, and callers choose which readers to run.
 */
#include "libzavcore/assayfiles.h"

#include "libzavcore/jsonfieldreading.h"
#include "libzavcore/libraryconstants.h"
#include "libzavcore/textutils.h"

#include <nlohmann/json.hpp>

namespace Korvan::LibZavCore {

Error wrapError(const std::wstring& prefix, const Error& error)
{
    // The original error's code is not kept; only its text survives, after the prefix.
    return Error(ErrorCodes::Unknown, prefix + L": " + errorToString(error));
}

Error wrapMessage(const std::wstring& prefix, const std::wstring& text)
{
    return Error(ErrorCodes::Unknown, prefix + L": " + text);
}

std::unexpected<Error> keyReadingError(const char* key)
{
    return makeError(ErrorCodes::OpenFileError, L"Error during reading key " + Text::decodeLenient(key));
}

Result<std::optional<TextPair>> findFileByExtension(IO::IDataStorage& storage, const std::wstring& extension, const std::wstring& folder)
{
    auto entries = storage.filesWithExtension(extension, folder);
    if (!entries)
        return std::unexpected(wrapError(L"Error when getting " + extension + L" file name from extension", entries.error()));
    // No match is not an error: an empty optional lets callers treat the file as absent.
    if (entries->empty())
        return std::optional<TextPair>();
    // More than one match is refused rather than one being picked.
    if (entries->size() > 1)
        return makeError(ErrorCodes::OpenFileError, L"Several " + extension + L" files have been found");
    const auto& entry = entries->front();
    auto text = storage.readText(entry);
    if (!text)
        return std::unexpected(wrapError(L"Error when loading " + extension + L" file", text.error()));
    return std::optional<TextPair>(TextPair(Text::entryBaseName(entry), std::move(*text)));
}

namespace {

Result<void> readSideFile(IO::IDataStorage& storage, const std::wstring& folder, const wchar_t* extension, std::optional<TextPair>& member)
{
    auto found = findFileByExtension(storage, extension, folder);
    if (!found)
        return std::unexpected(std::move(found.error()));
    // When no file is found, the member keeps whatever it held before.
    if (*found)
        member = std::move(**found);
    return {};
}

std::optional<std::pair<std::uint64_t, IO::ChannelDetail>> readChannel(const nlohmann::json& value)
{
    const auto* index = Json::findField(value, "hardware_index");
    if (index == nullptr)
        return std::nullopt;
    // A present index that is not unsigned rejects the channel, just as a missing one does.
    const auto hardwareIndex = JsonGetters::getUnsigned(*index);
    if (!hardwareIndex)
        return std::nullopt;
    auto fluorophore = Json::readOptionalText(value, "fluorophore");
    auto target = Json::readOptionalText(value, "target");
    // If either text fails to read, the whole channel is rejected.
    if (!fluorophore || !target)
        return std::nullopt;
    return std::make_pair(*hardwareIndex, IO::ChannelDetail{std::move(*fluorophore), std::move(*target)});
}

} // namespace

Result<void> readChannelDetails(const nlohmann::json& document, IO::Assay& assay)
{
    // Both keys must be present strings. Comparing key with the constant's pointer works because
    // key is taken from that same constant.
    for (const char* key : {Constants::fileNameKey, Constants::tagKey}) {
        const auto* value = Json::findField(document, key);
        if (value == nullptr || !value->is_string())
            return keyReadingError(key);
        (key == Constants::fileNameKey ? assay.fileName : assay.tag) = Text::decodeLenient(value->get_ref<const std::string&>());
    }
    auto color = Json::readOptionalText(document, Constants::colorKey);
    if (!color)
        return keyReadingError(Constants::colorKey);
    assay.color = std::move(*color);

    const auto* data = Json::findField(document, Constants::channelDataKey);
    if (data == nullptr)
        return keyReadingError(Constants::channelDataKey);
    std::vector<std::pair<std::uint64_t, IO::ChannelDetail>> read;
    // Every element is read even after a failure, but one bad element fails the whole key.
    bool failed = false;
    const auto readOne = [&](const nlohmann::json& element) {
        if (auto channel = readChannel(element))
            read.push_back(std::move(*channel));
        else
            failed = true;
    };
    // channel_data may be a single object or an array of them.
    if (data->is_array()) {
        for (const auto& element : *data)
            readOne(element);
    } else {
        readOne(*data);
    }
    // fileName, tag and color are already written to assay by this point, so a channel failure
    // leaves them updated while channels stays as it was.
    if (failed)
        return keyReadingError(Constants::channelDataKey);
    std::map<std::uint64_t, IO::ChannelDetail> channels;
    for (auto& [index, detail] : read) {
        // Channels are keyed by hardware index, so indices 0, 1, 1 fail on the second 1 with
        // "duplicate channel index 1".
        if (!channels.emplace(index, std::move(detail)).second)
            return makeError(ErrorCodes::OpenFileError, L"Error during reading key channel_data, duplicate channel index " + Text::decimal(index));
    }
    assay.channels = std::move(channels);
    return {};
}

Result<void> readAssayDetails(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay)
{
    // The path is the folder and the file name joined by plain concatenation, with no separator
    // added.
    auto text = storage.readText(folder + Constants::assayDetailsFile);
    if (!text)
        return std::unexpected(wrapError(std::wstring(L"Error when loading details from ") + Constants::assayDetailsFile, text.error()));
    auto parsed = Json::parseDocument(*text);
    // A parse failure is returned through makeUnknownError without a prefix.
    if (!parsed)
        return makeUnknownError(std::move(parsed.error()));
    const auto& document = *parsed;
    return readChannelDetails(document, assay);
}

Result<void> readCompensationSideFile(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay)
{
    return readSideFile(storage, folder, Constants::compensationExtension, assay.compensationFile);
}

Result<void> readAnalysisSettingsSideFile(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay)
{
    return readSideFile(storage, folder, Constants::analysisSettingsExtension, assay.analysisSettingsFile);
}

Result<void> readPlotSettingsSideFile(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay)
{
    return readSideFile(storage, folder, Constants::plotSettingsExtension, assay.plotSettingsFile);
}

} // namespace Korvan::LibZavCore

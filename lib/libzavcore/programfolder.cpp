/*
 * Fills a Protocol from one program folder of a run archive through IDataStorage. The XML programs
 * go through readXmlFile, which checks that the file exists, reads the text and hands it to a
 * per-format reader lambda; the lambda stores the result in the protocol only after it parses. The
 * JSON details and the single detection file are read directly. readProgramFolder runs the six
 * readers in a fixed order and returns the first error, so the protocol may still hold what the
 * earlier readers stored.
 */
#include "libzavcore/programfolder.h"

#include "libzavcore/assayfiles.h"
#include "libzavcore/detectionconfigurationreader.h"
#include "libzavcore/jsonfieldreading.h"
#include "libzavcore/libraryconstants.h"
#include "libzavcore/textutils.h"
#include "libzavcore/thermocycling.h"

#include <nlohmann/json.hpp>

namespace Korvan::LibZavCore {

namespace {

// Reads an XML program file of the folder; `readProgram` gets the text and stores the program.
template <typename ReadProgram>
Result<void> readXmlFile(IO::IDataStorage& storage, const std::wstring& folder, const std::wstring& file, bool required, ReadProgram&& readProgram)
{
    // Folders end with "/", so plain concatenation gives the entry path, e.g. "prog/" +
    // "Release.xml".
    const auto path = folder + file;
    if (!storage.fileExists(path)) {
        // Only readScanningFile passes required as true, which is why the message names the
        // scanning file. A missing optional file is success and leaves the protocol's field
        // untouched.
        if (required)
            return makeError(ErrorCodes::OpenFileError, L"Could not find a scanning program for:" + folder + Constants::scanningFile);
        return {};
    }
    auto text = storage.readText(path);
    if (!text)
        return makeError(ErrorCodes::OpenFileError, L"Error in readTextFile for " + path + L" reading file : " + text.error().message);
    auto read = readProgram(*text);
    if (!read)
        return makeError(read.error().code, L"Error in " + path + L" reading XML : " + read.error().message);
    return {};
}

// Partition and release files share the PartitionProgram format. They differ only in file name and
// in the setter, which is passed as a member pointer.
Result<void> readPartitionLike(IO::IDataStorage& storage, const std::wstring& folder, const std::wstring& file, Protocol& protocol,
                               void (Protocol::*store)(std::optional<PartitionProgram>))
{
    return readXmlFile(storage, folder, file, false, [&](const std::wstring& text) -> Result<void> {
        PartitionProgram program;
        const auto utf8 = Text::encodeUtf8(text);
        // Text that cannot be encoded to UTF-8 reaches the parser as an empty string rather than
        // stopping here.
        if (auto read = readPartitionProgram(program, utf8.value_or(std::string())); !read)
            return read;
        (protocol.*store)(std::move(program));
        return {};
    });
}

} // namespace

Result<void> readPartitionFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    return readPartitionLike(storage, folder, Constants::partitionFile, protocol, &Protocol::setPartitionProgram);
}

Result<void> readReleaseFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    return readPartitionLike(storage, folder, Constants::releaseFile, protocol, &Protocol::setReleaseProgram);
}

Result<void> readThermocyclingFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    return readXmlFile(storage, folder, Constants::thermocyclingFile, false, [&](const std::wstring& text) -> Result<void> {
        ThermalStepList program;
        const auto utf8 = Text::encodeUtf8(text);
        if (auto read = readThermocyclingProgram(program, utf8.value_or(std::string())); !read)
            return read;
        protocol.setThermocyclingProgram(std::move(program));
        return {};
    });
}

Result<void> readScanningFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    return readXmlFile(storage, folder, Constants::scanningFile, true, [&](const std::wstring& text) -> Result<void> {
        ScanningProgram program;
        // The scanning reader parses wide text, so no UTF-8 conversion is needed.
        if (auto read = readScanningProgram(program, text); !read)
            return read;
        protocol.setScanningProgram(std::move(program));
        return {};
    });
}

Result<void> readProtocolDetails(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    const auto path = folder + Constants::programDetailsFile;
    auto text = storage.readText(path);
    // Unlike the XML programs, the details file is required, and failing to read it fails the
    // step.
    if (!text)
        return std::unexpected(wrapError(L"Error in " + path, text.error()));
    auto parsed = Json::parseDocument(*text);
    if (!parsed)
        return makeUnknownError(std::move(parsed.error()));
    const auto& document = *parsed;

    auto name = Json::readOptionalText(document, Constants::protocolNameKey);
    // A failed read becomes a key error that names the key. The mix type and the tag below follow
    // the same rule.
    if (!name)
        return keyReadingError(Constants::protocolNameKey);
    protocol.setOptionalName(std::move(*name));

    const auto* chip = Json::findField(document, Constants::chipTypeKey);
    // A string chip type must be "VaskoV2" or the step fails. An absent or non-string field clears
    // the chip type.
    if (chip != nullptr && chip->is_string()) {
        if (chip->get_ref<const std::string&>() != "VaskoV2")
            return keyReadingError(Constants::chipTypeKey);
        protocol.setChipType(IO::ChipType::VaskoV2);
    } else {
        protocol.setChipType(std::nullopt);
    }

    auto mix = Json::readOptionalText(document, Constants::protocolMixTypeKey);
    if (!mix)
        return keyReadingError(Constants::protocolMixTypeKey);
    protocol.setMixType(std::move(*mix));

    auto tag = Json::readOptionalText(document, Constants::protocolTagKey);
    if (!tag)
        return keyReadingError(Constants::protocolTagKey);
    protocol.setTag(std::move(*tag));

    const auto* partition = Json::findField(document, Constants::partitionTypeKey);
    // A missing or non-string field gives LowAltitudes, just as any unknown text does.
    protocol.setPartitionType(partition != nullptr && partition->is_string() ? partitionTypeFromText(partition->get<std::string>())
                                                                             : PartitionType::LowAltitudes);
    return {};
}

Result<void> readDetectionSettings(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    auto entries = storage.filesWithExtension(Constants::detectionExtension, folder);
    if (!entries)
        return std::unexpected(wrapError(L"Error in finding zavdetection file in archive", entries.error()));
    // Exactly one detection file is accepted, and both none and several are errors.
    if (entries->empty())
        return makeError(ErrorCodes::OpenFileError, L"No .zavdetection file has been found");
    if (entries->size() > 1)
        return makeError(ErrorCodes::OpenFileError, L"Several .zavdetection file have been found");
    const auto& entry = entries->front();
    auto text = storage.readText(entry);
    if (!text)
        return std::unexpected(wrapError(L"Unable to read " + entry, text.error()));
    auto configuration = parseDetectionConfiguration(*text);
    if (!configuration)
        return std::unexpected(wrapMessage(L"Error in parsing zavdetection to produce a configuration", configuration.error()));
    // Cuts the entry at the extension, then drops the folder part, so "prog/fast.zavdetection"
    // becomes "prog/fast" and then "fast".
    const auto name = Text::entryBaseName(entry.substr(0, entry.find(Constants::detectionExtension)));
    protocol.setDetectionConfiguration(NamedDetectionConfiguration{name, std::move(*configuration)});
    return {};
}

Result<void> readProgramFolder(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol)
{
    // The order decides what is left behind on failure. A missing Scanning.xml, for one, stops the
    // run before the details and detection files are read.
    for (const auto step : {readPartitionFile, readThermocyclingFile, readReleaseFile, readScanningFile, readProtocolDetails, readDetectionSettings}) {
        if (auto done = step(storage, folder, protocol); !done)
            return done;
    }
    return {};
}

} // namespace Korvan::LibZavCore

/*
 * Reads typed items from a run archive through the storage held by the common base: sample
 * details, the audit-trail file, a chamber's analysis results and TIFF files, and programs. Each
 * method builds a relative path and reads it through the inherited helpers. A failure is handed up
 * unchanged as the unexpected value of the method's Result, so the first read that fails ends the
 * call. chamberSample first resolves the chamber to a sample id and then reuses sample, and
 * programs loads every listed id through program.
 */
#include "libzavcore/experimentfile.h"

#include "libzavcore/jsonfieldreading.h"
#include "libzavcore/programfolder.h"
#include "libzavcore/textutils.h"

namespace Korvan::LibZavCore::IO {

ExperimentFile::ExperimentFile(std::unique_ptr<IDataStorage> storage)
    : ExperimentCommonFile(std::move(storage))
{
}

Result<Sample> ExperimentFile::sample(std::uint64_t sampleId) const
{
    // The path is the id's decimal text between "samples/" and "/details.json".
    auto document = readJson(L"samples/" + Text::decimal(sampleId) + L"/details.json");
    if (!document)
        return std::unexpected(std::move(document.error()));
    // readEnum accepts only these four exact texts. Any other string, or a value that is not a
    // string, fails, and readOptionalField then prefixes the key "sample_type".
    const auto readType = [](const nlohmann::json& value) {
        return Json::readEnum<SampleType>(value, {{"PositiveControl", SampleType::PositiveControl},
                                                  {"NegativeControl", SampleType::NegativeControl},
                                                  {"Known", SampleType::Known},
                                                  {"Unknown", SampleType::Unknown}});
    };
    // All four fields are read; the first failing one in this order decides the error.
    auto name = Json::readRequiredField(*document, "sample_name", JsonGetters::getWString);
    auto dilution = Json::readOptionalField(*document, "dilution", JsonGetters::getDouble);
    auto type = Json::readOptionalField(*document, "sample_type", readType);
    auto context = Json::readOptionalField(*document, "context", JsonGetters::getWString);
    // One converter is built here and reused for whichever field failed, so every error names this
    // sample id.
    const auto toError = convertJsonError(L"Could not parse the sample " + Text::decimal(sampleId));
    if (!name)
        return std::unexpected(toError(name.error()));
    if (!dilution)
        return std::unexpected(toError(dilution.error()));
    if (!type)
        return std::unexpected(toError(type.error()));
    if (!context)
        return std::unexpected(toError(context.error()));
    // Only the name is required. A missing or null dilution gives 1.0, a missing or null type
    // gives Unknown, and a missing or null context gives empty text.
    return Sample{std::move(*name), dilution->value_or(1.0), type->value_or(SampleType::Unknown), context->value_or(std::wstring())};
}

Result<Sample> ExperimentFile::chamberSample(const ChamberLocation& location) const
{
    auto id = chamberSampleId(location);
    if (!id)
        return std::unexpected(std::move(id.error()));
    // The id is converted to the unsigned type that sample takes.
    return sample(static_cast<std::uint64_t>(*id));
}

Result<std::optional<std::wstring>> ExperimentFile::auditTrailText() const
{
    const std::wstring entry = L"RegulatoryData.json";
    // An absent entry is tested first so that it gives an empty optional rather than an error.
    // Only a present file that fails to read or parse reaches the error path.
    if (!storage().fileExists(entry))
        return std::optional<std::wstring>();
    auto document = readJson(entry);
    if (!document)
        return std::unexpected(std::move(document.error()));
    // The document is re-serialised as compact text, so the stored file's whitespace is not kept.
    return std::optional<std::wstring>(JsonGetters::jsonText(*document));
}

Result<std::wstring> ExperimentFile::analysisResultsText(const ChamberLocation& location) const
{
    return readText(entryPath(location, L"AnalysisResults.json"));
}

Result<std::vector<std::vector<char>>> ExperimentFile::chamberTiffFiles(const ChamberLocation& location) const
{
    const auto folder = chamberFolder(location);
    auto names = listFiles(folder);
    if (!names)
        return std::unexpected(std::move(names.error()));
    std::vector<std::vector<char>> files;
    for (const auto& name : *names) {
        // Entries whose names are not TIFF names are skipped without error.
        if (!isTifName(name))
            continue;
        auto bytes = readBinary(folder + L"/" + name);
        // The first file that cannot be read fails the whole call, and the files already read are
        // dropped.
        if (!bytes)
            return std::unexpected(std::move(bytes.error()));
        files.push_back(std::move(*bytes));
    }
    return files;
}

Result<Protocol> ExperimentFile::program(std::uint64_t programId) const
{
    Protocol protocol;
    // readProgramFolder fills the protocol in place, and the folder path is given a trailing "/".
    if (auto read = readProgramFolder(storage(), programFolder(programId) + L"/", protocol); !read)
        return std::unexpected(std::move(read.error()));
    return protocol;
}

Result<std::map<std::uint64_t, Protocol>> ExperimentFile::programs() const
{
    auto ids = programIds();
    if (!ids)
        return std::unexpected(std::move(ids.error()));
    std::map<std::uint64_t, Protocol> protocols;
    for (const auto id : *ids) {
        auto protocol = program(id);
        // A single unreadable program fails the whole map.
        if (!protocol)
            return std::unexpected(std::move(protocol.error()));
        protocols.emplace(id, std::move(*protocol)); // the first folder of an id wins
    }
    return protocols;
}

} // namespace Korvan::LibZavCore::IO

#pragma once

#include "libzavcore/experimentcommonfile.h"
#include "libzavcore/protocol.h"
#include "libzavcore/sample.h"

#include <map>

namespace Korvan::LibZavCore::IO {

// The run-archive reader that the import instantiates.
class ExperimentFile : public ExperimentCommonFile
{
public:
    explicit ExperimentFile(std::unique_ptr<IDataStorage> storage);

    Result<Sample> sample(std::uint64_t sampleId) const;
    Result<Sample> chamberSample(const ChamberLocation& location) const;

    // The root "RegulatoryData.json" as compact JSON text, no value when the archive has none.
    Result<std::optional<std::wstring>> auditTrailText() const;
    // The audit trail read by the records parser the caller hands in (text to a record or a
    // failure text): the records library lies beside this one, not below it.
    template <typename Parser>
    auto auditTrail(Parser&& parse) const -> Result<std::optional<typename std::invoke_result_t<Parser, const std::wstring&>::value_type>>;

    // "AnalysisResults.json" of the chamber, unparsed.
    Result<std::wstring> analysisResultsText(const ChamberLocation& location) const;
    // The bytes of the chamber folder's TIFF files, in listing order.
    Result<std::vector<std::vector<char>>> chamberTiffFiles(const ChamberLocation& location) const;

    Result<Protocol> program(std::uint64_t programId) const;
    Result<std::map<std::uint64_t, Protocol>> programs() const;
};

template <typename Parser>
auto ExperimentFile::auditTrail(Parser&& parse) const
    -> Result<std::optional<typename std::invoke_result_t<Parser, const std::wstring&>::value_type>>
{
    using Record = typename std::invoke_result_t<Parser, const std::wstring&>::value_type;
    auto text = auditTrailText();
    if (!text)
        return std::unexpected(std::move(text.error()));
    if (!*text)
        return std::optional<Record>();
    auto record = parse(**text);
    if (!record)
        return makeUnknownError(L"Unable to parse audit trail data : " + std::wstring(record.error()));
    return std::optional<Record>(std::move(*record));
}

} // namespace Korvan::LibZavCore::IO

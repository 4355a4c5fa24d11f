#pragma once

#include "libzavcore/error.h"
#include "libzavcore/idatastorage.h"
#include "libzavcore/textpair.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Korvan::LibZavCore {

// "<prefix>: <errorToString(error)>", code Unknown, no context.
Error wrapError(const std::wstring& prefix, const Error& error);
// "<prefix>: <text>", code Unknown, no context.
Error wrapMessage(const std::wstring& prefix, const std::wstring& text);

// Code OpenFileError, "Error during reading key <key>".
std::unexpected<Error> keyReadingError(const char* key);

// The single entry of the folder whose name ends with the extension, as {file name, text}; no
// value when there is none, an error when there are several.
Result<std::optional<TextPair>> findFileByExtension(IO::IDataStorage& storage, const std::wstring& extension, const std::wstring& folder);

namespace IO {

struct ChannelDetail
{
    std::optional<std::wstring> fluorophore;
    std::optional<std::wstring> target;
    bool operator==(const ChannelDetail&) const = default;
};

// An assay folder: its details file and its optional side files.
struct Assay
{
    std::wstring fileName;
    std::wstring tag;
    std::optional<std::wstring> color;
    std::map<std::uint64_t, ChannelDetail> channels; // by hardware index
    std::optional<TextPair> compensationFile; // ".lmm"
    std::optional<TextPair> analysisSettingsFile; // ".lma"
    std::optional<TextPair> plotSettingsFile; // ".lmp"
    bool operator==(const Assay&) const = default;
};

} // namespace IO

// The steps of an assay read; the folder ends with "/". A failed step leaves what earlier steps
// filled, and the caller discards the record.
Result<void> readAssayDetails(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay);
Result<void> readChannelDetails(const nlohmann::json& document, IO::Assay& assay);
Result<void> readCompensationSideFile(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay);
Result<void> readAnalysisSettingsSideFile(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay);
Result<void> readPlotSettingsSideFile(IO::IDataStorage& storage, const std::wstring& folder, IO::Assay& assay);

} // namespace Korvan::LibZavCore

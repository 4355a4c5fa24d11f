#pragma once

#include "libzavcore/error.h"
#include "libzavcore/idatastorage.h"
#include "libzavcore/protocol.h"

#include <string>

// The steps that turn one program folder of a run archive into a Protocol. Every folder ends
// with "/". A failed step leaves what earlier steps filled; the caller discards the protocol.
namespace Korvan::LibZavCore {

Result<void> readPartitionFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);
Result<void> readThermocyclingFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);
Result<void> readReleaseFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);
Result<void> readScanningFile(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);
Result<void> readProtocolDetails(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);
// The folder's single ".zavdetection" entry, named after the entry.
Result<void> readDetectionSettings(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);

// All six steps in order, stopping at the first failure.
Result<void> readProgramFolder(IO::IDataStorage& storage, const std::wstring& folder, Protocol& protocol);

} // namespace Korvan::LibZavCore

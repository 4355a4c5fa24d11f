#pragma once

#include "libzavcore/error.h"

#include <cstdint>
#include <map>
#include <string>

namespace Korvan::LibZavCore {

// LED index (0..6) to exposure time, ascending by LED.
using ScanningProgram = std::map<std::int32_t, std::int32_t>;

struct ScanningChannel
{
    std::uint64_t ledIndex = 0;
    std::int32_t exposureTime = 0;
    bool operator==(const ScanningChannel&) const = default;
};

Result<std::map<std::uint64_t, ScanningChannel>> parseScanningChannels(const std::wstring& xml);

// Fills the program from a Scanning.xml text; on failure the program is left empty.
Result<void> readScanningProgram(ScanningProgram& program, const std::wstring& xml);

} // namespace Korvan::LibZavCore

#pragma once

#include "libutils/expected.h"
#include "libutils/korvanversion.h"

#include <cstdint>
#include <string>

namespace Korvan::LibUtils {

// A version with a build number, written "major.minor.sprint.stage-build" (2.1.0.14-305).
struct BuildVersion
{
    BuildVersion() = default;
    BuildVersion(std::uint32_t majorNumber, std::uint32_t minorNumber, std::uint32_t sprint, std::uint32_t stage, std::uint32_t buildNumber);

    std::wstring toWString() const;
    std::string toUtf8() const;

    bool operator==(const BuildVersion&) const = default;

    KorvanVersion version;
    std::uint32_t build = 0;
};

// Reads four unsigned decimal numbers joined by dots, a hyphen and the build number. A text of
// another shape gives "Expected version format is: major.minor.sprint.stage-build"; a number above
// 4294967295 throws std::out_of_range.
Expected<BuildVersion, std::wstring> parseBuildVersion(const std::string& text);

} // namespace Korvan::LibUtils

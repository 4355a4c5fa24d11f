#include "libutils/buildversion.h"

#include "libutils/textconversion.h"

#include <locale>
#include <regex>
#include <sstream>

namespace Korvan::LibUtils {

BuildVersion::BuildVersion(std::uint32_t majorNumber, std::uint32_t minorNumber, std::uint32_t sprint, std::uint32_t stage, std::uint32_t buildNumber)
    : version(majorNumber, minorNumber, sprint, stage)
    , build(buildNumber)
{
}

std::wstring BuildVersion::toWString() const
{
    std::wostringstream stream;
    // Version numbers never take the digit grouping of a user's locale.
    stream.imbue(std::locale::classic());
    stream << version << L"-" << build;
    return stream.str();
}

std::string BuildVersion::toUtf8() const
{
    return LibUtils::toUtf8(toWString());
}

Expected<BuildVersion, std::wstring> parseBuildVersion(const std::string& text)
{
    const std::regex pattern(R"(([0-9]+)\.([0-9]+)\.([0-9]+)\.([0-9]+)\-([0-9]+))", std::regex::ECMAScript);
    std::smatch match;
    if (!std::regex_match(text, match, pattern))
        return unexpected(std::wstring(L"Expected version format is: major.minor.sprint.stage-build"));
    return BuildVersion(Detail::versionNumber(match[1]), Detail::versionNumber(match[2]), Detail::versionNumber(match[3]),
                        Detail::versionNumber(match[4]), Detail::versionNumber(match[5]));
}

} // namespace Korvan::LibUtils

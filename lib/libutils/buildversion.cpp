/*
 * Holds a version with its build number, prints it as text and parses it back. Printing writes the
 * version, a hyphen and the build to a stream that uses the classic locale. Parsing checks the
 * shape with Detail::matchNumbers before converting each number.
 */
#include "libutils/buildversion.h"

#include "libutils/textconversion.h"

#include <locale>
#include <sstream>
#include <vector>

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
    std::vector<std::string> n;
    // On a match, the five number texts land in n in order and are read as major, minor, sprint,
    // stage and build.
    if (!Detail::matchNumbers(text, "...-", n))
        return unexpected(std::wstring(L"Expected version format is: major.minor.sprint.stage-build"));
    return BuildVersion(Detail::versionNumber(n[0]), Detail::versionNumber(n[1]), Detail::versionNumber(n[2]), Detail::versionNumber(n[3]),
                        Detail::versionNumber(n[4]));
}

} // namespace Korvan::LibUtils

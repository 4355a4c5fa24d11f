/*
 * A four-number version value, its text forms and its parser. parseGenerationVersion splits the
 * text with Detail::matchNumbers and converts each digit run with Detail::versionNumber, which may
 * throw past the parser to its caller. toWString and operator<< both build on versionHeadText for
 * the first three numbers and differ only in how the fourth is written.
 */
#include "libutils/korvanversion.h"

#include <limits>
#include <stdexcept>

namespace Korvan::LibUtils {

KorvanVersion::KorvanVersion(std::uint32_t generationNumber, std::uint32_t majorNumber, std::uint32_t minorNumber, std::uint32_t stateNumber)
    : state(stateNumber)
{
    setFirstThree(generationNumber, majorNumber, minorNumber);
}

void KorvanVersion::setFirstThree(std::uint32_t generationNumber, std::uint32_t majorNumber, std::uint32_t minorNumber)
{
    generation = generationNumber;
    major = majorNumber;
    minor = minorNumber;
}

std::wstring KorvanVersion::toWString() const
{
    return versionHeadText(*this) + L"." + std::to_wstring(state);
}

std::wstring versionHeadText(const KorvanVersion& version)
{
    return std::to_wstring(version.generation) + L"." + std::to_wstring(version.major) + L"." + std::to_wstring(version.minor);
}

std::wostream& writeVersionHead(std::wostream& stream, const KorvanVersion& version)
{
    return stream << versionHeadText(version);
}

std::wostream& operator<<(std::wostream& stream, const KorvanVersion& version)
{
    return writeVersionHead(stream, version) << L"." << version.state;
}

namespace Detail {

std::uint32_t versionNumber(const std::string& digits)
{
    // The numbers are 32 bits wide wherever versions are written; unsigned long is wider here, so
    // the range is checked explicitly rather than left to the conversion.
    const unsigned long long value = std::stoull(digits, nullptr, 10);
    // "4294967296" passes stoull but exceeds the 32-bit maximum, so it throws here.
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range("stoul argument out of range");
    return static_cast<std::uint32_t>(value);
}

bool matchNumbers(const std::string& text, std::string_view separators, std::vector<std::string>& numbers)
{
    // After a false result numbers may still hold the runs read before the mismatch.
    numbers.clear();
    std::size_t at = 0;
    // Runs one more group than there are separators: four groups for "...".
    for (std::size_t group = 0; group <= separators.size(); ++group) {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        // An empty run fails, so "1..2.3", a leading sign or a space are rejected.
        if (at == start)
            return false;
        numbers.push_back(text.substr(start, at - start));
        if (group < separators.size()) {
            if (at >= text.size() || text[at] != separators[group])
                return false;
            ++at;
        }
    }
    // Rejects trailing text: in "1.2.3.4.5" the fourth run stops at a dot, so at is not at the
    // end.
    return at == text.size();
}

} // namespace Detail

Expected<KorvanVersion, std::wstring> parseGenerationVersion(const std::string& text)
{
    std::vector<std::string> n;
    if (!Detail::matchNumbers(text, "...", n))
        return unexpected(std::wstring(L"Expected version format is: generation.major.minor.state"));
    // n holds exactly four runs here; an out-of-range number throws instead of returning the
    // format error.
    return KorvanVersion(Detail::versionNumber(n[0]), Detail::versionNumber(n[1]), Detail::versionNumber(n[2]), Detail::versionNumber(n[3]));
}

} // namespace Korvan::LibUtils

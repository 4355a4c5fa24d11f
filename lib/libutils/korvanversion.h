#pragma once

#include "libutils/expected.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::LibUtils {

// A software version of four numbers, written "generation.major.minor.state" (2.1.0.14).
struct KorvanVersion
{
    KorvanVersion() = default;
    KorvanVersion(std::uint32_t generationNumber, std::uint32_t majorNumber, std::uint32_t minorNumber, std::uint32_t stateNumber);

    void setFirstThree(std::uint32_t generationNumber, std::uint32_t majorNumber, std::uint32_t minorNumber);
    std::wstring toWString() const;

    bool operator==(const KorvanVersion&) const = default;

    std::uint32_t generation = 0;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t state = 0;
};

// "generation.major.minor", the first three numbers.
std::wstring versionHeadText(const KorvanVersion& version);
std::wostream& writeVersionHead(std::wostream& stream, const KorvanVersion& version);
// The head, ".", then the fourth number through the stream's own number formatting.
std::wostream& operator<<(std::wostream& stream, const KorvanVersion& version);

// Reads exactly four unsigned decimal numbers joined by dots. A text of another shape gives
// "Expected version format is: generation.major.minor.state"; a number above 4294967295 throws
// std::out_of_range, so that a load reading it ends.
Expected<KorvanVersion, std::wstring> parseGenerationVersion(const std::string& text);

namespace Detail {
// A run of decimal digits as an unsigned 32-bit number; throws std::out_of_range beyond that range.
std::uint32_t versionNumber(const std::string& digits);
// True when the whole text is runs of ASCII digits joined by the given separators, in order (one
// more run than separators); the runs go to numbers.
bool matchNumbers(const std::string& text, std::string_view separators, std::vector<std::string>& numbers);
} // namespace Detail

} // namespace Korvan::LibUtils

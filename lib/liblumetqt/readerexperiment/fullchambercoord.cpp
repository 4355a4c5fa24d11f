/*
 * Converts a chamber coordinate to the label the reader prints and parses such a label back, in
 * the layout set by the experiment's chip type. Lumbra chips give each chip one label number and
 * letter their four chambers A to D. Other chips split each chip into two numbers of
 * `chambersPerChip() / 2` letters: the first half of the chambers takes the even number, the
 * second half the next one. `toString` and `parseChamberLabel` are inverses for every coordinate
 * the experiment has.
 */
#include "liblumetqt/readerexperiment/fullchambercoord.h"

#include "liblumetqt/readerexperiment/experiment.h"

#include <cwctype>
#include <limits>

namespace Korvan::LibLumetQt::ReaderExperiment {

namespace {

// Lumbra chips carry one label number with four letters; the 16-chamber chips two numbers with
// eight letters each.
bool isLumbra(const Experiment& experiment)
{
    return experiment.chipType() == 0;
}

std::uint64_t lettersPerNumber(const Experiment& experiment)
{
    return isLumbra(experiment) ? 4 : experiment.chambersPerChip() / 2;
}

// The decimal number after the label's letter, as the reader writes it: leading blanks and a plus
// sign allowed, anything after the digits ignored, nothing beyond 32 bits.
std::optional<std::uint32_t> labelNumber(std::wstring_view text)
{
    std::size_t position = 0;
    while (position < text.size() && std::iswspace(static_cast<wint_t>(text[position])))
        ++position;
    if (position < text.size() && text[position] == L'+')
        ++position;
    std::uint64_t value = 0;
    const std::size_t firstDigit = position;
    for (; position < text.size() && text[position] >= L'0' && text[position] <= L'9'; ++position) {
        value = value * 10 + static_cast<std::uint64_t>(text[position] - L'0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    if (position == firstDigit)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::wstring FullChamberCoord::toString(const Experiment& experiment) const
{
    const std::uint64_t letters = lettersPerNumber(experiment);
    const std::uint64_t perChip = experiment.chambersPerChip();
    // With 16 chambers per chip, holder 0, chip 1, chamber 9 gives (16 + 9) / 8 + 1 = 4 and letter
    // 9 % 8 = 1, so "B4". On a lumbra chip, holder 1, chip 2, chamber 3 gives 3 + 2 + 1 = 6 and
    // letter D, so "D6".
    const std::uint64_t number = isLumbra(experiment)
                                     ? chipsPerHolder * holder + chip + 1
                                     : (chipsPerHolder * perChip * holder + perChip * chip + chamber) / letters + 1;
    const auto letter = static_cast<wchar_t>(L'A' + static_cast<wchar_t>(chamber % letters));
    return std::wstring(1, letter) + std::to_wstring(number);
}

std::uint64_t FullChamberCoord::absoluteNumber(const Experiment& experiment) const
{
    const std::uint64_t perChip = experiment.chambersPerChip();
    // Holder 0, chip 1, chamber 9 on 16-chamber chips gives 16 + 9 + 1 = 26.
    return chipsPerHolder * perChip * holder + perChip * chip + chamber + 1;
}

std::optional<FullChamberCoord> parseChamberLabel(const std::wstring& label, const Experiment& experiment)
{
    if (label.size() < 2)
        return std::nullopt;
    const std::uint64_t letters = lettersPerNumber(experiment);
    const wchar_t letter = label.front();
    // Lowercase letters fall outside the range too, because they sort after the uppercase ones.
    if (letter < L'A' || static_cast<std::uint64_t>(letter - L'A') >= letters)
        return std::nullopt;
    const auto number = labelNumber(std::wstring_view(label).substr(1));
    // Number 0 would wrap round to a holder far beyond any experiment.
    if (!number || *number == 0)
        return std::nullopt;

    const std::uint64_t n = *number - 1;
    const auto row = static_cast<std::uint64_t>(letter - L'A');
    if (isLumbra(experiment))
        return FullChamberCoord{n / chipsPerHolder, n % chipsPerHolder, row};
    const std::uint64_t numbersPerHolder = 2 * chipsPerHolder;
    // Each holder spans six numbers, two per chip, and an odd zero-based number is a chip's second
    // half. Parsing "B4" gives n = 3, so holder 0, chip 1, chamber 1 + 8 = 9.
    return FullChamberCoord{n / numbersPerHolder, (n % numbersPerHolder) / 2, row + (n % 2 == 1 ? letters : 0)};
}

} // namespace Korvan::LibLumetQt::ReaderExperiment

/*
 * Maps the channel numbering of old experiment files to the current one. A list counts as legacy
 * only when it holds exactly 0, 1 and 2. Each old index moves through a fixed table.
 */
#include "liblumetqt/io/experimentfile/legacychannels.h"

#include <gsl/assert>

#include <algorithm>
#include <array>

namespace Korvan::LibLumetQt::IO {

bool isLegacyChannelSet(const std::vector<std::size_t>& channels)
{
    if (channels.size() != 3)
        return false;
    // Checking that each of 0, 1 and 2 is present, with the size already 3, rules out repeats such
    // as {0, 0, 1}.
    return std::ranges::all_of(std::array<std::size_t, 3>{0, 1, 2},
                               [&](std::size_t id) { return std::ranges::find(channels, id) != channels.end(); });
}

std::size_t legacyChannelId(std::size_t oldIndex)
{
    constexpr std::array<std::size_t, 3> table{0, 2, 4};
    // An index of 3 or more breaks the contract instead of reading past the table.
    Expects(oldIndex < table.size());
    return table[oldIndex];
}

} // namespace Korvan::LibLumetQt::IO

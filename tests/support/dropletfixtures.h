#pragma once

#include "liblumetqt/model/droplet.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::TestSupport {

// A droplet at (0, 0) with the given channel -> fluorescence values.
LibLumet::Droplet dropletWith(std::initializer_list<std::pair<const std::size_t, std::size_t>> fluorescence);

// Channel ids 0 to count - 1.
std::vector<std::size_t> firstChannels(std::size_t count);

// Deterministic droplets carrying every given channel with values uniform in [0, maxValue].
std::vector<LibLumet::Droplet> randomDroplets(std::size_t count, const std::vector<std::size_t>& channels,
                                              std::uint32_t seed, std::size_t maxValue = 65535);

// The text of the std::out_of_range the work raises (a missing channel's error), or "(no error)".
template <typename Work>
std::string outOfRangeText(const Work& work)
{
    try {
        work();
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace Korvan::TestSupport

#pragma once

#include "liblumetqt/model/index.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Korvan::LibLumetQt {

// What the compensation pages hand over: control chambers, thresholds and the channels left out.
struct CompensationComputationParameters
{
    // Chambers whose droplets carry no dye; may be empty.
    std::vector<LibLumet::Index> ntcChambers;
    // Per channel, the chambers whose droplets carry only that channel's dye.
    std::map<std::uint64_t, std::vector<LibLumet::Index>> ptcChambers;
    // Per channel, every channel of the experiment: positive at or above the threshold.
    std::map<std::uint64_t, std::uint64_t> thresholds;
    // Channels neither corrected nor correcting the others.
    std::vector<std::uint64_t> uncompensatedChannels;
    // The experiment's channels in ascending order; position i of the result is channels[i].
    std::vector<std::uint64_t> channels;
};

} // namespace Korvan::LibLumetQt

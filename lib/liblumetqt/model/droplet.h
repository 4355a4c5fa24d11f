#pragma once

#include <cstddef>
#include <cstdint>
#include "liblumetqt/model/fluorescencemap.h"

namespace Korvan::LibLumet {

// A droplet as the reader detected it: a pixel position and one fluorescence value per imaged
// channel, keyed by channel id.
struct Droplet
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    FluorescenceMap fluo;

    // Throws std::out_of_range naming the channel when the droplet does not carry it; a missing
    // value must never read as zero, which would silently classify the droplet as negative.
    std::size_t fluorescence(std::size_t channel) const;

    friend bool operator==(const Droplet&, const Droplet&) = default;
};

// The error of a droplet that lacks a channel, shared by every lookup that walks the map itself.
[[noreturn]] void throwMissingFluorescence(std::size_t channel);

} // namespace Korvan::LibLumet

/*
 * Makes droplets for tests: one with given values, a list of channel ids, and random droplets
 * drawn from a seeded mt19937, so one seed always yields the same droplets.
 */
#include "support/dropletfixtures.h"

#include <numeric>
#include <random>

namespace Korvan::TestSupport {

LibLumet::Droplet dropletWith(std::initializer_list<std::pair<const std::size_t, std::size_t>> fluorescence)
{
    LibLumet::Droplet droplet;
    droplet.fluo = fluorescence;
    return droplet;
}

std::vector<std::size_t> firstChannels(std::size_t count)
{
    std::vector<std::size_t> channels(count);
    std::iota(channels.begin(), channels.end(), std::size_t{0});
    return channels;
}

std::vector<LibLumet::Droplet> randomDroplets(std::size_t count, const std::vector<std::size_t>& channels,
                                              std::uint32_t seed, std::size_t maxValue)
{
    // A fixed engine and a hand-rolled scaling keep the sequence identical across standard libraries.
    std::mt19937 engine(seed);
    std::vector<LibLumet::Droplet> droplets(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& droplet = droplets[i];
        // The draws come in a fixed order for each droplet: x, then y, then one value per channel
        // in the given order. Changing the channel list therefore shifts every later draw. x and y
        // lie in [0, 4095].
        droplet.x = static_cast<std::int32_t>(engine() % 4096);
        droplet.y = static_cast<std::int32_t>(engine() % 4096);
        for (const std::size_t channel : channels)
            droplet.fluo[channel] = static_cast<std::size_t>(engine()) % (maxValue + 1);
    }
    return droplets;
}

} // namespace Korvan::TestSupport

/*
 * Converts between a threshold zone index and the channel states of a droplet or pattern, with bit
 * i standing for the i-th channel in ascending id order.
 */
#include "liblumetqt/zoning/channelstate.h"

#include "liblumetqt/zoning/poweroftwo.h"

namespace Korvan::LibLumetQt::Zoning {

std::size_t zoneIndexFromChannelStates(const std::map<std::size_t, ChannelState>& states)
{
    std::size_t zone = 0;
    std::size_t position = 0;
    for (const auto& [channel, state] : states) {
        // Undefined counts as negative here: {2: Positive, 5: Negative, 7: Positive} gives 1 + 4 =
        // 5.
        if (state == ChannelState::Positive)
            zone += exactPowerOfTwo(position);
        ++position;
    }
    return zone;
}

std::map<std::size_t, ChannelState> channelStatesFromZoneIndex(std::size_t zone, const std::vector<std::size_t>& channels)
{
    std::map<std::size_t, ChannelState> states;
    for (std::size_t position = 0; position < channels.size(); ++position) {
        // Zone 5 with channels {2, 5, 7} makes 2 and 7 positive and 5 negative.
        const bool positive = (zone & exactPowerOfTwo(position)) != 0;
        states[channels[position]] = positive ? ChannelState::Positive : ChannelState::Negative;
    }
    return states;
}

std::vector<std::size_t> zonesMatchingChannelStates(const std::map<std::size_t, ChannelState>& states)
{
    std::size_t base = 0;
    std::vector<std::size_t> freePositions;
    std::size_t position = 0;
    for (const auto& [channel, state] : states) {
        if (state == ChannelState::Positive)
            base += exactPowerOfTwo(position);
        else if (state == ChannelState::Undefined)
            freePositions.push_back(position);
        ++position;
    }

    // Each undefined channel doubles the number of matches; an empty map gives zone 0 alone.
    const std::size_t combinations = exactPowerOfTwo(freePositions.size());
    std::vector<std::size_t> zones;
    zones.reserve(combinations);
    // Bit k of j sets free position k, so the zones rise with j. Positive, Undefined, Undefined
    // gives base 1 and zones 1, 3, 5, 7.
    for (std::size_t j = 0; j < combinations; ++j) {
        std::size_t zone = base;
        for (std::size_t k = 0; k < freePositions.size(); ++k) {
            if ((j & exactPowerOfTwo(k)) != 0)
                zone += exactPowerOfTwo(freePositions[k]);
        }
        zones.push_back(zone);
    }
    return zones;
}

} // namespace Korvan::LibLumetQt::Zoning

#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// The state of one channel of a droplet or a threshold zone. Undefined means "either" and occurs
// only in patterns that match several zones.
enum class ChannelState : int {
    Negative = 0,
    Undefined = 1,
    Positive = 2,
};

// Bit i of a threshold zone index is the i-th channel in ascending id order, set when positive.
std::size_t zoneIndexFromChannelStates(const std::map<std::size_t, ChannelState>& states);

// The states of the given channels (ascending ids) in a zone; bits beyond the list are ignored.
std::map<std::size_t, ChannelState> channelStatesFromZoneIndex(std::size_t zone, const std::vector<std::size_t>& channels);

// Every threshold zone, ascending, that a pattern matches: positive positions fixed, undefined ones free.
std::vector<std::size_t> zonesMatchingChannelStates(const std::map<std::size_t, ChannelState>& states);

} // namespace Korvan::LibLumetQt::Zoning

#pragma once

#include <cstddef>
#include "liblumetqt/model/fluorescencemap.h"

#include <map>
#include <vector>

// Experiment files older than format version 20 numbered the three standard channels 0, 1, 2;
// newer files number them 0, 2, 4. Each map read from an old file is judged on its own ids.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithCurrentChannelIds = 20;

// True exactly when the list has three entries that are 0, 1 and 2 in some order.
bool isLegacyChannelSet(const std::vector<std::size_t>& channels);
// 0 -> 0, 1 -> 2, 2 -> 4. Contract: the old index is 0, 1 or 2.
std::size_t legacyChannelId(std::size_t oldIndex);

template <typename Value>
std::vector<std::size_t> keysOf(const std::map<std::size_t, Value>& map)
{
    std::vector<std::size_t> keys;
    keys.reserve(map.size());
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

// Contract: the map's ids form a legacy set.
template <typename Value>
std::map<std::size_t, Value> renumberLegacyChannels(std::map<std::size_t, Value> map)
{
    std::map<std::size_t, Value> renumbered;
    for (auto& [channel, value] : map)
        renumbered.emplace(legacyChannelId(channel), std::move(value));
    return renumbered;
}

// The renumbering a reader applies to a map of a file of the given format version.
template <typename Value>
std::map<std::size_t, Value> upgradeLegacyChannelMap(std::map<std::size_t, Value> map, unsigned long long formatVersion)
{
    if (formatVersion >= firstFormatVersionWithCurrentChannelIds || !isLegacyChannelSet(keysOf(map)))
        return map;
    return renumberLegacyChannels(std::move(map));
}

// A droplet's fluorescence: the same rule, without leaving the compact map.
inline LibLumet::FluorescenceMap upgradeLegacyChannelMap(LibLumet::FluorescenceMap map, unsigned long long formatVersion)
{
    if (formatVersion >= firstFormatVersionWithCurrentChannelIds || map.size() != 3 || !map.contains(0)
        || !map.contains(1) || !map.contains(2))
        return map;
    LibLumet::FluorescenceMap renumbered;
    for (const auto& [channel, value] : map)
        renumbered.emplace(legacyChannelId(channel), value);
    return renumbered;
}

} // namespace Korvan::LibLumetQt::IO

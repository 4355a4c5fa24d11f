#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt::Data {

// A fluorescence channel of the experiment, as the reader's experiment form describes it.
struct ExperimentChannel
{
    std::wstring fluorophore;
    std::wstring targetId;
    // A text QColor accepts: "#"-prefixed hexadecimal or a colour name.
    std::wstring color;
    // Display name, such as "Blue" or "Channel_3".
    std::wstring name;

    friend bool operator==(const ExperimentChannel&, const ExperimentChannel&) = default;
};

// By channel id, ascending.
using ExperimentChannels = std::map<std::uint64_t, ExperimentChannel>;

// The keys of any map keyed by channel id, ascending.
template <typename ChannelMap>
std::vector<std::uint64_t> channelIdsOf(const ChannelMap& map)
{
    std::vector<std::uint64_t> ids;
    ids.reserve(map.size());
    for (const auto& entry : map)
        ids.push_back(static_cast<std::uint64_t>(entry.first));
    return ids;
}

// Same ids and, per channel, the same fluorophore, target and colour. Display names may differ:
// two readings of the same assay stay comparable when one of them was renamed.
bool channelMapsEqual(const ExperimentChannels& a, const ExperimentChannels& b);

} // namespace Korvan::LibLumetQt::Data

/*
 * Small lookups shared by the categorisers. They test membership in zone lists and find a
 * channel's position in the data set's channel list. They also tell whether a channel is positive
 * in a threshold zone by decoding the zone index into per-channel states through the zoning
 * library.
 */
#include "liblumetqt/display/dropletcategoryrules.h"

#include "liblumetqt/zoning/channelstate.h"

#include <gsl/narrow>

#include <algorithm>
#include <cmath>

namespace Korvan::LibLumetQt::DropletCategoryRules {

bool contains(const std::vector<std::uint64_t>& values, std::uint64_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool containsAny(const std::vector<std::uint64_t>& values, const std::vector<std::uint64_t>& wanted)
{
    // False whenever values is empty, whatever wanted holds.
    return std::any_of(values.begin(), values.end(), [&](std::uint64_t value) { return contains(wanted, value); });
}

std::optional<std::uint64_t> thresholdZone(const std::vector<std::uint64_t>& dropletZones)
{
    if (dropletZones.empty())
        return std::nullopt;
    return dropletZones.front();
}

std::optional<std::size_t> channelPosition(const std::vector<std::uint64_t>& channels, std::uint64_t channel)
{
    const auto found = std::find(channels.begin(), channels.end(), channel);
    if (found == channels.end())
        return std::nullopt;
    // The index of the first match.
    return static_cast<std::size_t>(found - channels.begin());
}

bool isPositiveIn(std::uint64_t zone, const std::vector<std::uint64_t>& channels, std::uint64_t channel)
{
    // Copied into size_t ids because the zone decoder takes that type.
    const std::vector<std::size_t> ids(channels.begin(), channels.end());
    const auto states = Zoning::channelStatesFromZoneIndex(zone, ids);
    const auto found = states.find(channel);
    // A channel absent from the decoded states counts as not positive.
    return found != states.end() && found->second == Zoning::ChannelState::Positive;
}

std::size_t powerOfTwo(std::size_t position)
{
    // Rounding absorbs any inexactness of pow, so the narrowing check sees a whole number.
    return gsl::narrow<std::size_t>(std::round(std::pow(2.0, static_cast<double>(position))));
}

} // namespace Korvan::LibLumetQt::DropletCategoryRules

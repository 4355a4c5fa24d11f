#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Shared by the one- and two-channel categorisers only.
namespace Korvan::LibLumetQt::DropletCategoryRules {

bool contains(const std::vector<std::uint64_t>& values, std::uint64_t value);
bool containsAny(const std::vector<std::uint64_t>& values, const std::vector<std::uint64_t>& wanted);
// The droplet's threshold zone: the first of its list. None when the list is empty, which happens
// while the temporary zoning is thresholds and the buffered droplets were zoned by polygons.
std::optional<std::uint64_t> thresholdZone(const std::vector<std::uint64_t>& dropletZones);
// The channel's place in the ascending channel list; none when it is not one of them.
std::optional<std::size_t> channelPosition(const std::vector<std::uint64_t>& channels, std::uint64_t channel);
bool isPositiveIn(std::uint64_t zone, const std::vector<std::uint64_t>& channels, std::uint64_t channel);
// 2^position, computed in floating point and narrowed (throws when it does not fit).
std::size_t powerOfTwo(std::size_t position);

} // namespace Korvan::LibLumetQt::DropletCategoryRules

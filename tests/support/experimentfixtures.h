#pragma once

#include "liblumetqt/chamber.h"
#include "liblumetqt/droplet.h"
#include "liblumetqt/experiment.h"
#include "liblumetqt/experimentchannel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// Channels named "Channel_<id + 1>", fluorophore "F<id>", target "T<id>", colour "#00ff00".
LibLumetQt::Data::ExperimentChannels experimentChannels(const std::vector<std::uint64_t>& ids);

// An experiment "E" over these channels, built from its parts, without chamber or protocol.
LibLumetQt::Data::Experiment experimentOver(const std::vector<std::uint64_t>& channels,
                                            LibLumetQt::Data::Protocols protocols = {});

// A chamber "<chipId>-<chamberId>" of sample "S" with channel data for the channels and the droplets.
LibLumetQt::Data::Chamber chamberWithDroplets(std::wstring chipId, std::wstring chamberId,
                                              const std::vector<std::uint64_t>& channels,
                                              std::vector<LibLumet::Droplet> droplets);

// Deterministic droplets whose value in each channel lies, independently per channel, in a low
// group [lowMin, lowMax] or, for about one droplet in positiveEvery, a high group [highMin, highMax].
struct DropletGroups
{
    std::size_t lowMin = 100;
    std::size_t lowMax = 200;
    std::size_t highMin = 5000;
    std::size_t highMax = 5200;
    std::size_t positiveEvery = 4;
};
std::vector<LibLumet::Droplet> twoGroupDroplets(std::size_t count, const std::vector<std::size_t>& channels,
                                                std::uint32_t seed, const DropletGroups& groups = {});

} // namespace Korvan::TestSupport

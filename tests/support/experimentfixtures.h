#pragma once

#include "liblumetqt/model/chamber.h"
#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/experimentchannel.h"

#include "libutils/polygon.h"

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

// An experiment that uses every part of the experiment file: channels 0, 2 and 4 with exposure
// times, electronic records with a signature, `chamberCount` chambers of two-group droplets with
// an image per channel, thresholds, a polygon zoning applied with one zone, two populations, a
// pooling of the first two chambers, a protocol used by the first chamber, a CNV set-up and plot
// sets that differ from the defaults.
LibLumetQt::Data::Experiment fullExperiment(std::size_t chamberCount, std::size_t dropletsPerChamber);

// One exclusion list per chamber, the first with a triangle.
std::vector<LibUtils::PolygonContainer_t> exclusionAreasFor(std::size_t chamberCount);

} // namespace Korvan::TestSupport

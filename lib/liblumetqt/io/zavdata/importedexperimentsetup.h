#pragma once

#include "liblumetqt/model/experimentchannel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumet {
class Compensation;
}

// What both importers do to a freshly built experiment once its chambers and poolings are in
// place.
namespace Korvan::LibLumetQt::Data {

class Experiment;

// Every zone number of 0 .. 2^channelCount - 1 that has bit `place` set, ascending: the zones
// positive in the channel at that place of the ascending channel list.
std::vector<std::size_t> populationIndexesPositiveInChannel(std::size_t channelCount, std::size_t place);

// A first classification for an experiment that came without analysis settings: automatic
// thresholds per channel (locked, the same in every chamber, applied) and one population per
// channel named and coloured after it, added after the existing ones. Contract: as many channel
// ids as the map has channels.
void setUpDefaultAnalysis(Experiment& experiment, const LibLumet::Compensation& compensation,
                          const std::vector<std::uint64_t>& channels, const ExperimentChannels& channelMap);

// Chambers of a pooling stand together: a pooled chamber gets (its pooling, its place in it), the
// others (pooling count + j, 0) in chamber order.
void assignDisplayPositions(Experiment& experiment);

} // namespace Korvan::LibLumetQt::Data

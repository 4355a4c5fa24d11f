#pragma once

#include "liblumetqt/model/index.h"

#include <cstdint>

namespace Korvan::LibLumet {
class DropletColumns;
class ZonedDropletColumns;
} // namespace Korvan::LibLumet

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots {

// The buffered droplets of a chamber as the pipeline holds them, field by field: the droplets
// Data::droplets(dataSet, chamber) walks, in the same order, without a droplet built for every
// read. The plots read millions of droplets a redraw, one or two channels of each. The caller
// holds the data set's read lock. Contract: the chamber is in the pipeline.
const LibLumet::ZonedDropletColumns& chamberColumns(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                    LibLumet::Index chamber);

// The values of a channel, one per droplet. Throws std::out_of_range, as a droplet's own lookup
// does, when a droplet lacks the channel; null for a store without droplets.
const std::uint64_t* channelValues(const LibLumet::DropletColumns& fields, std::uint64_t channel);

} // namespace Korvan::Gui::Visualization::Dotplots

#pragma once

#include "liblumetqt/dataset/experimentdataset.h"

#include <cstddef>
#include <memory>

namespace Korvan::TestSupport {

// A loaded data set of `chambers` chambers of `droplets` random droplets each over channels 0 to
// channelCount - 1, thresholds applied and `populations` populations (single positives first, then
// pairs of channels), in the research edition, for benchmarks. Makes the Qt application if needed.
std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> randomDataSet(std::size_t chambers, std::size_t droplets,
                                                                    std::size_t channelCount,
                                                                    std::size_t populations);

} // namespace Korvan::TestSupport

#pragma once

#include "liblumetqt/experimentdataset.h"

#include <cstddef>
#include <memory>

namespace KorvanBench {

// A loaded data set of `chambers` chambers of `droplets` random droplets each over channels 0 to
// channelCount - 1, thresholds applied and `populations` populations (single positives first, then
// pairs of channels), with 10 % of the chambers without poolings. Needs a Qt application.
std::unique_ptr<Korvan::LibLumetQt::Data::ExperimentDataSet> loadedDataSet(std::size_t chambers, std::size_t droplets,
                                                                            std::size_t channelCount,
                                                                            std::size_t populations);

// A QGuiApplication on the offscreen platform, made once.
void ensureApplication();

} // namespace KorvanBench

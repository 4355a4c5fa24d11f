#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Korvan::LibLumet {
class Compensation;
}

namespace Korvan::LibLumetQt {

namespace Data {
class Experiment;
}

// The threshold that separates a list of fluorescence values into a low and a high group:
// two-cluster k-means (KMeansClusters: the exact one-dimensional clustering, which the 5
// iterations and attempts of epsilon 5 of iterative k-means approach), then the midpoint between
// the top of the low group and the bottom of the high group, rounded half away from zero. Fewer than two
// values give 0. Throws gsl::narrowing_error when the midpoint rounds to a negative value, and
// what KMeansClusters throws.
std::uint64_t computeCompensationThreshold(const std::vector<double>& values);

// Every raw droplet of every chamber (exclusion areas are not applied), compensated, as one list
// per channel in chamber and droplet order. Every given channel has a list, empty when no droplet
// carries it; a channel the droplets carry beyond the given ones gets a list too. The compensation
// must fit the droplets' channels (contract).
std::map<std::uint64_t, std::vector<double>> compensatedChannelValues(const Data::Experiment& experiment,
                                                                      const LibLumet::Compensation& compensation,
                                                                      const std::vector<std::uint64_t>& channels);

// The same into `lists`, whatever they held: lists kept from an earlier call lend their storage,
// so that gathering the same run again maps no new memory.
void compensatedChannelValues(const Data::Experiment& experiment, const LibLumet::Compensation& compensation,
                              const std::vector<std::uint64_t>& channels, std::map<std::uint64_t, std::vector<double>>& lists);

// computeCompensationThreshold of each channel's compensatedChannelValues; 0 for a channel with
// fewer than two droplets. All values of a channel are clustered at once; the channels are
// clustered in parallel, and the error of the lowest failing channel is the one thrown. The lists
// of values are kept until the next call (the memory of one list of doubles per channel and
// droplet).
std::map<std::uint64_t, std::uint64_t> automaticChannelThresholds(const Data::Experiment& experiment,
                                                                  const LibLumet::Compensation& compensation,
                                                                  const std::vector<std::uint64_t>& channels);


} // namespace Korvan::LibLumetQt

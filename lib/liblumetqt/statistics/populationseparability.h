#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/populationindex.h"

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt::Data {

class ExperimentDataSet;

// How well a population's positive droplets stand apart from its negative ones in one chamber,
// over the channels that define the population. Positives are the buffered droplets in one of its
// zones; negatives the others, or only those in its specific negative zones when it has them.
struct PopulationSeparability
{
    // Mean distance of the negatives to the positives' centre over the sum of the two spreads;
    // NaN with fewer than two droplets on either side or no channel.
    double separability = 0;
    // Per channel, ascending id: the centre of each side (empty for a side without droplets).
    std::vector<double> positiveMeans;
    std::vector<double> negativeMeans;
    // Mean distance to the side's centre, corrected for the sample size (sqrt(n / (n - 1))); NaN
    // with fewer than two droplets.
    double positiveStandardDeviation = 0;
    double negativeStandardDeviation = 0;
};

// Walks the chamber's buffer twice (centres, then distances). Contract: valid chamber and
// population positions.
PopulationSeparability populationSeparability(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                              Population::Index population);

// Every population's separability in the chamber, in population order, from the same two walks
// over its buffer for all of them; each result is exactly what populationSeparability gives.
// Contract: a valid chamber position.
std::vector<PopulationSeparability> populationSeparabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber);

// Every population's channels under the applied zoning, ascending, in population order: the same
// in every chamber, so that a pass over many chambers finds them once.
std::vector<std::vector<std::size_t>> populationChannelLists(const ExperimentDataSet& dataSet);
// As above, with the populations' channels from populationChannelLists of the same state.
std::vector<PopulationSeparability> populationSeparabilities(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                                             const std::vector<std::vector<std::size_t>>& channels);

} // namespace Korvan::LibLumetQt::Data

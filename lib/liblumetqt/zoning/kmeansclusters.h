#pragma once

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt {

// One-dimensional k-means over a list of fluorescence values, clusters numbered from the lowest
// values (position 0) to the highest (position K - 1). In one dimension the clusters are intervals
// of the sorted values, so the clustering is computed exactly: the values are sorted once and the
// split with the least sum of squared distances to the cluster means is found (what k-means
// converges to from its best start), the same on every run whatever the order of the values.
//
// The object refers to the caller's list, which must outlive it.
class KMeansClusters
{
public:
    // Contract: clusterCount >= 2. Throws gsl::narrowing_error for more than 2^31 - 1 values,
    // clusters or iterations; Korvan::LibUtils::RuntimeError for a value that is not a finite
    // number of single precision (clustering such a value would give arbitrary clusters); and
    // OpenCV's exception for fewer values than clusters. The values are clustered as single
    // precision floats. The iteration count and epsilon of iterative k-means are accepted and
    // checked but not needed: the result is the converged optimum.
    KMeansClusters(const std::vector<double>& values, std::size_t clusterCount, std::size_t iterations, double epsilon);

    std::size_t clusterCount() const { return m_clusterCount; }
    // The cluster position of every value, in list order; worked out at the first call.
    const std::vector<std::size_t>& clusterPositions() const;

    // K - 1 ascending thresholds: the midpoint between the largest value of each cluster and the
    // smallest value of the next. When the values held fewer distinct clusters than asked for
    // (all values equal, say), the thresholds above the last cluster lie at the largest value.
    std::vector<double> thresholds() const;

private:
    const std::vector<double>& m_values;
    std::size_t m_clusterCount;
    std::size_t positionOf(double value) const;

    // The smallest value, as clustered, of every cluster after the first.
    std::vector<float> m_clusterBottoms;
    mutable std::vector<std::size_t> m_positions;
    std::size_t m_foundClusters = 0;
};

} // namespace Korvan::LibLumetQt

#pragma once

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt {

// One-dimensional k-means over a list of fluorescence values, clusters numbered from the lowest
// values (position 0) to the highest (position K - 1). The seeding is random (k-means++ on the
// calling thread's OpenCV generator), so poorly separated values may cluster differently from
// run to run.
//
// The object refers to the caller's list, which must outlive it.
class KMeansClusters
{
public:
    // Contract: clusterCount >= 2. Throws gsl::narrowing_error for more than 2^31 - 1 values,
    // clusters or iterations; Korvan::LibUtils::RuntimeError for a value that is not a finite
    // number of single precision (clustering such a value would give arbitrary clusters); and the
    // clustering library's exception for fewer values than clusters. The iteration count serves
    // both as the iteration limit of one attempt and as the number of attempts.
    KMeansClusters(const std::vector<double>& values, std::size_t clusterCount, std::size_t iterations, double epsilon);

    std::size_t clusterCount() const { return m_clusterCount; }
    // The cluster position of every value, in list order.
    const std::vector<std::size_t>& clusterPositions() const { return m_positions; }

    // K - 1 ascending thresholds: the midpoint between the largest value of each cluster and the
    // smallest value of the next. When the values held fewer distinct clusters than asked for
    // (all values equal, say), the thresholds above the last cluster lie at the largest value.
    std::vector<double> thresholds() const;

private:
    const std::vector<double>& m_values;
    std::size_t m_clusterCount;
    std::vector<std::size_t> m_positions;
    std::size_t m_foundClusters = 0;
};

} // namespace Korvan::LibLumetQt

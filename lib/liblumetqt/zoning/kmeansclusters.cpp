#include "liblumetqt/zoning/kmeansclusters.h"

#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Korvan::LibLumetQt {

namespace {

// An unsigned key that orders like the float it comes from (negative floats have their bits
// flipped, positive ones their sign bit set).
std::uint32_t sortKey(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & 0x8000'0000u) != 0 ? ~bits : (bits | 0x8000'0000u);
}

float keyValue(std::uint32_t key)
{
    return std::bit_cast<float>((key & 0x8000'0000u) != 0 ? (key & 0x7fff'ffffu) : ~key);
}

// Least-significant-digit radix sort in three passes of 11 bits; keys ends up sorted.
void radixSort(std::vector<std::uint32_t>& keys)
{
    constexpr int digitBits = 11;
    constexpr std::size_t buckets = std::size_t{1} << digitBits;
    std::vector<std::uint32_t> scratch(keys.size());
    std::array<std::array<std::size_t, buckets>, 3> counts{};
    for (const std::uint32_t key : keys) {
        for (int pass = 0; pass < 3; ++pass)
            ++counts[static_cast<std::size_t>(pass)][(key >> (pass * digitBits)) & (buckets - 1)];
    }
    for (int pass = 0; pass < 3; ++pass) {
        auto& count = counts[static_cast<std::size_t>(pass)];
        // A digit every key shares moves nothing.
        if (std::ranges::find(count, keys.size()) != count.end())
            continue;
        std::size_t offset = 0;
        for (std::size_t& c : count)
            offset += std::exchange(c, offset);
        for (const std::uint32_t key : keys)
            scratch[count[(key >> (pass * digitBits)) & (buckets - 1)]++] = key;
        keys.swap(scratch);
    }
}

// For more than two clusters (two are split in one pass, below): the distinct values of a sorted
// list with their multiplicities, and prefix sums of the counts, of the values and of their
// squares, the values taken relative to their mean so that the sums of squares lose no precision
// to a large common offset.
struct DistinctValues
{
    std::vector<float> values;
    std::vector<std::size_t> countBelow{0};
    std::vector<long double> sumBelow{0};
    std::vector<long double> squaresBelow{0};

    // Sum of squared distances to their mean of the distinct values first..last (inclusive).
    long double cost(std::size_t first, std::size_t last) const
    {
        const auto count = static_cast<long double>(countBelow[last + 1] - countBelow[first]);
        const long double sum = sumBelow[last + 1] - sumBelow[first];
        const long double cost = squaresBelow[last + 1] - squaresBelow[first] - sum * sum / count;
        return std::max(cost, 0.0L);
    }
};

DistinctValues distinctValues(const std::vector<std::uint32_t>& sortedKeys)
{
    long double total = 0;
    for (const std::uint32_t key : sortedKeys)
        total += keyValue(key);
    const long double mean = total / static_cast<long double>(sortedKeys.size());

    DistinctValues distinct;
    for (std::size_t i = 0; i < sortedKeys.size();) {
        const float value = keyValue(sortedKeys[i]);
        std::size_t end = i + 1;
        // Compared as floats, so that -0 and +0 are one value.
        while (end < sortedKeys.size() && keyValue(sortedKeys[end]) == value)
            ++end;
        const auto count = static_cast<long double>(end - i);
        const long double offset = static_cast<long double>(value) - mean;
        distinct.values.push_back(value);
        distinct.countBelow.push_back(distinct.countBelow.back() + (end - i));
        distinct.sumBelow.push_back(distinct.sumBelow.back() + count * offset);
        distinct.squaresBelow.push_back(distinct.squaresBelow.back() + count * offset * offset);
        i = end;
    }
    return distinct;
}

// The optimal split of the distinct values into clusterCount intervals (least sum of squared
// distances to the cluster means, as k-means seeks): the index of the first distinct value of
// every cluster after the first. Dynamic programming over the clusters; each layer is solved by
// divide and conquer, valid because the best start of a cluster never decreases with its end.
std::vector<std::size_t> optimalClusterStarts(const DistinctValues& distinct, std::size_t clusterCount)
{
    const std::size_t m = distinct.values.size();
    constexpr long double infinite = std::numeric_limits<long double>::infinity();
    // best[j]: least cost of the values 0..j in the clusters so far.
    std::vector<long double> best(m);
    for (std::size_t j = 0; j < m; ++j)
        best[j] = distinct.cost(0, j);
    std::vector<std::vector<std::size_t>> starts;

    for (std::size_t cluster = 1; cluster < clusterCount; ++cluster) {
        std::vector<long double> next(m, infinite);
        std::vector<std::size_t> start(m, 0);
        const bool last = cluster + 1 == clusterCount;
        // Cost of the values 0..j with values start..j as the newest cluster.
        const auto solve = [&](std::size_t j, std::size_t from, std::size_t to) {
            long double least = infinite;
            std::size_t where = from;
            for (std::size_t s = std::max(from, cluster); s <= std::min(to, j); ++s) {
                const long double cost = best[s - 1] + distinct.cost(s, j);
                if (cost < least) {
                    least = cost;
                    where = s;
                }
            }
            next[j] = least;
            start[j] = where;
        };
        if (last) {
            solve(m - 1, cluster, m - 1);
        } else {
            // (ends first..last) with starts searched in [from, to].
            struct Range
            {
                std::size_t first, last, from, to;
            };
            std::vector<Range> pending{{cluster, m - 1, cluster, m - 1}};
            while (!pending.empty()) {
                const Range range = pending.back();
                pending.pop_back();
                if (range.first > range.last)
                    continue;
                const std::size_t middle = range.first + (range.last - range.first) / 2;
                solve(middle, range.from, range.to);
                if (middle > range.first)
                    pending.push_back({range.first, middle - 1, range.from, start[middle]});
                pending.push_back({middle + 1, range.last, start[middle], range.to});
            }
        }
        best.swap(next);
        starts.push_back(std::move(start));
    }

    std::vector<std::size_t> result(clusterCount - 1);
    std::size_t end = m - 1;
    for (std::size_t cluster = clusterCount - 1; cluster >= 1; --cluster) {
        result[cluster - 1] = starts[cluster - 1][end];
        end = result[cluster - 1] - 1;
    }
    return result;
}

// The best split into two clusters, in one pass over the sorted keys: the largest value of the
// lower cluster. Maximising n1 m1^2 + n2 m2^2 (values relative to their mean) is minimising the
// sum of squared distances to the two means. Contract: at least two distinct values.
float bestTwoClusterTop(const std::vector<std::uint32_t>& sortedKeys)
{
    long double total = 0;
    for (const std::uint32_t key : sortedKeys)
        total += keyValue(key);
    const auto n = static_cast<long double>(sortedKeys.size());
    const long double mean = total / n;

    long double best = -1;
    float top = keyValue(sortedKeys.front());
    long double lowSum = 0;
    std::size_t i = 0;
    while (i < sortedKeys.size()) {
        const float value = keyValue(sortedKeys[i]);
        std::size_t end = i + 1;
        // Compared as floats, so that -0 and +0 are one value.
        while (end < sortedKeys.size() && keyValue(sortedKeys[end]) == value)
            ++end;
        lowSum += static_cast<long double>(end - i) * (static_cast<long double>(value) - mean);
        i = end;
        if (i == sortedKeys.size())
            break;
        const auto low = static_cast<long double>(i);
        // The upper sum is -lowSum, the values being taken relative to the mean of all.
        const long double score = lowSum * lowSum * (1 / low + 1 / (n - low));
        if (score > best) {
            best = score;
            top = value;
        }
    }
    return top;
}

} // namespace

KMeansClusters::KMeansClusters(const std::vector<double>& values, std::size_t clusterCount, std::size_t iterations,
                               double epsilon)
    : m_values(values)
    , m_clusterCount(clusterCount)
{
    Expects(clusterCount >= 2);
    const int rows = gsl::narrow<int>(values.size());
    const int clusters = gsl::narrow<int>(clusterCount);
    (void)gsl::narrow<int>(iterations);
    (void)epsilon;
    // The same refusal, with the same exception, as the clustering library's.
    CV_Assert(rows >= clusters);

    // The values are clustered as single-precision floats, as they always were; the thresholds
    // take the values themselves.
    std::vector<std::uint32_t> keys(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        // Checked before the conversion: a NaN or a value beyond the float range would make the
        // distances meaningless, and the out-of-range conversion itself is undefined.
        if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            throw LibUtils::RuntimeError(L"Unable to compute thresholds: a fluorescence value is not a finite number");
        keys[i] = sortKey(static_cast<float>(value));
    }
    radixSort(keys);

    // The smallest value of every cluster after the first. Fewer distinct values than clusters
    // make one cluster of each value.
    std::size_t distinctCount = 1;
    for (std::size_t i = 1; i < keys.size() && distinctCount <= clusterCount; ++i)
        distinctCount += keyValue(keys[i]) != keyValue(keys[i - 1]) ? 1 : 0;
    if (distinctCount <= clusterCount) {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keyValue(keys[i]) != keyValue(keys[i - 1]))
                m_clusterBottoms.push_back(keyValue(keys[i]));
        }
    } else if (clusterCount == 2) {
        const float top = bestTwoClusterTop(keys);
        m_clusterBottoms.push_back(keyValue(*std::upper_bound(keys.begin(), keys.end(), sortKey(top),
                                                              [](std::uint32_t a, std::uint32_t b) { return keyValue(a) < keyValue(b); })));
    } else {
        const DistinctValues distinct = distinctValues(keys);
        for (const std::size_t start : optimalClusterStarts(distinct, clusterCount))
            m_clusterBottoms.push_back(distinct.values[start]);
    }
    m_foundClusters = m_clusterBottoms.size() + 1;
}

std::size_t KMeansClusters::positionOf(double value) const
{
    const auto single = static_cast<float>(value);
    return static_cast<std::size_t>(std::upper_bound(m_clusterBottoms.begin(), m_clusterBottoms.end(), single)
                                    - m_clusterBottoms.begin());
}

const std::vector<std::size_t>& KMeansClusters::clusterPositions() const
{
    if (m_positions.size() != m_values.size()) {
        m_positions.resize(m_values.size());
        for (std::size_t i = 0; i < m_values.size(); ++i)
            m_positions[i] = positionOf(m_values[i]);
    }
    return m_positions;
}

std::vector<double> KMeansClusters::thresholds() const
{
    constexpr double lowest = std::numeric_limits<double>::lowest();
    constexpr double highest = std::numeric_limits<double>::max();
    std::vector<double> largest(m_clusterCount, lowest);
    std::vector<double> smallest(m_clusterCount, highest);
    double overallLargest = lowest;
    for (const double value : m_values) {
        const std::size_t position = positionOf(value);
        largest[position] = std::max(largest[position], value);
        smallest[position] = std::min(smallest[position], value);
        overallLargest = std::max(overallLargest, value);
    }

    std::vector<double> result;
    result.reserve(m_clusterCount - 1);
    for (std::size_t position = 1; position < m_clusterCount; ++position) {
        if (position < m_foundClusters)
            result.push_back((largest[position - 1] + smallest[position]) * 0.5);
        else
            result.push_back(overallLargest);
    }
    return result;
}

} // namespace Korvan::LibLumetQt

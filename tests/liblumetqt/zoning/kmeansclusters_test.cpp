#include "liblumetqt/zoning/automaticthresholds.h"
#include "liblumetqt/zoning/kmeansclusters.h"

#include "libutils/runtimeerror.h"

#include <gsl/narrow>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <random>
#include <set>
#include <vector>

using Korvan::LibLumetQt::computeCompensationThreshold;
using Korvan::LibLumetQt::KMeansClusters;

namespace {

// count values spread evenly over [low, high], in a shuffled order so that the first value of the
// list does not decide which group k-means labels first.
std::vector<double> group(double low, double high, std::size_t count)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(count == 1 ? low : low + (high - low) * static_cast<double>(i) / static_cast<double>(count - 1));
    return values;
}

std::vector<double> shuffled(std::vector<double> values, unsigned seed)
{
    std::mt19937 generator(seed);
    std::shuffle(values.begin(), values.end(), generator);
    return values;
}

std::vector<double> joined(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// Whatever label numbers k-means gives the groups (they depend on the seeding), the threshold
// lies between the groups: the seeds below make both label orders occur.
TEST(KMeansClusters, TwoSeparatedGroupsGiveTheMidpointWhateverTheLabels)
{
    const auto values = shuffled(joined({group(100, 200, 50), group(5000, 5200, 40)}), 7);
    for (int seed = 0; seed < 20; ++seed) {
        cv::setRNGSeed(seed);
        const KMeansClusters clusters(values, 2, 5, 5.0);
        ASSERT_EQ(clusters.thresholds(), std::vector<double>{2600.0}) << "seed " << seed;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(clusters.clusterPositions()[i], values[i] < 1000 ? 0u : 1u);
    }
}

TEST(KMeansClusters, ThresholdStaysBetweenGroupsWhenTheLowGroupIsSmall)
{
    const auto values = shuffled(joined({group(100, 120, 3), group(5000, 5200, 500)}), 3);
    for (int seed = 0; seed < 5; ++seed) {
        cv::setRNGSeed(seed);
        const auto thresholds = KMeansClusters(values, 2, 5, 5.0).thresholds();
        ASSERT_EQ(thresholds.size(), 1u);
        EXPECT_EQ(thresholds[0], 2560.0);
    }
}

TEST(KMeansClusters, ThreeGroupsGiveTwoAscendingThresholds)
{
    const auto values = shuffled(joined({group(9000, 9100, 30), group(0, 100, 30), group(4000, 4100, 30)}), 11);
    cv::setRNGSeed(1);
    EXPECT_EQ(KMeansClusters(values, 3, 10, 1.0).thresholds(), (std::vector<double>{2050.0, 6550.0}));
}

TEST(KMeansClusters, EqualValuesGiveThresholdsAtThatValue)
{
    const std::vector<double> values(20, 321.0);
    cv::setRNGSeed(2);
    const KMeansClusters clusters(values, 2, 5, 5.0);
    EXPECT_EQ(clusters.thresholds(), std::vector<double>{321.0});
    EXPECT_EQ(computeCompensationThreshold(values), 321u);
}

TEST(KMeansClusters, RefusesValuesThatAreNotFiniteNumbers)
{
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        const std::vector<double> values{1.0, 2.0, bad, 4000.0};
        EXPECT_THROW(KMeansClusters(values, 2, 5, 5.0), Korvan::LibUtils::RuntimeError);
        EXPECT_THROW(computeCompensationThreshold(values), Korvan::LibUtils::RuntimeError);
    }
}

TEST(KMeansClusters, FewerValuesThanClustersThrow)
{
    const std::vector<double> values{1.0, 2.0};
    EXPECT_THROW(KMeansClusters(values, 3, 5, 5.0), std::exception);
}

TEST(ComputeCompensationThreshold, FewerThanTwoValuesGiveZeroWithoutClustering)
{
    EXPECT_EQ(computeCompensationThreshold({}), 0u);
    EXPECT_EQ(computeCompensationThreshold({1e300}), 0u); // not even looked at
}

TEST(ComputeCompensationThreshold, RoundsTheMidpointHalfAwayFromZero)
{
    cv::setRNGSeed(4);
    EXPECT_EQ(computeCompensationThreshold(joined({group(100, 200, 10), group(5001, 5100, 10)})), 2601u); // 2600.5
    cv::setRNGSeed(4);
    EXPECT_EQ(computeCompensationThreshold({0.0, 3.0}), 2u); // 1.5
}

TEST(ComputeCompensationThreshold, NegativeMidpointThrowsTheNarrowingError)
{
    cv::setRNGSeed(5);
    EXPECT_THROW(computeCompensationThreshold(joined({group(-9000, -8000, 10), group(-3000, -2000, 10)})),
                 gsl::narrowing_error);
}

namespace {

// The least sum of squared distances to the cluster means over every split of the sorted
// distinct values into k intervals, and the thresholds of that split, by trying them all.
std::vector<double> bruteForceThresholds(std::vector<double> values, std::size_t k)
{
    std::sort(values.begin(), values.end());
    std::vector<double> distinct = values;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto cost = [&](double low, double high) {
        double sum = 0, squares = 0, count = 0;
        for (const double v : values) {
            if (v >= low && v <= high) {
                sum += v;
                squares += v * v;
                ++count;
            }
        }
        return squares - sum * sum / count;
    };
    double best = std::numeric_limits<double>::max();
    std::vector<double> thresholds;
    std::vector<std::size_t> starts(k - 1);
    // Every strictly increasing choice of k - 1 cluster starts among the distinct values 1..m-1.
    const std::function<void(std::size_t, std::size_t)> choose = [&](std::size_t slot, std::size_t from) {
        if (slot == k - 1) {
            double total = 0;
            std::size_t first = 0;
            for (std::size_t c = 0; c <= k - 1; ++c) {
                const std::size_t last = c < k - 1 ? starts[c] - 1 : distinct.size() - 1;
                total += cost(distinct[first], distinct[last]);
                first = last + 1;
            }
            if (total < best - 1e-9) {
                best = total;
                thresholds.clear();
                for (const auto start : starts)
                    thresholds.push_back((distinct[start - 1] + distinct[start]) * 0.5);
            }
            return;
        }
        for (std::size_t s = from; s < distinct.size(); ++s) {
            starts[slot] = s;
            choose(slot + 1, s + 1);
        }
    };
    choose(0, 1);
    return thresholds;
}

} // namespace

// Overlapping groups, where the split is decided by the cluster means alone: the clustering is
// the best one, whatever the order of the values and the state of any random generator.
TEST(KMeansClusters, OverlappingGroupsGiveTheBestSplitInAnyOrder)
{
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> value(0, 60);
    for (int round = 0; round < 40; ++round) {
        std::vector<double> values(11);
        for (auto& v : values)
            v = value(generator) * (round % 2 == 0 ? 1.0 : 17.5);
        for (const std::size_t k : {2u, 3u}) {
            if (std::set<double>(values.begin(), values.end()).size() <= k)
                continue;
            SCOPED_TRACE(testing::Message() << "round " << round << ", k " << k);
            const auto expected = bruteForceThresholds(values, k);
            EXPECT_EQ(KMeansClusters(values, k, 5, 5.0).thresholds(), expected);
            cv::setRNGSeed(round);
            EXPECT_EQ(KMeansClusters(shuffled(values, static_cast<unsigned>(round)), k, 5, 5.0).thresholds(), expected);
        }
    }
}

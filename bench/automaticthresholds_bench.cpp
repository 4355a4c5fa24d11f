#include "liblumetqt/zoning/automaticthresholds.h"
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/model/experiment.h"

#include "support/experimentfixtures.h"

#include "residentmemory.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace {

using Korvan::LibLumetQt::Data::Experiment;

// A full run: 96 chambers of 25,000 droplets in three channels, a quarter positive per channel.
const Experiment& fullRun()
{
    static const Experiment experiment = [] {
        Experiment e = Korvan::TestSupport::experimentOver({0, 1, 2});
        Korvan::TestSupport::DropletGroups groups{800, 2500, 9000, 14000, 4};
        for (std::uint32_t chamber = 0; chamber < 96; ++chamber) {
            e.addChamber(Korvan::TestSupport::chamberWithDroplets(
                L"C" + std::to_wstring(chamber / 8), L"A" + std::to_wstring(chamber % 8), {0, 1, 2},
                Korvan::TestSupport::twoGroupDroplets(25'000, {0, 1, 2}, chamber + 1, groups)));
        }
        return e;
    }();
    return experiment;
}

using Korvan::Bench::statusKilobytes;

// Page faults the process has taken so far, served without reading from disk.
long minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_AutomaticChannelThresholds(benchmark::State& state)
{
    const Experiment& experiment = fullRun();
    const Korvan::LibLumet::Compensation compensation({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    // Resets the peak resident size, so that the peak below is that of the thresholds alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double baseline = statusKilobytes("VmRSS");
    // The first call maps what later calls may reuse: it stays out of the count of page faults.
    benchmark::DoNotOptimize(Korvan::LibLumetQt::automaticChannelThresholds(experiment, compensation, {0, 1, 2}));
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        auto thresholds = Korvan::LibLumetQt::automaticChannelThresholds(experiment, compensation, {0, 1, 2});
        benchmark::DoNotOptimize(thresholds);
    }
    state.counters["page_faults_per_call"] =
        static_cast<double>(minorPageFaults() - faultsBefore) / static_cast<double>(state.iterations());
    state.counters["peak_extra_MB"] = (statusKilobytes("VmHWM") - baseline) / 1024.0;
    state.counters["droplets"] = static_cast<double>(96 * 25'000);
}
BENCHMARK(BM_AutomaticChannelThresholds)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace {

// The gathering of the compensated values alone, to tell it from the clustering: into the lists
// of the previous call, as the thresholds gather them.
void BM_CompensatedChannelValues(benchmark::State& state)
{
    const Experiment& experiment = fullRun();
    const Korvan::LibLumet::Compensation compensation({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    // The first call maps what every call reuses: it stays out of the count of page faults.
    std::map<std::uint64_t, std::vector<double>> lists;
    Korvan::LibLumetQt::compensatedChannelValues(experiment, compensation, {0, 1, 2}, lists);
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        Korvan::LibLumetQt::compensatedChannelValues(experiment, compensation, {0, 1, 2}, lists);
        benchmark::DoNotOptimize(lists);
    }
    state.counters["page_faults_per_call"] =
        static_cast<double>(minorPageFaults() - faultsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompensatedChannelValues)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace {

// The clustering as it was done before the exact one-dimensional clustering: OpenCV's k-means
// (k-means++ seeding, 5 iterations and attempts, epsilon 5) on single-precision values, then the
// midpoint between the top of the low cluster and the bottom of the high one. Kept here as the
// "before" figure and as the reference the exact clustering is compared with.
double referenceThreshold(const std::vector<double>& values)
{
    cv::Mat samples(static_cast<int>(values.size()), 1, CV_32F);
    for (std::size_t i = 0; i < values.size(); ++i)
        samples.at<float>(static_cast<int>(i)) = static_cast<float>(values[i]);
    cv::Mat labels;
    cv::Mat centers;
    cv::kmeans(samples, 2, labels, cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 5, 5.0), 5,
               cv::KMEANS_PP_CENTERS, centers);
    const int low = centers.at<float>(0) <= centers.at<float>(1) ? 0 : 1;
    double top = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (labels.at<int>(static_cast<int>(i)) == low)
            top = std::max(top, values[i]);
        else
            bottom = std::min(bottom, values[i]);
    }
    return std::round((top + bottom) * 0.5);
}

// One channel of 2.4 million compensated-like values (fractional, two clusters and some rain).
std::vector<double> channelValues(std::uint32_t seed, double positive, double rain, std::size_t count = 2'400'000)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> negative(5000, 500);
    std::normal_distribution<double> positiveValue(30000, 1500);
    std::vector<double> values(count);
    for (double& value : values) {
        const double u = uniform(engine);
        value = u < rain ? 8000 + 14000 * uniform(engine) : (u < rain + positive ? positiveValue(engine) : negative(engine));
        value = std::max(0.0, value * 0.97 - 12.25);
    }
    return values;
}

void BM_ThresholdOneChannel(benchmark::State& state)
{
    const auto values = channelValues(7, 0.3, 0.02);
    const bool reference = state.range(0) == 0;
    cv::setRNGSeed(1);
    for (auto _ : state) {
        const double threshold = reference ? referenceThreshold(values)
                                           : static_cast<double>(Korvan::LibLumetQt::computeCompensationThreshold(values));
        benchmark::DoNotOptimize(threshold);
        state.counters["threshold"] = threshold;
    }
    state.SetLabel(reference ? "before: OpenCV k-means" : "exact sorted clustering");
}
BENCHMARK(BM_ThresholdOneChannel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// How the exact threshold compares with the k-means ones over channels of every mix of positive
// fraction and rain, with ten k-means seedings each: the largest spread of the k-means thresholds
// themselves, and the largest distance of the exact threshold from the range they span (0 when
// it lies within it). Measures no time of interest.
void BM_ThresholdAgreement(benchmark::State& state)
{
    double spread = 0;
    double outside = 0;
    for (auto _ : state) {
        std::uint32_t seed = 1;
        for (const double positive : {0.01, 0.1, 0.3, 0.6, 0.9}) {
            for (const double rain : {0.0, 0.02, 0.1}) {
                const auto values = channelValues(seed++, positive, rain, 200'000);
                const auto exact = static_cast<double>(Korvan::LibLumetQt::computeCompensationThreshold(values));
                double low = std::numeric_limits<double>::max();
                double high = std::numeric_limits<double>::lowest();
                for (int s = 0; s < 10; ++s) {
                    cv::setRNGSeed(s);
                    const double reference = referenceThreshold(values);
                    low = std::min(low, reference);
                    high = std::max(high, reference);
                }
                spread = std::max(spread, high - low);
                outside = std::max({outside, low - exact, exact - high});
            }
        }
    }
    state.counters["kmeans_spread_RFU"] = spread;
    state.counters["exact_outside_RFU"] = outside;
}
BENCHMARK(BM_ThresholdAgreement)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

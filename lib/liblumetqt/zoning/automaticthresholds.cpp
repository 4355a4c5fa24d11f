#include "liblumetqt/zoning/automaticthresholds.h"

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/zoning/kmeansclusters.h"

#include <gsl/narrow>

#include <array>
#include <cmath>

namespace Korvan::LibLumetQt {

std::uint64_t computeCompensationThreshold(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0;
    const KMeansClusters clusters(values, 2, 5, 5.0);
    const double rounded = std::round(clusters.thresholds().front());
    // Checked before the cast, which is undefined for a negative value or one of 2^64 and more.
    if (!(rounded >= 0.0) || rounded >= 18446744073709551616.0)
        throw gsl::narrowing_error();
    return static_cast<std::uint64_t>(rounded);
}

std::map<std::uint64_t, std::vector<double>> compensatedChannelValues(const Data::Experiment& experiment,
                                                                      const LibLumet::Compensation& compensation,
                                                                      const std::vector<std::uint64_t>& channels)
{
    std::size_t dropletCount = 0;
    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber)
        dropletCount += (*chamber)->dropletCount();

    std::map<std::uint64_t, std::vector<double>> lists;
    for (const std::uint64_t channel : channels)
        lists[channel].reserve(dropletCount);

    // The list of each channel id, found once per channel rather than once per droplet value.
    std::array<std::vector<double>*, LibLumet::FluorescenceMap::maxChannelId + 1> listOf{};
    for (auto& [channel, list] : lists) {
        if (channel < listOf.size())
            listOf[channel] = &list;
    }

    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber) {
        for (const LibLumet::Droplet& droplet : (*chamber)->droplets()) {
            LibLumet::FluorescenceMap fluorescence = droplet.fluo;
            compensation.applyInPlace(fluorescence);
            for (const auto& [channel, value] : fluorescence) {
                auto*& list = listOf[channel];
                if (list == nullptr)
                    list = &lists[channel];
                list->push_back(static_cast<double>(value));
            }
        }
    }
    return lists;
}

std::map<std::uint64_t, std::uint64_t> automaticChannelThresholds(const Data::Experiment& experiment,
                                                                  const LibLumet::Compensation& compensation,
                                                                  const std::vector<std::uint64_t>& channels)
{
    std::map<std::uint64_t, std::uint64_t> thresholds;
    for (const auto& [channel, values] : compensatedChannelValues(experiment, compensation, channels))
        thresholds.emplace(channel, computeCompensationThreshold(values));
    return thresholds;
}

} // namespace Korvan::LibLumetQt

#include "liblumetqt/zoning/automaticthresholds.h"

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/zoning/kmeansclusters.h"
#include "libutils/runtimeerror.h"

#include <gsl/narrow>

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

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
    std::map<std::uint64_t, std::vector<double>> lists;
    compensatedChannelValues(experiment, compensation, channels, lists);
    return lists;
}

void compensatedChannelValues(const Data::Experiment& experiment, const LibLumet::Compensation& compensation,
                              const std::vector<std::uint64_t>& channels, std::map<std::uint64_t, std::vector<double>>& lists)
{
    constexpr std::size_t channelIds = LibLumet::FluorescenceMap::maxChannelId + 1;
    std::vector<const LibLumet::DropletColumns*> chambers;
    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber)
        chambers.push_back(&(*chamber)->droplets());

    // Chambers are gathered in parallel, each into its own stretch of every channel's list: first
    // the values per chamber and channel are counted (compensation keeps a droplet's channels),
    // then each chamber writes from its offsets.
    using Counts = std::array<std::size_t, channelIds>;
    // Kept by the calling thread: at 2 kB a chamber, fresh offsets would be mapped anew at every
    // call. The tasks reach them through a plain pointer taken here (the thread-local's own name,
    // or a reference to it, in a task may reach the task thread's own).
    thread_local std::vector<Counts> keptOffsets;
    keptOffsets.assign(chambers.size(), Counts{});
    Counts* const offsets = keptOffsets.data();
    tbb::parallel_for(std::size_t{0}, chambers.size(), [&](std::size_t c) {
        if (!chambers[c]->ragged()) {
            for (const auto channel : chambers[c]->channels())
                offsets[c][channel] = chambers[c]->size();
            return;
        }
        for (const LibLumet::Droplet& droplet : *chambers[c]) {
            for (const auto& [channel, value] : droplet.fluo) {
                (void)value;
                ++offsets[c][channel];
            }
        }
    });
    Counts totals{};
    for (std::size_t c = 0; c < chambers.size(); ++c) {
        for (std::size_t channel = 0; channel < channelIds; ++channel)
            totals[channel] += std::exchange(offsets[c][channel], totals[channel]);
    }

    // Lists kept from an earlier call keep their storage: a list as long as before or longer is
    // only shortened, which neither allocates nor writes.
    const auto totalOf = [&](std::uint64_t channel) { return channel < channelIds ? totals[channel] : 0; };
    std::erase_if(lists, [&](const auto& entry) {
        return totalOf(entry.first) == 0 && std::find(channels.begin(), channels.end(), entry.first) == channels.end();
    });
    for (const std::uint64_t channel : channels)
        lists[channel];
    for (std::size_t channel = 0; channel < channelIds; ++channel) {
        if (totals[channel] != 0)
            lists[channel];
    }
    std::array<double*, channelIds> listOf{};
    for (auto& [channel, list] : lists) {
        list.resize(totalOf(channel));
        if (channel < channelIds)
            listOf[channel] = list.data();
    }

    // An identity changes nothing whatever its size ("no compensation" may be held at another
    // channel count); any other matrix must fit every droplet, else it is refused here rather than
    // stopping the program inside a task.
    const bool compensate = !compensation.isIdentity();
    if (compensate) {
        for (const auto* droplets : chambers) {
            // Droplets of one set of channels all carry the columns' count.
            if (!droplets->ragged()) {
                if (!droplets->empty() && droplets->channelCount() != compensation.size())
                    throw LibUtils::RuntimeError(L"The compensation matrix does not fit the droplets' channels");
                continue;
            }
            for (const LibLumet::Droplet& droplet : *droplets)
                if (droplet.fluo.size() != compensation.size())
                    throw LibUtils::RuntimeError(L"The compensation matrix does not fit the droplets' channels");
        }
    }
    tbb::parallel_for(std::size_t{0}, chambers.size(), [&](std::size_t c) {
        Counts& next = offsets[c];
        const auto& droplets = *chambers[c];
        if (!droplets.ragged()) {
            // Uncompensated values are the columns themselves; compensated ones are un-mixed a
            // block at a time in a scratch copy kept by each thread, so that a call writes into
            // memory already mapped (a fresh copy per chamber faulted in every page of it).
            constexpr std::size_t block = 2048;
            thread_local std::vector<std::uint64_t> scratch;
            std::vector<std::uint64_t*> scratchColumns(droplets.channelCount());
            if (compensate) {
                scratch.resize(std::max(scratch.size(), block * droplets.channelCount()));
                for (std::size_t column = 0; column < droplets.channelCount(); ++column)
                    scratchColumns[column] = scratch.data() + column * block;
            }
            for (std::size_t start = 0; start < droplets.size(); start += block) {
                const std::size_t count = std::min(block, droplets.size() - start);
                if (compensate) {
                    for (std::size_t column = 0; column < droplets.channelCount(); ++column)
                        std::copy_n(droplets.column(column) + start, count, scratchColumns[column]);
                    compensation.applyToColumns(scratchColumns, count);
                }
                for (std::size_t column = 0; column < droplets.channelCount(); ++column) {
                    const auto channel = droplets.channels()[column];
                    const auto* values = compensate ? scratchColumns[column] : droplets.column(column) + start;
                    double* out = listOf[channel] + next[channel] + start;
                    for (std::size_t i = 0; i < count; ++i)
                        out[i] = static_cast<double>(values[i]);
                }
            }
            for (const auto channel : droplets.channels())
                next[channel] += droplets.size();
            return;
        }
        for (const LibLumet::Droplet& droplet : droplets) {
            LibLumet::FluorescenceMap fluorescence = droplet.fluo;
            if (compensate)
                compensation.applyInPlace(fluorescence);
            for (const auto& [channel, value] : fluorescence)
                listOf[channel][next[channel]++] = static_cast<double>(value);
        }
    });
}

std::map<std::uint64_t, std::uint64_t> automaticChannelThresholds(const Data::Experiment& experiment,
                                                                  const LibLumet::Compensation& compensation,
                                                                  const std::vector<std::uint64_t>& channels)
{
    // The lists of the last call are kept for the next: gathering a run's values again then
    // writes into memory already mapped rather than faulting in tens of megabytes at every call
    // (which took longer than the gathering itself). A call made while another holds them gathers
    // into lists of its own.
    static std::mutex keptLock;
    static std::map<std::uint64_t, std::vector<double>> kept;
    std::unique_lock lock(keptLock, std::try_to_lock);
    std::map<std::uint64_t, std::vector<double>> own;
    auto& lists = lock.owns_lock() ? kept : own;
    compensatedChannelValues(experiment, compensation, channels, lists);
    std::vector<std::pair<std::uint64_t, const std::vector<double>*>> work;
    for (const auto& [channel, values] : lists)
        work.emplace_back(channel, &values);
    // The channels are clustered in parallel; the first channel's error, in channel order, is
    // the one passed on, as when they were clustered one after the other.
    std::vector<std::uint64_t> results(work.size(), 0);
    std::vector<std::exception_ptr> errors(work.size());
    tbb::parallel_for(std::size_t{0}, work.size(), [&](std::size_t k) {
        try {
            results[k] = computeCompensationThreshold(*work[k].second);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    });
    std::map<std::uint64_t, std::uint64_t> thresholds;
    for (std::size_t k = 0; k < work.size(); ++k) {
        if (errors[k])
            std::rethrow_exception(errors[k]);
        thresholds.emplace(work[k].first, results[k]);
    }
    return thresholds;
}

} // namespace Korvan::LibLumetQt

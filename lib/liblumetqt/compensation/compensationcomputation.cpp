/*
 * Computes a spill-over compensation from the droplets buffered in control chambers. compute asks
 * coefficients for the row-major matrix, in which each compensated channel's row comes from its
 * signature: splitMeans over its own control chambers, the mean at or above its threshold minus
 * the mean below. compute then appends a translation, from ntcMean when no-template chambers are
 * listed and from negativeBackground otherwise, and hands both to the Compensation constructor,
 * which checks size, invertibility and finiteness. Accumulator and forEachDroplet do all the
 * averaging; the free functions expose one channel's raw values and its threshold.
 */
#include "liblumetqt/compensation/compensationcomputation.h"

#include "liblumetqt/zoning/automaticthresholds.h"
#include "liblumetqt/dropletpipeline/pipelineset.h"

#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Korvan::LibLumetQt {

namespace {

using Vector = CompensationComputation::Vector;

// The context string must match the one given to QT_TRANSLATE_NOOP at the call sites, or the
// lookup finds no translation; %1 becomes the channel number.
std::wstring translated(const char* text, std::uint64_t channel)
{
    return QCoreApplication::translate("CompensationComputation", text).arg(channel).toStdWString();
}

// Sum of droplet vectors and their count.
struct Accumulator
{
    Vector sum;
    std::size_t count = 0;

    explicit Accumulator(std::size_t n)
        : sum(n, 0.0)
    {
    }

    // dropletVector throws gsl::narrowing_error for an intensity no double holds exactly, so no
    // input is rounded as it enters the sum.
    void add(const LibLumet::Droplet& droplet)
    {
        const auto vector = dropletVector(droplet);
        // Every droplet must carry exactly n channels, n being the size of the parameters' channel
        // list.
        Expects(vector.size() == sum.size());
        for (std::size_t k = 0; k < sum.size(); ++k)
            sum[k] += vector[k];
        ++count;
    }

    // Zeros without droplets.
    Vector mean() const
    {
        if (count == 0)
            return Vector(sum.size(), 0.0);
        Vector result(sum);
        for (auto& value : result)
            value /= static_cast<double>(count);
        return result;
    }
};

// Chambers are visited in list order, so a chamber listed twice has its droplets counted twice in
// any mean.
template <typename F>
void forEachDroplet(const DropletPipeline::PipelineSet& pipelines, const std::vector<LibLumet::Index>& chambers, F visit)
{
    for (const auto chamber : chambers) {
        Expects(chamber.position < pipelines.chamberCount());
        for (const auto& droplet : pipelines.bufferModel().buffer(chamber.position).droplets())
            visit(droplet);
    }
}

bool contains(const std::vector<std::uint64_t>& channels, std::uint64_t channel)
{
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

} // namespace

CompensationComputation::CompensationComputation(const DropletPipeline::PipelineSet& pipelines,
                                                 CompensationComputationParameters parameters)
    : m_pipelines(pipelines)
    , m_parameters(std::move(parameters))
{
    // A left-out channel with controls would still have its signature computed in coefficients,
    // where splitMeans can throw, and would get a background from negativeBackground.
    for (const auto channel : m_parameters.uncompensatedChannels)
        Expects(!m_parameters.ptcChambers.contains(channel));
}

LibLumet::Compensation CompensationComputation::compute() const
{
    auto flat = coefficients();
    // An ntc list naming only chambers without droplets still takes this branch and yields zeros,
    // not the negative background.
    const auto t = m_parameters.ntcChambers.empty() ? negativeBackground() : ntcMean();
    flat.insert(flat.end(), t.begin(), t.end());
    // The layout is n*n coefficients, then n translation values; the constructor throws for a
    // singular matrix or a non-finite translation.
    return LibLumet::Compensation(flat);
}

Vector CompensationComputation::coefficients() const
{
    const auto& channels = m_parameters.channels;
    const std::size_t n = channels.size();
    Vector m(n * n, 0.0);
    // Example: the signature of channel 0 is {200, 30, 10}, so its row becomes {1, 0.15, 0.05},
    // the spill of dye 0 relative to its own channel.
    for (std::size_t i = 0; i < n; ++i) {
        const auto channel = channels[i];
        const bool leftOut = contains(m_parameters.uncompensatedChannels, channel);
        const auto controls = m_parameters.ptcChambers.find(channel);
        Vector s(n, 0.0);
        // A compensated channel without control chambers keeps s at all zeros and therefore throws
        // just below.
        if (controls != m_parameters.ptcChambers.end())
            s = signature(channel, controls->second);
        // A compensated channel whose controls show nothing in the channel itself would divide
        // its whole row by zero.
        if (!leftOut && !(std::isfinite(s[i]) && s[i] != 0.0))
            throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("CompensationComputation", "The control chambers of channel %1 show no signal in that channel"), channel));
        for (std::size_t j = 0; j < n; ++j) {
            // A left-out channel gets the identity's row and also the identity's column in every
            // other row, so it neither corrects nor is corrected.
            if (leftOut || contains(m_parameters.uncompensatedChannels, channels[j]))
                m[i * n + j] = i == j ? 1.0 : 0.0;
            else
                m[i * n + j] = i == j ? 1.0 : s[j] / s[i];
        }
    }
    return m;
}

Vector CompensationComputation::signature(std::uint64_t channel, const std::vector<LibLumet::Index>& chambers) const
{
    const std::size_t n = m_parameters.channels.size();
    // Returned before splitMeans, which would throw for an empty side.
    if (chambers.empty())
        return Vector(n, 0.0);
    const auto [low, high] = splitMeans(channel, chambers);
    Vector s(n, 0.0);
    for (std::size_t k = 0; k < n; ++k)
        s[k] = high[k] - low[k];
    return s;
}

std::pair<Vector, Vector> CompensationComputation::splitMeans(std::uint64_t channel, const std::vector<LibLumet::Index>& chambers) const
{
    const auto threshold = m_parameters.thresholds.find(channel);
    Expects(threshold != m_parameters.thresholds.end());
    const std::size_t n = m_parameters.channels.size();
    Accumulator low(n);
    Accumulator high(n);
    forEachDroplet(m_pipelines, chambers, [&](const LibLumet::Droplet& droplet) {
        // A value equal to the threshold counts as positive.
        if (droplet.fluo.at(channel) < threshold->second)
            low.add(droplet);
        else
            high.add(droplet);
    });
    // A mean of no droplet is 0/0: the coefficients would be NaN and the matrix unusable.
    if (low.count == 0)
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("CompensationComputation", "No droplet of the control chambers of channel %1 is below its threshold"), channel));
    if (high.count == 0)
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("CompensationComputation", "No droplet of the control chambers of channel %1 reaches its threshold"), channel));
    return {low.mean(), high.mean()};
}

Vector CompensationComputation::ntcMean() const
{
    Accumulator all(m_parameters.channels.size());
    forEachDroplet(m_pipelines, m_parameters.ntcChambers, [&](const LibLumet::Droplet& droplet) { all.add(droplet); });
    return all.mean();
}

Vector CompensationComputation::negativeBackground() const
{
    const auto& channels = m_parameters.channels;
    Vector t(channels.size(), 0.0);
    // Channels without control chambers keep a background of 0.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const auto controls = m_parameters.ptcChambers.find(channels[i]);
        if (controls != m_parameters.ptcChambers.end())
            t[i] = negativeMean(controls->second)[i];
    }
    return t;
}

Vector CompensationComputation::negativeMean(const std::vector<LibLumet::Index>& chambers) const
{
    Accumulator negatives(m_parameters.channels.size());
    forEachDroplet(m_pipelines, chambers, [&](const LibLumet::Droplet& droplet) {
        if (isNegativeInAllChannels(droplet))
            negatives.add(droplet);
    });
    return negatives.mean();
}

bool CompensationComputation::isNegativeInAllChannels(const LibLumet::Droplet& droplet) const
{
    const auto& thresholds = m_parameters.thresholds;
    Expects(droplet.fluo.size() == thresholds.size());
    auto threshold = thresholds.begin();
    bool negative = true;
    // Both maps are walked in step and must hold the same keys in the same order; the loop does
    // not stop at the first positive value, so every key is still checked.
    for (const auto& [channel, value] : droplet.fluo) {
        Expects(channel == threshold->first);
        negative = negative && value < threshold->second;
        ++threshold;
    }
    return negative;
}

std::vector<double> dropletVector(const LibLumet::Droplet& droplet)
{
    std::vector<double> vector;
    vector.reserve(droplet.fluo.size());
    for (const auto& [channel, value] : droplet.fluo) {
        (void)channel;
        // narrow rather than static_cast, so an intensity above 2^53 that a double cannot hold
        // throws instead of being rounded.
        vector.push_back(gsl::narrow<double>(value));
    }
    return vector;
}

std::vector<double> channelValuesOfChambers(const DropletPipeline::PipelineSet& pipelines, std::uint64_t channel,
                                            const std::optional<std::vector<LibLumet::Index>>& chambers)
{
    std::vector<LibLumet::Index> listed;
    if (chambers) {
        listed = *chambers;
    } else {
        // Without a list, every chamber position from 0 to chamberCount() - 1 is read.
        for (std::size_t position = 0; position < pipelines.chamberCount(); ++position)
            listed.emplace_back(position);
    }
    std::vector<double> values;
    forEachDroplet(pipelines, listed, [&](const LibLumet::Droplet& droplet) {
        // Converted with static_cast, so unlike dropletVector this never throws; a large intensity
        // takes the nearest double.
        values.push_back(static_cast<double>(droplet.fluo.at(channel)));
    });
    return values;
}

std::uint64_t channelThreshold(const DropletPipeline::PipelineSet& pipelines, std::uint64_t channel,
                               const std::optional<std::vector<LibLumet::Index>>& chambers)
{
    // An explicitly empty list hands computeCompensationThreshold no value at all.
    return computeCompensationThreshold(channelValuesOfChambers(pipelines, channel, chambers));
}

} // namespace Korvan::LibLumetQt

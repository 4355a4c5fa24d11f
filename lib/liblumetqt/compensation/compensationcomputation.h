#pragma once

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/compensation/compensationcomputationparameters.h"
#include "liblumetqt/model/droplet.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt {

namespace DropletPipeline {
class PipelineSet;
}

// A spill-over compensation computed from control chambers: row i of the matrix is how dye i
// shows in every channel relative to its own, measured as the mean of the positive droplets
// minus that of the negative ones in the dye's own control chambers; the translation is the
// background, the no-template mean or else the mean of the droplets negative in every channel.
// Reads the buffered droplets (after exclusion and the applied compensation, so the pages refuse
// to compute while one is applied). Synchronous, takes no lock; the caller keeps the data still.
class CompensationComputation
{
public:
    using Vector = std::vector<double>;

    // Contract: no left-out channel has control chambers.
    CompensationComputation(const DropletPipeline::PipelineSet& pipelines, CompensationComputationParameters parameters);

    // Throws LibUtils::RuntimeError "Matrix is not invertible" for a singular matrix, and with
    // the reason when a compensated channel's control chambers leave a side of its threshold
    // without droplets or show no signal in the channel itself; throws gsl::narrowing_error for
    // an intensity a double cannot hold exactly.
    LibLumet::Compensation compute() const;
    // The n*n coefficients row by row; left-out channels have the identity's row and column.
    Vector coefficients() const;
    // Mean above minus mean below the channel's threshold; zeros for an empty list.
    Vector signature(std::uint64_t channel, const std::vector<LibLumet::Index>& chambers) const;
    // (mean below the threshold, mean at or above it).
    std::pair<Vector, Vector> splitMeans(std::uint64_t channel, const std::vector<LibLumet::Index>& chambers) const;
    // The mean droplet of the no-template chambers; zeros without droplets.
    Vector ntcMean() const;
    Vector negativeBackground() const;
    // The mean of the droplets negative in every channel; zeros when none is.
    Vector negativeMean(const std::vector<LibLumet::Index>& chambers) const;
    // Contract: the droplet has exactly the channels of the thresholds.
    bool isNegativeInAllChannels(const LibLumet::Droplet& droplet) const;

private:
    const DropletPipeline::PipelineSet& m_pipelines;
    CompensationComputationParameters m_parameters;
};

// The droplet's intensities in ascending channel order, each exactly as a double (throws
// gsl::narrowing_error otherwise).
std::vector<double> dropletVector(const LibLumet::Droplet& droplet);

// The intensity in the channel of every buffered droplet of the chambers, in list order; of every
// chamber without a list.
std::vector<double> channelValuesOfChambers(const DropletPipeline::PipelineSet& pipelines, std::uint64_t channel,
                                            const std::optional<std::vector<LibLumet::Index>>& chambers = std::nullopt);
// The two-cluster threshold of those values.
std::uint64_t channelThreshold(const DropletPipeline::PipelineSet& pipelines, std::uint64_t channel,
                               const std::optional<std::vector<LibLumet::Index>>& chambers = std::nullopt);

} // namespace Korvan::LibLumetQt

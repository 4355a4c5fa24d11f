/*
 * Estimates, for a linkage analysis over n channels, the concentration and relative abundance of
 * each positive-channel combination and the total fragment concentration. It works from the
 * fractions of droplets in each combination population. A fetcher supplies the fractions and
 * droplet totals for one chamber or a chamber list. It is either RealDataFetcher over an
 * experiment data set or one given to the second constructor. observe loads these into a lazily
 * created Solver, and every public query calls observe first, so the Solver's memoized estimates
 * always belong to the source asked for last. The Solver derives each combination's occupancy from
 * its sub-patterns, together with the gradient used for delta-method confidence bounds.
 */
#include "liblumetqt/linkageanalysiscomputer.h"

#include "liblumetqt/experimentdataset.h"
#include "liblumetqt/linkageanalysishelper.h"

#include <gsl/assert>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <variant>

namespace Korvan::LibLumetQt::PostProcessors {

namespace {

// Scales a standard deviation into the half-width of each reported interval.
constexpr double kConfidence = 1.96;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An occupancy x gives lambda = -ln(1 - x). At x = 1 - exp(-V), lambda / V is exactly 1, so
// estimates below this threshold are reported as zero.
double detectionThreshold()
{
    return 1.0 - std::exp(-LinkageAnalysisComputer::dropletVolume());
}

} // namespace

LinkageAnalysisComputer::IDataFetcher::~IDataFetcher() = default;

// Positives of the combination divided by all droplets of the chambers. It is empty when there is
// no population for the combination, and observe turns that into NaN.
std::optional<double> LinkageAnalysisComputer::IDataFetcher::combinationFraction(const Chambers& chambers,
                                                                               TargetIndex combination) const
{
    const auto positives = combinationPositives(chambers, combination);
    if (!positives)
        return std::nullopt;
    return static_cast<double>(*positives) / static_cast<double>(totalDroplets(chambers));
}

std::optional<double> LinkageAnalysisComputer::IDataFetcher::combinationFraction(LibLumet::Index chamber,
                                                                               TargetIndex combination) const
{
    const auto positives = combinationPositives(chamber, combination);
    if (!positives)
        return std::nullopt;
    return static_cast<double>(*positives) / static_cast<double>(totalDroplets(chamber));
}

// Reads the combination populations' statistics. The populations of the patterns are looked up
// once, by their zone lists, since every request asks for all 2^n of them.
class LinkageAnalysisComputer::RealDataFetcher : public IDataFetcher
{
public:
    // With fewer than two channels no table is built, so every combination reads as missing.
    // Populations are walked from last to first, so when two share a zone list the lowest index is
    // kept.
    RealDataFetcher(const Data::ExperimentDataSet* dataSet, std::vector<std::uint64_t> channels)
        : m_dataSet(dataSet)
        , m_channels(std::move(channels))
    {
        if (m_channels.size() < 2)
            return;
        std::map<std::vector<std::size_t>, Population::Index> byZones;
        for (std::size_t position = dataSet->populationCount(); position-- > 0;)
            byZones[dataSet->population(Population::Index(position)).zones] = Population::Index(position);
        const LinkageAnalysisHelper helper(*dataSet, m_channels);
        // For 3 channels this gives 8 patterns; a pattern whose zone list matches no population
        // stays empty.
        const std::size_t patterns = std::size_t{1} << m_channels.size();
        m_populations.resize(patterns);
        for (TargetIndex k = 0; k < patterns; ++k) {
            const auto found = byZones.find(helper.combinationZones(k));
            if (found != byZones.end())
                m_populations[k] = found->second;
        }
    }

    std::uint64_t totalDroplets(const Chambers& chambers) const override
    {
        Expects(!chambers.empty());
        std::uint64_t sum = 0;
        for (const auto chamber : chambers)
            sum += m_dataSet->dropletCount(chamber);
        return sum;
    }

    std::uint64_t totalDroplets(LibLumet::Index chamber) const override { return m_dataSet->dropletCount(chamber); }

    std::optional<std::uint64_t> combinationPositives(const Chambers& chambers, TargetIndex combination) const override
    {
        Expects(!chambers.empty());
        const auto population = populationOf(combination);
        if (!population)
            return std::nullopt;
        std::uint64_t sum = 0;
        for (const auto chamber : chambers)
            sum += m_dataSet->populationStatistics(chamber, *population).positives;
        return sum;
    }

    std::optional<std::uint64_t> combinationPositives(LibLumet::Index chamber, TargetIndex combination) const override
    {
        const auto population = populationOf(combination);
        if (!population)
            return std::nullopt;
        return m_dataSet->populationStatistics(chamber, *population).positives;
    }

private:
    std::optional<Population::Index> populationOf(TargetIndex combination) const
    {
        // Indices past the table, which means every index when the table was never built, read as
        // missing.
        return combination < m_populations.size() ? m_populations[combination] : std::nullopt;
    }

    const Data::ExperimentDataSet* m_dataSet;
    std::vector<std::uint64_t> m_channels;
    std::vector<std::optional<Population::Index>> m_populations;
};

// The combination tables of n channels and the memoized estimates of one set of observations.
// Gradients are kept dense (one slot per combination) with the list of their keys, so that the
// sums over sub-patterns cost no lookups.
struct LinkageAnalysisComputer::Solver
{
    // x is the combination's occupancy estimate. keys lists the combination indices whose gradient
    // entries can be non-zero. The gradient is that of ln(1 - x), i.e. of minus lambda.
    struct Estimate
    {
        double x = 0;
        std::vector<TargetIndex> keys; // ascending
        std::vector<double> gradient;  // by combination index
    };

    // indexOf maps each mask back to its combination index, relying on every mask below
    // patterns.size() occurring in patterns. subs[k] holds the sorted indices of all non-empty
    // proper sub-masks of pattern k; mask 0b101 gives those of 0b100 and 0b001.
    explicit Solver(std::size_t channelCount)
        : n(channelCount)
        , patterns(LinkageAnalysisHelper::allCombinations(channelCount))
        , empty(patterns.size() - 1)
    {
        std::vector<TargetIndex> indexOf(patterns.size());
        for (TargetIndex k = 0; k < patterns.size(); ++k)
            indexOf[patterns[k]] = k;
        subs.resize(patterns.size());
        for (TargetIndex k = 0; k < patterns.size(); ++k) {
            const auto pattern = patterns[k];
            // Every non-empty proper sub-mask of the pattern.
            for (auto sub = (pattern - 1) & pattern; sub != 0; sub = (sub - 1) & pattern)
                subs[k].push_back(indexOf[sub]);
            std::sort(subs[k].begin(), subs[k].end());
        }
    }

    // Every memoized estimate depends on p and N, so all of them are cleared together.
    void reset(std::vector<double> fractions, std::uint64_t droplets)
    {
        p = std::move(fractions);
        N = static_cast<double>(droplets);
        cache.assign(patterns.size(), std::nullopt);
    }

    // The channels absent from the pattern; with n = 3, mask 0b010 gives 2.
    std::size_t negativeChannels(TargetIndex k) const { return n - static_cast<std::size_t>(std::popcount(patterns[k])); }

    // Sub-patterns are solved first, so cache[s] is filled wherever it is read below. Each pattern
    // is computed once per reset, and the recursion is at most n deep.
    const Estimate& solve(TargetIndex k)
    {
        Expects(k < empty);
        if (cache[k])
            return *cache[k];
        for (const auto s : subs[k])
            solve(s);

        Estimate estimate;
        estimate.gradient.assign(patterns.size(), 0.0);
        const double pEmpty = p[empty];
        const std::size_t m = negativeChannels(k);
        // Only patterns with exactly one positive channel land here. For example, p_k = 0.1 and
        // p_empty = 0.6 give L = 0.7 and x = 1/7.
        if (m + 1 >= n) {
            // A single channel: droplets showing it alone, or nothing.
            const double L = p[k] + pEmpty;
            estimate.x = p[k] / L;
            estimate.gradient[k] = -1.0 / L;
            estimate.gradient[empty] = 1.0 / pEmpty - 1.0 / L;
            estimate.keys = {k, empty};
        } else {
            // ln(1 - x_k) = ln p_empty - ln L - sum over the sub-patterns of ln(1 - x_s), with
            // L = 1 for the intact fragment.
            const bool intact = m == 0;
            double L = 1.0;
            if (!intact) {
                L = p[k] + pEmpty;
                for (const auto s : subs[k])
                    L += p[s];
            }
            double P = 1.0;
            for (const auto s : subs[k])
                P *= 1.0 - cache[s]->x;
            estimate.x = 1.0 - pEmpty / (P * L);
            const double inverseL = intact ? 0.0 : 1.0 / L;
            double sumEmpty = 0.0;
            for (const auto s : subs[k])
                sumEmpty += cache[s]->gradient[empty];
            estimate.gradient[empty] = 1.0 / pEmpty - inverseL - sumEmpty;
            // The keys of each sub-pattern's estimate are again sub-patterns of k or the empty
            // pattern, so these entries cover every non-zero term of the chain rule.
            for (const auto s : subs[k]) {
                double sum = 0.0;
                for (const auto other : subs[k])
                    sum += cache[other]->gradient[s];
                estimate.gradient[s] = -(inverseL + sum);
            }
            if (!intact) {
                estimate.gradient[k] = -inverseL;
                estimate.keys.push_back(k);
            }
            estimate.keys.insert(estimate.keys.end(), subs[k].begin(), subs[k].end());
            estimate.keys.push_back(empty);
        }
        cache[k] = std::move(estimate);
        return *cache[k];
    }

    // g^T K g / N^2 with K = N (diag(p) - p p^T) over the keys' fractions.
    double variance(const std::vector<TargetIndex>& keys, const std::vector<double>& gradient) const
    {
        // Summing over keys suffices because the gradient is zero elsewhere. With one key of
        // fraction p and gradient g, the result is g²·p·(1 - p) / N.
        double squares = 0.0;
        double linear = 0.0;
        for (const auto key : keys) {
            squares += gradient[key] * gradient[key] * p[key];
            linear += gradient[key] * p[key];
        }
        return (squares - linear * linear) / N;
    }

    double lambda(TargetIndex k) { return -std::log(1.0 - solve(k).x); }

    std::size_t n;
    std::vector<LinkageAnalysisHelper::Pattern> patterns;
    TargetIndex empty;
    std::vector<std::vector<TargetIndex>> subs;
    std::vector<double> p;
    double N = 0;
    std::vector<std::optional<Estimate>> cache;
    // The source last loaded into p; it is monostate until the first observe.
    std::variant<std::monostate, LibLumet::Index, Chambers> source;
};

// Channels are taken only when the applied post processor is a linkage analysis. Otherwise they
// stay empty, and every query then fails observe's precondition.
LinkageAnalysisComputer::LinkageAnalysisComputer(const Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr);
    if (const auto* linkage = std::get_if<LinkageAnalysis>(&dataSet->postProcessorManager().appliedPostProcessor()))
        m_channels = linkage->channels;
    m_fetcher = std::make_unique<RealDataFetcher>(dataSet, m_channels);
}

LinkageAnalysisComputer::LinkageAnalysisComputer(std::unique_ptr<IDataFetcher> fetcher, std::vector<std::uint64_t> channels)
    : m_fetcher(std::move(fetcher))
    , m_channels(std::move(channels))
{
    Expects(m_fetcher != nullptr);
}

LinkageAnalysisComputer::~LinkageAnalysisComputer() = default;

double LinkageAnalysisComputer::dropletVolume()
{
    return 37.5 * 37.5 * 37.5 * 4.1887902047863905 / 1e9;
}

// The solver is built on first use and then kept, because its tables depend only on the channel
// count. Observing the same chamber, or an equal chamber list, returns at once and keeps the
// memoized estimates. Switching between a chamber and a list always reloads, because the variant
// then holds the other kind. Missing fractions become NaN.
template <typename Source>
void LinkageAnalysisComputer::observe(const Source& source)
{
    Expects(m_channels.size() >= 2);
    if (!m_solver)
        m_solver = std::make_unique<Solver>(m_channels.size());
    if (const auto* previous = std::get_if<Source>(&m_solver->source); previous != nullptr && *previous == source)
        return;
    std::vector<double> fractions(m_solver->patterns.size(), kNaN);
    for (TargetIndex k = 0; k < fractions.size(); ++k)
        fractions[k] = m_fetcher->combinationFraction(source, k).value_or(kNaN);
    m_solver->reset(std::move(fractions), m_fetcher->totalDroplets(source));
    m_solver->source = source;
}

// The value is lambda / V with symmetric bounds of value ± kConfidence·sigma / V. sigma is the
// delta-method spread of ln(1 - x), which equals that of lambda. Below the threshold, the result
// is all zeros with NaN in the last field.
Data::ConcentrationStatistics LinkageAnalysisComputer::concentrationOf(TargetIndex target)
{
    const double V = dropletVolume();
    const auto& estimate = m_solver->solve(target);
    // Below one copy per microlitre the type counts as absent.
    if (estimate.x < detectionThreshold())
        return {0.0, 0.0, 0.0, kNaN};
    const double value = -std::log(1.0 - estimate.x) / V;
    const double sigma = std::sqrt(m_solver->variance(estimate.keys, estimate.gradient));
    const double h = kConfidence * sigma / V;
    Data::ConcentrationStatistics result{value, value - h, value + h, 0.0};
    // Half the interval width over the value; bounds of 90 and 110 around 100 give 0.1.
    result.relativeUncertainty = (result.upperBound - result.lowerBound) / (2.0 * value);
    return result;
}

// The value is lambda_k divided by the sum of lambdas over all non-empty combinations; lambdas of
// 0.2 and 0.3 give 0.4 for the first. Solving every j also fills the whole cache.
Data::ConcentrationStatistics LinkageAnalysisComputer::relativeAbundanceOf(TargetIndex target)
{
    double total = 0.0;
    for (TargetIndex j = 0; j < m_solver->empty; ++j)
        total += std::log(1.0 - m_solver->solve(j).x);
    const auto& estimate = m_solver->solve(target);
    if (estimate.x < detectionThreshold())
        return {0.0, 0.0, 0.0, kNaN};
    const double own = std::log(1.0 - estimate.x);
    const double value = own / total;
    // The gradient of ln R: that of ln(-ln(1 - x_k)) minus that of ln(-ln p_empty).
    auto gradient = estimate.gradient;
    for (const auto key : estimate.keys)
        gradient[key] /= own;
    // The empty pattern is among the keys of every estimate, so this term reaches the variance.
    gradient[m_solver->empty] -= 1.0 / (total * m_solver->p[m_solver->empty]);
    const double spread = kConfidence * std::sqrt(m_solver->variance(estimate.keys, gradient));
    Data::ConcentrationStatistics result{value, 0.0, 0.0, 0.0};
    // The bounds are log-symmetric around the value. When the value is not positive, they stay at
    // zero.
    if (value > 0.0) {
        result.lowerBound = std::exp(std::log(value) - spread);
        result.upperBound = std::exp(std::log(value) + spread);
    }
    result.relativeUncertainty = (result.upperBound - result.lowerBound) / (2.0 * value);
    return result;
}

// Sums concentrationOf over every non-empty combination, so combinations below the threshold add
// zero. The half-width uses only p_empty: the spread of -ln(p_empty) / V under the binomial
// variance p_empty·(1 - p_empty) / N.
Data::ConcentrationStatistics LinkageAnalysisComputer::totalFragmentOf()
{
    double value = 0.0;
    for (TargetIndex j = 0; j < m_solver->empty; ++j)
        value += concentrationOf(j).value;
    const double V = dropletVolume();
    const double pEmpty = m_solver->p[m_solver->empty];
    const double h = kConfidence * std::sqrt((1.0 - pEmpty) / (m_solver->N * V * V * pEmpty));
    Data::ConcentrationStatistics result{value, value - h, value + h, 0.0};
    result.relativeUncertainty = (result.upperBound - result.lowerBound) / (2.0 * value);
    return result;
}

Data::ConcentrationStatistics LinkageAnalysisComputer::concentration(LibLumet::Index chamber, TargetIndex target)
{
    observe(chamber);
    return concentrationOf(target);
}

Data::ConcentrationStatistics LinkageAnalysisComputer::concentration(const Chambers& chambers, TargetIndex target)
{
    observe(chambers);
    return concentrationOf(target);
}

Data::ConcentrationStatistics LinkageAnalysisComputer::relativeAbundance(LibLumet::Index chamber, TargetIndex target)
{
    observe(chamber);
    return relativeAbundanceOf(target);
}

Data::ConcentrationStatistics LinkageAnalysisComputer::relativeAbundance(const Chambers& chambers, TargetIndex target)
{
    observe(chambers);
    return relativeAbundanceOf(target);
}

Data::ConcentrationStatistics LinkageAnalysisComputer::totalFragment(LibLumet::Index chamber)
{
    observe(chamber);
    return totalFragmentOf();
}

Data::ConcentrationStatistics LinkageAnalysisComputer::totalFragment(const Chambers& chambers)
{
    observe(chambers);
    return totalFragmentOf();
}

// Copies x and only the keyed gradient entries, which are the only ones that can be non-zero.
LinkageAnalysisComputer::FragmentEstimate LinkageAnalysisComputer::estimate(LibLumet::Index chamber, TargetIndex target)
{
    observe(chamber);
    const auto& solved = m_solver->solve(target);
    FragmentEstimate result;
    result.x = solved.x;
    for (const auto key : solved.keys)
        result.gradient[key] = solved.gradient[key];
    return result;
}

std::vector<std::vector<double>> multinomialCovariance(const std::vector<double>& p, double n)
{
    std::vector<std::vector<double>> covariance(p.size(), std::vector<double>(p.size()));
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < p.size(); ++j)
            covariance[i][j] = n * ((i == j ? p[i] : 0.0) - p[i] * p[j]);
    return covariance;
}

} // namespace Korvan::LibLumetQt::PostProcessors

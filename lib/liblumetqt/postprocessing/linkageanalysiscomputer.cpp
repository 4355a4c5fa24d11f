/*
 * Estimates linkage-analysis results for fragment types from droplet counts. A fetcher reads, for
 * one chamber or a set of chambers, the fraction of droplets in each of the 2^n channel patterns,
 * and a Solver turns those fractions into x_k, the estimated share of droplets holding type k,
 * together with the gradient of ln(1 - x_k) over the fractions. Every public request first calls
 * observe, which refetches and resets the Solver only when the chamber or chamber list differs
 * from the last one, so successive requests on one source share memoized solutions. The per-n
 * pattern tables are built once and shared by all computers through a locked cache.
 */
#include "liblumetqt/postprocessing/linkageanalysiscomputer.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/postprocessing/linkageanalysishelper.h"

#include <gsl/assert>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

namespace Korvan::LibLumetQt::PostProcessors {

namespace {

constexpr double kConfidence = 1.96;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fraction x lies below 1 - exp(-V) exactly when -ln(1 - x) / V lies below 1, the concentration
// concentrationOf would report.
double detectionThreshold()
{
    return 1.0 - std::exp(-LinkageAnalysisComputer::dropletVolume());
}

} // namespace

LinkageAnalysisComputer::IDataFetcher::~IDataFetcher() = default;

std::optional<double> LinkageAnalysisComputer::IDataFetcher::combinationFraction(const Chambers& chambers,
                                                                               TargetIndex combination) const
{
    // A pattern with no matching population has no fraction; the caller then stores NaN for it.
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
    RealDataFetcher(const Data::ExperimentDataSet* dataSet, std::vector<std::uint64_t> channels)
        : m_dataSet(dataSet)
        , m_channels(std::move(channels))
    {
        // With fewer than two channels the population table stays empty, so populationOf finds
        // nothing for any pattern.
        if (m_channels.size() < 2)
            return;
        std::map<std::vector<std::size_t>, Population::Index> byZones;
        // Positions are walked downwards, so when two populations share a zone list the lowest
        // position is written last and wins.
        for (std::size_t position = dataSet->populationCount(); position-- > 0;)
            byZones[dataSet->population(Population::Index(position)).zones] = Population::Index(position);
        const LinkageAnalysisHelper helper(*dataSet, m_channels);
        // One slot per channel pattern, e.g. 3 channels give 8 slots; a pattern without a
        // population keeps an empty slot.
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
        // An index beyond the table, as with fewer than two channels, counts as a pattern without
        // a population.
        return combination < m_populations.size() ? m_populations[combination] : std::nullopt;
    }

    const Data::ExperimentDataSet* m_dataSet;
    std::vector<std::uint64_t> m_channels;
    std::vector<std::optional<Population::Index>> m_populations;
};

namespace {

// The combination tables of n channels: patterns in index order and, per index, its sub-patterns
// ascending. They depend on n only and are shared by every computer.
struct CombinationTables
{
    explicit CombinationTables(std::size_t n)
        : patterns(LinkageAnalysisHelper::allCombinations(n))
    {
        // indexOf maps a pattern's bit mask back to its index, which relies on the patterns being
        // exactly the masks below 2^n.
        std::vector<TargetIndex> indexOf(patterns.size());
        for (TargetIndex k = 0; k < patterns.size(); ++k)
            indexOf[patterns[k]] = k;
        subs.resize(patterns.size());
        negatives.resize(patterns.size());
        for (TargetIndex k = 0; k < patterns.size(); ++k) {
            const auto pattern = patterns[k];
            // Every non-empty proper sub-mask of the pattern.
            for (auto sub = (pattern - 1) & pattern; sub != 0; sub = (sub - 1) & pattern)
                subs[k].push_back(indexOf[sub]);
            std::sort(subs[k].begin(), subs[k].end());
            // The count of channels the pattern lacks; 0 marks the intact fragment and n - 1 a
            // single channel.
            negatives[k] = n - static_cast<std::size_t>(std::popcount(pattern));
        }
    }

    std::vector<LinkageAnalysisHelper::Pattern> patterns;
    std::vector<std::vector<TargetIndex>> subs;
    std::vector<std::size_t> negatives;
};

std::shared_ptr<const CombinationTables> tablesFor(std::size_t n)
{
    static std::mutex mutex;
    static std::map<std::size_t, std::shared_ptr<const CombinationTables>> tables;
    const std::lock_guard<std::mutex> guard(mutex);
    // Tables are built once per channel count under the lock and kept for the program's life, so
    // every computer with that count shares one copy.
    auto& entry = tables[n];
    if (!entry)
        entry = std::make_shared<const CombinationTables>(n);
    return entry;
}

} // namespace

// The memoized estimates of one set of observations. Gradients are kept dense (one row of 2^n
// slots per fragment type, in one block), so that the sums over sub-patterns cost no lookups and
// a request allocates a handful of times only.
struct LinkageAnalysisComputer::Solver
{
    explicit Solver(std::size_t channelCount)
        : n(channelCount)
        , tables(tablesFor(channelCount))
        , size(tables->patterns.size())
        , empty(size - 1)
    {
    }

    void reset(std::vector<double> fractions, std::uint64_t droplets)
    {
        p = std::move(fractions);
        N = static_cast<double>(droplets);
        // The memo arrays leave out the empty pattern, whose fraction is observed rather than
        // solved.
        x.assign(empty, 0.0);
        solved.assign(empty, false);
        gradients.assign(empty * size, 0.0);
    }

    // Row k starts at k * size, so a gradient slot is addressed by pattern index with no lookup.
    double* gradientOf(TargetIndex k) { return gradients.data() + k * size; }

    // Keys of a type's gradient in ascending order: the type itself unless intact, its
    // sub-patterns, the empty pattern.
    std::vector<TargetIndex> keysOf(TargetIndex k) const
    {
        std::vector<TargetIndex> keys;
        const auto& subs = tables->subs[k];
        keys.reserve(subs.size() + 2);
        // An intact type has no p[k] term in its estimate, so its own slot stays out of the keys.
        if (tables->negatives[k] != 0)
            keys.push_back(k);
        keys.insert(keys.end(), subs.begin(), subs.end());
        keys.push_back(empty);
        return keys;
    }

    double solve(TargetIndex k)
    {
        Expects(k < empty);
        if (solved[k])
            return x[k];
        const auto& subs = tables->subs[k];
        // Sub-patterns are solved first, since both the estimate and the gradient below read their
        // x and gradient rows.
        for (const auto s : subs)
            solve(s);

        double* g = gradientOf(k);
        const double pEmpty = p[empty];
        const std::size_t m = tables->negatives[k];
        // m + 1 >= n means one channel is shown, so the type has no sub-patterns.
        if (m + 1 >= n) {
            // A single channel: droplets showing it alone, or nothing.
            const double L = p[k] + pEmpty;
            x[k] = p[k] / L;
            g[k] = -1.0 / L;
            g[empty] = 1.0 / pEmpty - 1.0 / L;
        } else {
            // ln(1 - x_k) = ln p_empty - ln L - sum over the sub-patterns of ln(1 - x_s), with
            // L = 1 for the intact fragment.
            const bool intact = m == 0;
            double L = 1.0;
            if (!intact) {
                L = p[k] + pEmpty;
                for (const auto s : subs)
                    L += p[s];
            }
            double P = 1.0;
            for (const auto s : subs)
                P *= 1.0 - x[s];
            // Two channels with fractions 0.1 for each channel alone, 0.3 for both and 0.5 for
            // empty: each single channel gives x = 0.1 / 0.6 ≈ 0.167, P = (5/6)^2 ≈ 0.694, and the
            // intact type gives x = 1 - 0.5 / 0.694 = 0.28.
            x[k] = 1.0 - pEmpty / (P * L);
            const double inverseL = intact ? 0.0 : 1.0 / L;
            double sumEmpty = 0.0;
            for (const auto s : subs)
                sumEmpty += gradientOf(s)[empty];
            g[empty] = 1.0 / pEmpty - inverseL - sumEmpty;
            // Every sub-pattern's own gradient keys are sub-patterns of k or the empty pattern, so
            // summing over subs covers every term that reaches slot s.
            for (const auto s : subs) {
                double sum = 0.0;
                for (const auto other : subs)
                    sum += gradientOf(other)[s];
                g[s] = -(inverseL + sum);
            }
            if (!intact)
                g[k] = -inverseL;
        }
        solved[k] = true;
        return x[k];
    }

    // g^T K g / N^2 with K = N (diag(p) - p p^T) over the keys' fractions.
    double variance(const std::vector<TargetIndex>& keys, const double* gradient) const
    {
        double squares = 0.0;
        double linear = 0.0;
        // Only the key slots are read; these are exactly the slots solve writes for the row, the
        // rest staying zero from reset.
        for (const auto key : keys) {
            squares += gradient[key] * gradient[key] * p[key];
            linear += gradient[key] * p[key];
        }
        return (squares - linear * linear) / N;
    }

    std::size_t n;
    std::shared_ptr<const CombinationTables> tables;
    std::size_t size;
    TargetIndex empty;
    std::vector<double> p;
    double N = 0;
    std::vector<double> x;
    std::vector<bool> solved;
    std::vector<double> gradients;
    std::variant<std::monostate, LibLumet::Index, Chambers> source;
};

LinkageAnalysisComputer::LinkageAnalysisComputer(const Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr);
    // When another post-processor is applied the channel list stays empty, and any later request
    // then breaks observe's contract of at least two channels.
    if (const auto* linkage = std::get_if<LinkageAnalysis>(&dataSet->postProcessorManager().appliedPostProcessor()))
        m_channels = linkage->channels;
    m_fetcher = std::make_unique<RealDataFetcher>(dataSet, m_channels);
}

// Lets a caller supply its own fetcher and channels in place of the data set.
LinkageAnalysisComputer::LinkageAnalysisComputer(std::unique_ptr<IDataFetcher> fetcher, std::vector<std::uint64_t> channels)
    : m_fetcher(std::move(fetcher))
    , m_channels(std::move(channels))
{
    Expects(m_fetcher != nullptr);
}

LinkageAnalysisComputer::~LinkageAnalysisComputer() = default;

double LinkageAnalysisComputer::dropletVolume()
{
    // Every concentration divides -ln(1 - x) by this value, and the detection threshold is derived
    // from it.
    return 37.5 * 37.5 * 37.5 * 4.1887902047863905 / 1e9;
}

template <typename Source>
void LinkageAnalysisComputer::observe(const Source& source)
{
    Expects(m_channels.size() >= 2);
    if (!m_solver)
        m_solver = std::make_unique<Solver>(m_channels.size());
    // The same chamber, or the same chamber list, as last time keeps the memoized solutions; a
    // different value or a switch between the two kinds refetches all fractions.
    if (const auto* previous = std::get_if<Source>(&m_solver->source); previous != nullptr && *previous == source)
        return;
    std::vector<double> fractions(m_solver->size, kNaN);
    // Each of the 2^n patterns is fetched, empty one included; a missing population leaves NaN.
    for (TargetIndex k = 0; k < fractions.size(); ++k)
        fractions[k] = m_fetcher->combinationFraction(source, k).value_or(kNaN);
    m_solver->reset(std::move(fractions), m_fetcher->totalDroplets(source));
    m_solver->source = source;
}

Data::ConcentrationStatistics LinkageAnalysisComputer::concentrationOf(TargetIndex target)
{
    const double V = dropletVolume();
    const double x = m_solver->solve(target);
    // Below one copy per microlitre the type counts as absent.
    if (x < detectionThreshold())
        return {0.0, 0.0, 0.0, kNaN};
    // value is the Poisson copies per droplet divided by the volume; the interval is value ±
    // kConfidence times the standard deviation of ln(1 - x), divided by V.
    const double value = -std::log(1.0 - x) / V;
    const double sigma = std::sqrt(m_solver->variance(m_solver->keysOf(target), m_solver->gradientOf(target)));
    const double h = kConfidence * sigma / V;
    Data::ConcentrationStatistics result{value, value - h, value + h, 0.0};
    // This equals h / value, the half-width relative to the estimate.
    result.relativeUncertainty = (result.upperBound - result.lowerBound) / (2.0 * value);
    return result;
}

Data::ConcentrationStatistics LinkageAnalysisComputer::relativeAbundanceOf(TargetIndex target)
{
    double total = 0.0;
    // Every type is solved here, so one relative-abundance request fills the whole memo for the
    // current source.
    for (TargetIndex j = 0; j < m_solver->empty; ++j)
        total += std::log(1.0 - m_solver->solve(j));
    const double x = m_solver->solve(target);
    if (x < detectionThreshold())
        return {0.0, 0.0, 0.0, kNaN};
    const double own = std::log(1.0 - x);
    const double value = own / total;
    // The gradient of ln R: that of ln(-ln(1 - x_k)) minus that of ln(-ln p_empty).
    const auto keys = m_solver->keysOf(target);
    std::vector<double> gradient(m_solver->gradientOf(target), m_solver->gradientOf(target) + m_solver->size);
    for (const auto key : keys)
        gradient[key] /= own;
    // The second term of the gradient has only the empty-pattern slot, which loses 1 / (total ·
    // p_empty).
    gradient[m_solver->empty] -= 1.0 / (total * m_solver->p[m_solver->empty]);
    const double spread = kConfidence * std::sqrt(m_solver->variance(keys, gradient.data()));
    Data::ConcentrationStatistics result{value, 0.0, 0.0, 0.0};
    if (value > 0.0) {
        // The interval is symmetric on the log scale: value 0.2 with spread 0.1 gives bounds of
        // about 0.181 and 0.221.
        result.lowerBound = std::exp(std::log(value) - spread);
        result.upperBound = std::exp(std::log(value) + spread);
    }
    result.relativeUncertainty = (result.upperBound - result.lowerBound) / (2.0 * value);
    return result;
}

Data::ConcentrationStatistics LinkageAnalysisComputer::totalFragmentOf()
{
    double value = 0.0;
    for (TargetIndex j = 0; j < m_solver->empty; ++j)
        value += concentrationOf(j).value;
    const double V = dropletVolume();
    const double pEmpty = m_solver->p[m_solver->empty];
    // Only the empty fraction enters: ln p_empty has variance (1 - p_empty) / (N · p_empty),
    // scaled by 1 / V^2 for the concentration.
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

LinkageAnalysisComputer::FragmentEstimate LinkageAnalysisComputer::estimate(LibLumet::Index chamber, TargetIndex target)
{
    observe(chamber);
    FragmentEstimate result;
    result.x = m_solver->solve(target);
    // Only the key slots are copied, the slots solve fills for this type.
    for (const auto key : m_solver->keysOf(target))
        result.gradient[key] = m_solver->gradientOf(target)[key];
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

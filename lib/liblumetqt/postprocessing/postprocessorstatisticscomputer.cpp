/*
 * Computes the applied analysis's per-row results for one chamber or for a pooled list of
 * chambers. compute dispatches on the applied variant. For CNV, MAF and GEX it builds a
 * RatioInput, through ChamberInput or PooledInput as chosen from the source type by inputFor, and
 * hands it to the ratio formulas. Linkage goes to LinkageAnalysisComputer. For a single chamber,
 * linkageRows computes every linkage row of that chamber at once into a mutex-guarded cache. The
 * cache is rebuilt when the statistics revision, the applied channels or any population's zones
 * differ; pooled linkage requests are computed afresh each time.
 */
#include "liblumetqt/postprocessing/postprocessorstatisticscomputer.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/postprocessing/linkageanalysiscomputer.h"
#include "liblumetqt/statistics/pooledconcentration.h"
#include "liblumetqt/postprocessing/ratioinput.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"

#include <gsl/assert>

#include <limits>
#include <type_traits>

namespace Korvan::LibLumetQt::Data {

namespace {

using PostProcessors::RatioInput;
using PostProcessors::TargetIndex;

// The target's own statistics in one chamber; N is the droplets classified for the target.
class ChamberInput
{
public:
    // Holds the data set by reference, so an instance lives only inside the compute call that
    // makes it.
    ChamberInput(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
        : m_dataSet(dataSet)
        , m_chamber(chamber)
    {
    }

    // Reads the target's and each reference's statistics in the chamber; reference concentrations
    // are folded into one geometric mean, while reference positives stay separate for the variance
    // sum.
    RatioInput make(Population::Index target, const std::vector<Population::Index>& references) const
    {
        const auto& statistics = m_dataSet.populationStatistics(m_chamber, target);
        RatioInput input;
        input.targetConcentration = statistics.dilutedConcentration;
        input.targetPositives = static_cast<double>(statistics.positives);
        // N is the target's classified droplets only; the reference fractions are taken over this
        // same N. Example: 300 positives and 700 negatives give N = 1000.
        input.dropletCount = static_cast<double>(statistics.positives + statistics.negatives);
        std::vector<double> concentrations;
        for (const auto reference : references) {
            const auto& own = m_dataSet.populationStatistics(m_chamber, reference);
            concentrations.push_back(own.dilutedConcentration);
            input.referencePositives.push_back(static_cast<double>(own.positives));
        }
        // geometricMean requires a non-empty list: CNV and MAF pass one reference, and GEX is
        // checked for one before make is called.
        input.referenceGeometricMean = PostProcessors::geometricMean(concentrations);
        return input;
    }

private:
    const ExperimentDataSet& m_dataSet;
    LibLumet::Index m_chamber;
};

// The pooled statistics of a list of chambers; N is every buffered droplet of the list.
class PooledInput
{
public:
    // Keeps a reference to the caller's chamber list, which must outlive this object; compute
    // passes its own parameter, which does.
    PooledInput(const ExperimentDataSet& dataSet, const std::vector<LibLumet::Index>& chambers)
        : m_dataSet(dataSet)
        , m_chambers(chambers)
    {
        Expects(!chambers.empty());
    }

    RatioInput make(Population::Index target, const std::vector<Population::Index>& references) const
    {
        // The pooled target supplies the concentration, the positives and N; reference positives
        // below are divided by this same N.
        const PooledConcentration pooledTarget(&m_dataSet, target, &m_chambers);
        RatioInput input;
        input.targetConcentration = pooledTarget.concentration();
        input.targetPositives = static_cast<double>(pooledTarget.positiveCount());
        input.dropletCount = static_cast<double>(pooledTarget.dropletCount());
        std::vector<double> concentrations;
        for (const auto reference : references) {
            const PooledConcentration pooled(&m_dataSet, reference, &m_chambers);
            concentrations.push_back(pooled.concentration());
            input.referencePositives.push_back(static_cast<double>(pooled.positiveCount()));
        }
        input.referenceGeometricMean = PostProcessors::geometricMean(concentrations);
        return input;
    }

private:
    const ExperimentDataSet& m_dataSet;
    const std::vector<LibLumet::Index>& m_chambers;
};

// Relative abundance and total fragment exist only under a linkage analysis; any other applied
// analysis answers zeros, as None does for every request.
bool isLinkage(const ExperimentDataSet& dataSet)
{
    // Checks the applied configuration only, not the temporary one being edited.
    return std::holds_alternative<PostProcessors::LinkageAnalysis>(dataSet.postProcessorManager().appliedPostProcessor());
}

template <typename Source>
auto inputFor(const ExperimentDataSet& dataSet, const Source& source)
{
    // Only the chosen branch is instantiated, so the deduced return type is ChamberInput for a
    // single chamber index and PooledInput for anything else.
    if constexpr (std::is_same_v<Source, LibLumet::Index>)
        return ChamberInput(dataSet, source);
    else
        return PooledInput(dataSet, source);
}

} // namespace

// Every row of one chamber under the applied linkage analysis.
struct PostProcessorStatisticsComputer::LinkageRows
{
    // Indexed by target row: row 0 is the intact fragment, then the channel combinations.
    std::vector<ConcentrationStatistics> concentrations;
    // Same row indexing as concentrations.
    std::vector<ConcentrationStatistics> abundances;
    ConcentrationStatistics total;
};

// What the kept rows were computed from, and the rows by chamber position.
struct PostProcessorStatisticsComputer::LinkageCache
{
    // The population statistics revision the rows were computed under.
    std::uint64_t revision = 0;
    std::vector<std::uint64_t> channels;
    // Each population's zones, by population position, at the time the rows were computed.
    std::vector<std::vector<std::size_t>> populationZones;
    // Indexed by chamber position; a null entry is a chamber not computed yet.
    std::vector<std::shared_ptr<const LinkageRows>> chambers;
};

PostProcessorStatisticsComputer::PostProcessorStatisticsComputer(ExperimentDataSet* dataSet)
    : QObject(dataSet)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

PostProcessorStatisticsComputer::~PostProcessorStatisticsComputer() = default;

std::shared_ptr<const PostProcessorStatisticsComputer::LinkageRows> PostProcessorStatisticsComputer::linkageRows(LibLumet::Index chamber) const
{
    // Throws std::bad_variant_access unless linkage is applied; every caller checks the applied
    // kind first.
    const auto& linkage = std::get<PostProcessors::LinkageAnalysis>(m_dataSet->postProcessorManager().appliedPostProcessor());
    const auto revision = m_dataSet->populationStatisticsComputer().revision();
    // The combination populations are found by their zones, which may change without a change
    // of the statistics' revision until they are recomputed: they are compared too.
    const std::size_t populations = m_dataSet->populationCount();
    const auto zonesOf = [this](std::size_t position) -> const std::vector<std::size_t>& {
        return m_dataSet->population(Population::Index(position)).zones;
    };
    // A different population count already counts as changed zones, before any list is compared.
    const auto sameZones = [&](const std::vector<std::vector<std::size_t>>& kept) {
        if (kept.size() != populations)
            return false;
        for (std::size_t position = 0; position < populations; ++position) {
            if (kept[position] != zonesOf(position))
                return false;
        }
        return true;
    };

    // The check, the rebuild and the computation of a chamber's rows all run under the lock, so
    // concurrent requests for uncomputed chambers wait for each other.
    const std::lock_guard<std::mutex> guard(m_linkageMutex);
    // Any mismatch discards the rows of every chamber, not only the requested one.
    if (!m_linkageCache || m_linkageCache->revision != revision || m_linkageCache->channels != linkage.channels
        || !sameZones(m_linkageCache->populationZones)) {
        m_linkageCache = std::make_unique<LinkageCache>();
        m_linkageCache->revision = revision;
        m_linkageCache->channels = linkage.channels;
        for (std::size_t position = 0; position < populations; ++position)
            m_linkageCache->populationZones.push_back(zonesOf(position));
    }
    auto& chambers = m_linkageCache->chambers;
    // Grows on demand. Example: a request for position 5 in an empty list resizes it to 6, leaving
    // slots 0 to 4 null until asked for.
    if (chamber.position >= chambers.size())
        chambers.resize(chamber.position + 1);
    auto& kept = chambers[chamber.position];
    if (!kept) {
        // One computer solves every fragment type of the chamber once for all rows.
        PostProcessors::LinkageAnalysisComputer computer(m_dataSet);
        auto rows = std::make_shared<LinkageRows>();
        // 2^n - 1 rows for n channels, matching the row bound that compute checks.
        const auto count = PostProcessors::targetCount(m_dataSet->postProcessorManager().appliedPostProcessor());
        rows->concentrations.reserve(count);
        rows->abundances.reserve(count);
        for (TargetIndex target = 0; target < count; ++target)
            rows->concentrations.push_back(computer.concentration(chamber, target));
        for (TargetIndex target = 0; target < count; ++target)
            rows->abundances.push_back(computer.relativeAbundance(chamber, target));
        rows->total = computer.totalFragment(chamber);
        kept = std::move(rows);
    }
    // A shared pointer lets the caller keep reading these rows after the lock is released, even if
    // a later call replaces the cache.
    return kept;
}

template <typename Source>
ConcentrationStatistics PostProcessorStatisticsComputer::compute(const Source& source, TargetIndex target) const
{
    const auto& configuration = m_dataSet->postProcessorManager().appliedPostProcessor();
    // None has no rows, yet tables may still ask for one while they follow a change of analysis:
    // every request answers zeros.
    if (std::holds_alternative<PostProcessors::None>(configuration))
        return {};
    Expects(target < PostProcessors::targetCount(configuration));
    // Removing a population leaves the applied set-up naming it: such a row is undefined, as the
    // tables show degenerate results.
    if (!PostProcessors::namesExistingPopulations(configuration, target, m_dataSet->populationCount())) {
        const double undefined = std::numeric_limits<double>::quiet_NaN();
        // All four fields are NaN: value, lower bound, upper bound and relative uncertainty.
        return {undefined, undefined, undefined, undefined};
    }
    return std::visit(
        [&](const auto& analysis) -> ConcentrationStatistics {
            using T = std::decay_t<decltype(analysis)>;
            // Unreached after the early return, but it keeps the lambda defined for every
            // alternative, as std::visit requires.
            if constexpr (std::is_same_v<T, PostProcessors::None>) {
                return {};
            } else if constexpr (std::is_same_v<T, PostProcessors::LinkageAnalysis>) {
                // A single chamber reads the cached rows; a chamber list has no cache and is
                // computed directly.
                if constexpr (std::is_same_v<Source, LibLumet::Index>) {
                    return linkageRows(source)->concentrations[target];
                } else {
                    PostProcessors::LinkageAnalysisComputer linkage(m_dataSet);
                    return linkage.concentration(source, target);
                }
            } else {
                // The row is within targets by the Expects above.
                const auto& entry = analysis.targets[target];
                const auto input = inputFor(*m_dataSet, source);
                if constexpr (std::is_same_v<T, PostProcessors::Cnv>) {
                    // The braces build a one-element reference list, which cnvStatistics requires.
                    return PostProcessors::cnvStatistics(input.make(entry.target, {entry.reference}), entry.cnRef());
                } else if constexpr (std::is_same_v<T, PostProcessors::Maf>) {
                    return PostProcessors::mafStatistics(input.make(entry.target, {entry.reference}));
                } else {
                    // A GEX row may hold an empty reference list; the ratio needs at least one
                    // reference.
                    Expects(!entry.references.empty());
                    return PostProcessors::gexStatistics(input.make(entry.target, entry.references));
                }
            }
        },
        configuration);
}

ConcentrationStatistics PostProcessorStatisticsComputer::targetValue(LibLumet::Index chamber, TargetIndex target) const
{
    return compute(chamber, target);
}

ConcentrationStatistics PostProcessorStatisticsComputer::targetValue(std::vector<LibLumet::Index> chambers, TargetIndex target) const
{
    // Also checked here, in the public entry point, before compute builds a PooledInput.
    Expects(!chambers.empty());
    return compute(chambers, target);
}

ConcentrationStatistics PostProcessorStatisticsComputer::relativeAbundance(LibLumet::Index chamber, TargetIndex target) const
{
    // The linkage check comes before linkageRows, whose std::get would otherwise throw for any
    // other kind.
    if (!isLinkage(*m_dataSet))
        return {};
    const auto rows = linkageRows(chamber);
    // Guards the row against the cached row count rather than the current configuration.
    Expects(target < rows->abundances.size());
    return rows->abundances[target];
}

ConcentrationStatistics PostProcessorStatisticsComputer::relativeAbundance(std::vector<LibLumet::Index> chambers,
                                                                           TargetIndex target) const
{
    Expects(!chambers.empty());
    if (!isLinkage(*m_dataSet))
        return {};
    // Pooled abundances are not cached: each request solves the list again.
    PostProcessors::LinkageAnalysisComputer linkage(m_dataSet);
    return linkage.relativeAbundance(chambers, target);
}

ConcentrationStatistics PostProcessorStatisticsComputer::totalFragment(LibLumet::Index chamber) const
{
    if (!isLinkage(*m_dataSet))
        return {};
    // The total is computed together with the rows, at the chamber's first request.
    return linkageRows(chamber)->total;
}

ConcentrationStatistics PostProcessorStatisticsComputer::totalFragment(std::vector<LibLumet::Index> chambers) const
{
    Expects(!chambers.empty());
    if (!isLinkage(*m_dataSet))
        return {};
    PostProcessors::LinkageAnalysisComputer linkage(m_dataSet);
    return linkage.totalFragment(chambers);
}

} // namespace Korvan::LibLumetQt::Data

/*
 * Keeps, per buffered chamber, droplet counts by zone list and the statistics of every population,
 * and recomputes them only when the data set calls in. computeAll and countChamber walk each
 * chamber's droplets once into zoneLists and zoneCounts. statisticsWith then takes a population's
 * counts from those lists and turns them into Poisson concentrations scaled by the dilution
 * factor. Parallel tasks each write only their own chamber's entry, and populationUpdated is
 * emitted from the calling thread. Every public method that changes state calls changed() first,
 * so revision() rises with each change, and the population edits end by checking isConsistent.
 */
#include "liblumetqt/statistics/populationstatisticscomputer.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/statistics/poisson.h"
#include "liblumetqt/statistics/populationseparability.h"
#include "liblumetqt/zoning/populationchannels.h"

#include <gsl/assert>
#include <gsl/narrow>

// Qt's emit macro would rewrite a oneTBB member of the same name.
#pragma push_macro("emit")
#undef emit
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::LibLumetQt::Data {

namespace {

// A population's statistics in a chamber, its separability already known.
PopulationStatistics statisticsWith(const ExperimentDataSet& dataSet, const PopulationStatisticsComputer::ChamberStatistics& entry,
                                    LibLumet::Index chamber, Population::Index population, double separability)
{
    const auto& definition = dataSet.population(population);
    // A chamber's own droplet volume takes precedence; the data set's common volume is used only
    // when the chamber has none.
    const double volume = dataSet.chamberDropletVolume(chamber).value_or(dataSet.dropletVolume());
    // Zone lists are as current as the buffers: the union of the population's zones counts every
    // droplet once, however many of its zones hold it.
    const auto counts = Zoning::countPopulation(entry.zoneLists, definition, dataSet.zoneCount());

    PopulationStatistics statistics;
    statistics.positives = counts.positives;
    statistics.negatives = counts.negatives;
    // k positives out of n droplets; gsl::narrow throws rather than silently round a count that a
    // double cannot hold exactly, above 2^53.
    const auto k = gsl::narrow<double>(counts.positives);
    const auto n = gsl::narrow<double>(counts.positives + counts.negatives);
    statistics.concentration = LibLumet::poissonConcentration(volume, k, n);
    statistics.concentrationMin = LibLumet::poissonConcentrationLower(volume, k, n);
    statistics.concentrationMax = LibLumet::poissonConcentrationUpper(volume, k, n);
    statistics.relativeUncertainty = LibLumet::poissonRelativeUncertainty(volume, k, n);
    statistics.separability = separability;
    // With no dilution factor, the diluted values equal the plain ones. Scaling by a constant
    // leaves the relative uncertainty unchanged, so it is copied: factor 10 turns 2.0 ± 5 % into
    // 20 ± 5 %.
    const double factor = dataSet.dilutionFactor(chamber, population).value_or(1.0);
    statistics.dilutedConcentration = factor * statistics.concentration;
    statistics.dilutedConcentrationMin = factor * statistics.concentrationMin;
    statistics.dilutedConcentrationMax = factor * statistics.concentrationMax;
    statistics.dilutedRelativeUncertainty = statistics.relativeUncertainty;
    return statistics;
}

} // namespace

PopulationStatisticsComputer::PopulationStatisticsComputer(ExperimentDataSet* dataSet)
    : QObject(dataSet)
    , m_dataSet(dataSet)
{
    // The data set is also the QObject parent, so it deletes this computer along with itself.
    Expects(dataSet != nullptr);
}

void PopulationStatisticsComputer::computeAll()
{
    // Bumped before any entry changes, so readers holding derived results know to compute them
    // again.
    changed();
    const std::size_t chambers = m_dataSet->pipeline().bufferModel().bufferCount();
    // Entries follow the buffer count. Buffered positions beyond the data set's chambers are not
    // recounted: their statistics are re-evaluated from the zone lists they already hold.
    m_chambers.resize(chambers);
    const std::size_t counted = std::min(m_dataSet->chamberCount(), chambers);
    const std::size_t populations = m_dataSet->populationCount();
    // The channel lists are built only when at least one chamber will use them.
    const auto channels = chambers == 0 ? std::vector<std::vector<std::size_t>>{} : populationChannelLists(*m_dataSet);
    // Each task writes only m_chambers[position], and the vector was resized beforehand, so tasks
    // share no writable state and need no lock.
    tbb::parallel_for(std::size_t{0}, chambers, [&](std::size_t position) {
        Expects(position < m_dataSet->pipeline().chamberCount());
        // Counted in the same task, the chamber's zone lists are still in the cache for the walks.
        if (position < counted)
            countChamber(position);
        auto& entry = m_chambers[position];
        entry.dropletCount = m_dataSet->pipeline().bufferModel().buffer(position).droplets().size();
        // Resizing to the current population count keeps each entry's statistics aligned with the
        // data set's populations.
        entry.populations.resize(populations);
        // The separability of every population from the same walks over the chamber's droplets.
        const auto separabilities = populationSeparabilities(*m_dataSet, LibLumet::Index(position), channels);
        for (std::size_t population = 0; population < populations; ++population)
            entry.populations[population] = statisticsWith(*m_dataSet, entry, LibLumet::Index(position), Population::Index(population),
                                                           separabilities[population].separability);
    });
    // Signals go out only after every chamber is done, once per population in index order, from
    // the calling thread rather than from the tasks.
    for (std::size_t population = 0; population < populations; ++population)
        emit populationUpdated(Population::Index(population));
}

void PopulationStatisticsComputer::countChamber(std::size_t position)
{
    // One walk over the chamber's droplets counts every zone and every zone list at once.
    auto& entry = m_chambers[position];
    const auto& buffer = m_dataSet->pipeline().bufferModel().buffer(position).droplets();
    entry.zoneLists = Zoning::ZoneListCounts::of(buffer);
    // zoneCounts is derived from the zone lists just built, so both describe the same buffer.
    entry.zoneCounts = entry.zoneLists.countsInZones(m_dataSet->zoneCount());
}

void PopulationStatisticsComputer::updateZoneCounts()
{
    changed();
    // Only positions present both in the data set and in the entry list are recounted. Population
    // statistics are left as they were, and no signal is emitted.
    const std::size_t chambers = std::min(m_dataSet->chamberCount(), m_chambers.size());
    tbb::parallel_for(std::size_t{0}, chambers, [&](std::size_t position) { countChamber(position); });
}

void PopulationStatisticsComputer::updateNewZoneCounts()
{
    const std::size_t zones = m_dataSet->zoneCount();
    // No chamber's earlier zone count may exceed the current one; this is checked before the
    // recount replaces them.
    for (const auto& entry : m_chambers)
        Expects(zones >= entry.zoneCounts.size());
    updateZoneCounts();
}

PopulationStatistics PopulationStatisticsComputer::computeStatistics(LibLumet::Index chamber,
                                                                     Population::Index population) const
{
    Expects(population.position < m_dataSet->populationCount());
    Expects(chamber.position < m_dataSet->chamberCount() && chamber.position < m_chambers.size());
    Expects(chamber.position < m_dataSet->pipeline().chamberCount());
    // Separability is computed afresh for this one population, while the counts come from the
    // stored zone lists; nothing is stored here.
    return statisticsWith(*m_dataSet, m_chambers[chamber.position], chamber, population, separabilityScore(chamber, population));
}

double PopulationStatisticsComputer::separabilityScore(LibLumet::Index chamber, Population::Index population) const
{
    return populationSeparability(*m_dataSet, chamber, population).separability;
}

void PopulationStatisticsComputer::updateStatistics(LibLumet::Index chamber, Population::Index population)
{
    changed();
    Expects(population.position < m_dataSet->populationCount());
    Expects(chamber.position < m_dataSet->chamberCount() && chamber.position < m_chambers.size());
    // Only this chamber's entry is written, which is what lets different chambers be updated at
    // the same time.
    auto& entry = m_chambers[chamber.position];
    Expects(population.position < entry.populations.size());
    entry.populations[population.position] = computeStatistics(chamber, population);
    emit populationUpdated(population);
}

void PopulationStatisticsComputer::addPopulation()
{
    changed();
    // The new population is the last index of each entry, and the data set must already list it
    // for computeStatistics. populationUpdated fires once per chamber for it, so three chambers
    // give three signals.
    for (std::size_t position = 0; position < m_chambers.size(); ++position) {
        auto& entry = m_chambers[position];
        entry.populations.emplace_back();
        const Population::Index population(entry.populations.size() - 1);
        entry.populations.back() = computeStatistics(LibLumet::Index(position), population);
        emit populationUpdated(population);
    }
    Ensures(isConsistent());
}

void PopulationStatisticsComputer::addEmptyPopulation()
{
    changed();
    // Each entry gets zeroed statistics for updateStatistics to overwrite later; no signal is
    // emitted here.
    for (auto& entry : m_chambers)
        entry.populations.emplace_back();
    Ensures(isConsistent());
}

void PopulationStatisticsComputer::removePopulation(Population::Index population)
{
    changed();
    // Narrowed once for the iterator offset; gsl::narrow throws for an index beyond 32 signed
    // bits.
    const auto position = gsl::narrow<std::int32_t>(population.position);
    for (auto& entry : m_chambers) {
        Expects(population.position < entry.populations.size());
        entry.populations.erase(entry.populations.begin() + position);
    }
    Ensures(isConsistent());
}

void PopulationStatisticsComputer::removeChambers(const std::vector<LibLumet::Index>& chambers)
{
    changed();
    // Erasing shifts later entries down, so positions must come highest first. {3, 1} erases
    // entries 3 and then 1, while {1, 3} would erase entry 1 and then the one that was 4.
    for (const auto chamber : chambers) {
        const auto position = gsl::narrow<std::int32_t>(chamber.position);
        Expects(chamber.position < m_chambers.size());
        m_chambers.erase(m_chambers.begin() + position);
    }
}

const PopulationStatistics& PopulationStatisticsComputer::statistics(LibLumet::Index chamber,
                                                                     Population::Index population) const
{
    // The reference points into m_chambers and is invalidated by any later resize, erase or append
    // to it or to this entry's populations.
    Expects(chamber.position < m_chambers.size());
    Expects(population.position < m_chambers[chamber.position].populations.size());
    return m_chambers[chamber.position].populations[population.position];
}

std::uint64_t PopulationStatisticsComputer::dropletCount(LibLumet::Index chamber) const
{
    return chamber.position < m_chambers.size() ? m_chambers[chamber.position].dropletCount : 0;
}

bool PopulationStatisticsComputer::isConsistent() const
{
    // Consistent means one entry per data-set chamber and, in each entry, one record per
    // population; with no chambers and no entries it holds.
    if (m_chambers.size() != m_dataSet->chamberCount())
        return false;
    const std::size_t populations = m_dataSet->populationCount();
    return std::all_of(m_chambers.begin(), m_chambers.end(),
                       [&](const ChamberStatistics& entry) { return entry.populations.size() == populations; });
}

const PopulationStatisticsComputer::ChamberStatistics& PopulationStatisticsComputer::chamberStatistics(
    LibLumet::Index chamber) const
{
    Expects(chamber.position < m_chambers.size());
    return m_chambers[chamber.position];
}

} // namespace Korvan::LibLumetQt::Data

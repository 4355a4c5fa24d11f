#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/statistics/populationstatistics.h"
#include "liblumetqt/zoning/zonelistcounts.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::Data {

class ExperimentDataSet;

// Per chamber and population of the loaded experiment: counts, concentrations and separability,
// computed from counts of the buffered droplets by zone list, so that a population's statistics
// never walk the droplets again. The data set drives every recomputation; reads never recompute.
// A population's positives are the droplets in any of its zones, each once, also when polygon
// zones overlap.
class PopulationStatisticsComputer : public QObject
{
    Q_OBJECT

public:
    struct ChamberStatistics
    {
        std::uint64_t dropletCount = 0;
        std::vector<PopulationStatistics> populations;
        // Entry z: buffered droplets whose zone list holds zone z.
        std::vector<std::uint64_t> zoneCounts;
        // The buffered droplets by whole zone list, from which unions are counted.
        Zoning::ZoneListCounts zoneLists;
    };

    // Contract: not null; the data set is also the parent.
    explicit PopulationStatisticsComputer(ExperimentDataSet* dataSet);

    // Recounts zones and recomputes every chamber and population in parallel, then emits
    // populationUpdated for each population in order, on the calling thread.
    void computeAll();
    void updateZoneCounts();
    // After zones were added: the zone lists of every droplet may have changed, so the chambers
    // are recounted; contract: the zone count did not decrease.
    void updateNewZoneCounts();
    PopulationStatistics computeStatistics(LibLumet::Index chamber, Population::Index population) const;
    // Safe to call concurrently for different chambers. Emits populationUpdated on the calling
    // thread.
    void updateStatistics(LibLumet::Index chamber, Population::Index population);
    // For the population just appended; emits populationUpdated once per chamber.
    void addPopulation();
    // For the population just appended: empty statistics in every chamber, for updateStatistics to
    // fill (the long part, kept off the thread that appends).
    void addEmptyPopulation();
    void removePopulation(Population::Index population);
    // Positions in descending order; each is narrowed to 32 signed bits first.
    void removeChambers(const std::vector<LibLumet::Index>& chambers);

    const PopulationStatistics& statistics(LibLumet::Index chamber, Population::Index population) const;
    // 0 for a position beyond the list.
    std::uint64_t dropletCount(LibLumet::Index chamber) const;
    bool isConsistent() const;
    std::size_t chamberEntryCount() const { return m_chambers.size(); }
    const ChamberStatistics& chamberStatistics(LibLumet::Index chamber) const;
    // Grows with every change of the statistics, the zone counts or the chamber entries, so that
    // readers keeping results derived from them know when to compute those again.
    std::uint64_t revision() const { return m_revision.load(std::memory_order_acquire); }

signals:
    void populationUpdated(Korvan::LibLumetQt::Population::Index population_index);

private:
    void countChamber(std::size_t position);
    double separabilityScore(LibLumet::Index chamber, Population::Index population) const;

    ExperimentDataSet* m_dataSet;
    void changed() { m_revision.fetch_add(1, std::memory_order_acq_rel); }

    std::vector<ChamberStatistics> m_chambers;
    std::atomic<std::uint64_t> m_revision{0};
};

} // namespace Korvan::LibLumetQt::Data

#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/populationindex.h"

#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::Data {

class ExperimentDataSet;

// Counts and Poisson concentration of one population over a group of chambers analysed as one
// sample: the chambers' counts are added up and the Poisson formulas applied to the sums, with
// one mean droplet volume and the dilution factor of the first chamber. Built on demand and
// dropped after use; the data set and the chamber list must outlive it.
class PooledConcentration
{
public:
    // Contract: the list is not empty and every position is valid for the data set.
    PooledConcentration(const ExperimentDataSet* dataSet, Population::Index population,
                        const std::vector<LibLumet::Index>* chambers);

    // Copies per microlitre, dilution applied.
    double concentration() const;
    double concentrationMin() const;
    double concentrationMax() const;
    // Without the dilution, which cancels.
    double relativeUncertainty() const;
    double dilution() const { return m_dilution; }
    // The mean droplet volume (microlitres) of the classified droplets, from the current counts.
    double meanDropletVolume() const;
    // From the current statistics, not the sums taken at construction.
    std::uint64_t positiveCount() const;
    std::uint64_t negativeCount() const;
    std::uint64_t dropletCount() const;

private:
    double volumeFromCurrentCounts() const;
    double total() const;

    const ExperimentDataSet* m_dataSet;
    Population::Index m_population;
    const std::vector<LibLumet::Index>* m_chambers;
    double m_dilution = 1.0;
    std::uint64_t m_positives = 0;
    std::uint64_t m_negatives = 0;
    double m_volume = 0;
};

} // namespace Korvan::LibLumetQt::Data

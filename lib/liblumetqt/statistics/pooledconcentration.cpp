#include "liblumetqt/statistics/pooledconcentration.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/statistics/poisson.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::Data {

namespace {

double chamberVolume(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    return dataSet.chamberDropletVolume(chamber).value_or(dataSet.dropletVolume());
}

} // namespace

PooledConcentration::PooledConcentration(const ExperimentDataSet* dataSet, Population::Index population,
                                         const std::vector<LibLumet::Index>* chambers)
    : m_dataSet(dataSet)
    , m_population(population)
    , m_chambers(chambers)
{
    Expects(dataSet != nullptr && chambers != nullptr && !chambers->empty());
    m_dilution = dataSet->dilutionFactor(chambers->front(), population).value_or(1.0);
    for (const auto chamber : *chambers) {
        const auto& statistics = dataSet->populationStatistics(chamber, population);
        m_positives += statistics.positives;
        m_negatives += statistics.negatives;
    }
    m_volume = volumeFromCurrentCounts();
}

double PooledConcentration::volumeFromCurrentCounts() const
{
    // Each chamber's volume weighs with the droplets this population classifies there, the same
    // droplets the counts are taken of. Weighing with all buffered droplets instead would inflate
    // the volume of a population with its own negative zones, whose classified droplets are fewer,
    // and a one-chamber pooling would then differ from its chamber.
    double weighted = 0;
    std::uint64_t classified = 0;
    for (const auto chamber : *m_chambers) {
        const auto& statistics = m_dataSet->populationStatistics(chamber, m_population);
        const std::uint64_t droplets = statistics.positives + statistics.negatives;
        weighted += static_cast<double>(droplets) * chamberVolume(*m_dataSet, chamber);
        classified += droplets;
    }
    // Without a classified droplet the concentration is 0 whatever the volume; the first chamber's
    // volume keeps the bounds equal to those of that chamber.
    if (classified == 0)
        return chamberVolume(*m_dataSet, m_chambers->front());
    return weighted / static_cast<double>(classified);
}

double PooledConcentration::total() const
{
    return static_cast<double>(m_positives + m_negatives);
}

double PooledConcentration::concentration() const
{
    return LibLumet::poissonConcentration(m_volume, static_cast<double>(m_positives), total()) * m_dilution;
}

double PooledConcentration::concentrationMin() const
{
    return LibLumet::poissonConcentrationLower(m_volume, static_cast<double>(m_positives), total()) * m_dilution;
}

double PooledConcentration::concentrationMax() const
{
    return LibLumet::poissonConcentrationUpper(m_volume, static_cast<double>(m_positives), total()) * m_dilution;
}

double PooledConcentration::relativeUncertainty() const
{
    return LibLumet::poissonRelativeUncertainty(m_volume, static_cast<double>(m_positives), total());
}

double PooledConcentration::meanDropletVolume() const
{
    return volumeFromCurrentCounts();
}

std::uint64_t PooledConcentration::positiveCount() const
{
    std::uint64_t sum = 0;
    for (const auto chamber : *m_chambers)
        sum += m_dataSet->populationStatistics(chamber, m_population).positives;
    return sum;
}

std::uint64_t PooledConcentration::negativeCount() const
{
    std::uint64_t sum = 0;
    for (const auto chamber : *m_chambers)
        sum += m_dataSet->populationStatistics(chamber, m_population).negatives;
    return sum;
}

std::uint64_t PooledConcentration::dropletCount() const
{
    std::uint64_t sum = 0;
    for (const auto chamber : *m_chambers)
        sum += m_dataSet->dropletCount(chamber);
    return sum;
}

} // namespace Korvan::LibLumetQt::Data

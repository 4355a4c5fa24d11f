/*
 * Stores populations in a vector whose positions serve as their indices. Lookups and removal check
 * the position against the size with a GSL contract.
 */
#include "liblumetqt/zoning/populationholder.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <utility>

namespace Korvan::LibLumetQt::Population {

PopulationHolder::PopulationHolder(std::vector<Population> populations)
    : m_populations(std::move(populations))
{
}

Index PopulationHolder::add()
{
    // The new population is value-initialised and always lands at the end, so its index is the old
    // size.
    m_populations.emplace_back();
    return Index(m_populations.size() - 1);
}

void PopulationHolder::remove(Index population)
{
    Expects(population.position < m_populations.size());
    // The position is narrowed to int before the iterator offset, so it must fit that range.
    const auto position = gsl::narrow<int>(population.position);
    // Erasing shifts every later population down by one, so indices held past this one now name a
    // different population.
    m_populations.erase(m_populations.begin() + position);
}

const QString& PopulationHolder::name(Index population) const
{
    return at(population).name;
}

Population& PopulationHolder::at(Index population)
{
    Expects(population.position < m_populations.size());
    return m_populations[population.position];
}

const Population& PopulationHolder::at(Index population) const
{
    Expects(population.position < m_populations.size());
    return m_populations[population.position];
}

} // namespace Korvan::LibLumetQt::Population

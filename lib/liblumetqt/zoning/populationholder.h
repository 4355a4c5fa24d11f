#pragma once

#include "liblumetqt/zoning/population.h"
#include "liblumetqt/model/populationindex.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt::Population {

// The ordered list of an experiment's populations; a population's position is its Index, and
// removing one moves every later population down by one.
class PopulationHolder
{
public:
    PopulationHolder() = default;
    explicit PopulationHolder(std::vector<Population> populations);

    // Appends an empty population (no name, invalid colour, no zone) and returns its index.
    Index add();
    // Contract: below the count. A position beyond the signed 32-bit range throws
    // gsl::narrowing_error before anything changes.
    void remove(Index population);

    std::size_t size() const { return m_populations.size(); }
    const QString& name(Index population) const;
    Population& at(Index population);
    const Population& at(Index population) const;
    std::vector<Population> populations() const { return m_populations; }

private:
    std::vector<Population> m_populations;
};

} // namespace Korvan::LibLumetQt::Population

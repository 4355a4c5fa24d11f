#pragma once

#include "liblumetqt/zoning/populationholder.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/zoning/zoning.h"
#include "liblumetqt/zoning/zoningandpopulations.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Korvan::LibLumetQt {

// How droplets are classified: the applied zoning (pipelines and statistics read it), the
// temporary zoning (editors change it until the user applies or cancels) and the populations.
// Plain data: the zonings carry their own change signals; population changes are announced by
// whoever changes them. Zonings are replaced by assignment, so a replacement of the other kind
// drops the connections to the old zoning and its owner must connect again.
class ZoneAndPopulationManager
{
public:
    // Default threshold zonings (channels 0, 1, 2, locked), no population.
    ZoneAndPopulationManager();
    // Threshold zonings over these channels, no chamber, values not locked together.
    explicit ZoneAndPopulationManager(const std::vector<std::size_t>& channels);
    ZoneAndPopulationManager(ZoneAndPopulationManager&& other) noexcept;
    ZoneAndPopulationManager& operator=(ZoneAndPopulationManager&& other) noexcept;
    ZoneAndPopulationManager(const ZoneAndPopulationManager&) = delete;
    ZoneAndPopulationManager& operator=(const ZoneAndPopulationManager&) = delete;
    ~ZoneAndPopulationManager();

    Zoning::Zoning& appliedZoning() { return *m_applied; }
    const Zoning::Zoning& appliedZoning() const { return *m_applied; }
    Zoning::Zoning& temporaryZoning() { return *m_temporary; }
    const Zoning::Zoning& temporaryZoning() const { return *m_temporary; }
    void applyTemporaryZoning();
    void resetTemporaryZoning();
    std::size_t zoneCount() const;

    ZoningAndPopulations zoningAndPopulations() const;
    // Throws Korvan::LibUtils::RuntimeError, changing nothing, when a population refers to a zone
    // the given zoning does not have.
    void setZoningAndPopulations(ZoningAndPopulations content);
    // Removes every population, then gives both zonings the given one.
    void resetZoning(const Zoning::Zoning& zoning);

    std::size_t populationCount() const;
    Population::Population& population(Population::Index index);
    const Population::Population& population(Population::Index index) const;
    Population::Index addPopulation();
    void removePopulation(Population::Index index);

private:
    std::unique_ptr<Zoning::Zoning> m_applied;
    std::unique_ptr<Zoning::Zoning> m_temporary;
    std::unique_ptr<Population::PopulationHolder> m_populations;
};

} // namespace Korvan::LibLumetQt

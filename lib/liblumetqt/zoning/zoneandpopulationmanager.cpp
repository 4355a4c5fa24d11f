/*
 * Owns the applied zoning, the temporary zoning and the population list, each behind a unique_ptr.
 * Editors change the temporary zoning, and applying or resetting copies one zoning onto the other
 * by assignment. Loading whole settings first checks that every population's zones exist in the
 * new zoning and only then replaces anything. Resetting the zoning clears the populations before
 * assigning.
 */
#include "liblumetqt/zoning/zoneandpopulationmanager.h"

#include "libutils/runtimeerror.h"

#include <string>
#include <utility>

namespace Korvan::LibLumetQt {

namespace {

// A stored population that names a zone its zoning lacks would make every later count read past
// the zone tables; such settings are refused as a whole.
void requireZonesOf(const ZoningAndPopulations& content)
{
    // Positive and negative zone lists are both checked against the incoming zoning's count, not
    // the current one.
    const std::size_t count = Zoning::zoneCount(content.zoning);
    for (const auto& population : content.populations) {
        // The check covers negativeZones even when a population does not use them specifically.
        for (const auto* zones : {&population.zones, &population.negativeZones}) {
            for (const std::size_t zone : *zones) {
                if (zone >= count) {
                    throw LibUtils::RuntimeError(L"Population \"" + population.name.toStdWString() + L"\" refers to zone "
                                                 + std::to_wstring(zone) + L", but the zoning has "
                                                 + std::to_wstring(count) + L" zones");
                }
            }
        }
    }
}

} // namespace

// The two zonings are separate objects, so edits to the temporary one leave the applied one alone
// until it is applied.
ZoneAndPopulationManager::ZoneAndPopulationManager()
    : m_applied(std::make_unique<Zoning::Zoning>(Zoning::PosNegThreshold()))
    , m_temporary(std::make_unique<Zoning::Zoning>(Zoning::PosNegThreshold()))
    , m_populations(std::make_unique<Population::PopulationHolder>())
{
}

ZoneAndPopulationManager::ZoneAndPopulationManager(const std::vector<std::size_t>& channels)
    : m_applied(std::make_unique<Zoning::Zoning>(Zoning::PosNegThreshold(channels, 0, false)))
    , m_temporary(std::make_unique<Zoning::Zoning>(Zoning::PosNegThreshold(channels, 0, false)))
    , m_populations(std::make_unique<Population::PopulationHolder>())
{
}

ZoneAndPopulationManager::ZoneAndPopulationManager(ZoneAndPopulationManager&& other) noexcept = default;

ZoneAndPopulationManager& ZoneAndPopulationManager::operator=(ZoneAndPopulationManager&& other) noexcept
{
    if (this != &other) {
        // Only the pointers move. The zonings keep their addresses, so connections to them stay
        // valid.
        m_applied = std::move(other.m_applied);
        m_temporary = std::move(other.m_temporary);
        m_populations = std::move(other.m_populations);
    }
    return *this;
}

ZoneAndPopulationManager::~ZoneAndPopulationManager() = default;

void ZoneAndPopulationManager::applyTemporaryZoning()
{
    *m_applied = *m_temporary;
}

void ZoneAndPopulationManager::resetTemporaryZoning()
{
    *m_temporary = *m_applied;
}

std::size_t ZoneAndPopulationManager::zoneCount() const
{
    return Zoning::zoneCount(*m_applied);
}

ZoningAndPopulations ZoneAndPopulationManager::zoningAndPopulations() const
{
    // The applied zoning is used, not the temporary one, and both parts are returned as copies.
    return ZoningAndPopulations{*m_applied, m_populations->populations()};
}

void ZoneAndPopulationManager::setZoningAndPopulations(ZoningAndPopulations content)
{
    // The check runs before any assignment, so a throw leaves all three parts as they were.
    requireZonesOf(content);
    *m_applied = content.zoning;
    *m_temporary = content.zoning;
    // A new holder replaces the old one, so references taken earlier from population() point into
    // the destroyed holder.
    m_populations = std::make_unique<Population::PopulationHolder>(std::move(content.populations));
}

void ZoneAndPopulationManager::resetZoning(const Zoning::Zoning& zoning)
{
    // Removing position 0 repeatedly empties the list from the front.
    while (m_populations->size() != 0)
        m_populations->remove(Population::Index(0));
    *m_applied = zoning;
    *m_temporary = zoning;
}

std::size_t ZoneAndPopulationManager::populationCount() const
{
    return m_populations->size();
}

Population::Population& ZoneAndPopulationManager::population(Population::Index index)
{
    return m_populations->at(index);
}

const Population::Population& ZoneAndPopulationManager::population(Population::Index index) const
{
    return m_populations->at(index);
}

Population::Index ZoneAndPopulationManager::addPopulation()
{
    return m_populations->add();
}

void ZoneAndPopulationManager::removePopulation(Population::Index index)
{
    m_populations->remove(index);
}

} // namespace Korvan::LibLumetQt

#pragma once

#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/zoneandpopulationmanager.h"

#include <QDataStream>

// The population section of the experiment file: a qint64 count and one record per population.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithNegativeZones = 17;

void writePopulation(QDataStream& stream, const Population::Population& population);
void writePopulations(QDataStream& stream, const ZoneAndPopulationManager& manager);

// Fills an existing population; files older than version 17 give no specific negative zones.
void readPopulation(QDataStream& stream, unsigned long long formatVersion, Population::Population& population);

// Appends every population of the section to the manager. Call after the applied zoning is in place:
// a zone index the applied zoning does not have is refused as damage, before anything is added.
void readPopulations(QDataStream& stream, unsigned long long formatVersion, ZoneAndPopulationManager& manager);

} // namespace Korvan::LibLumetQt::IO

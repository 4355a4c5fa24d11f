/*
 * Writes and reads the population section. Each record holds a name, a colour and a zone list, and
 * from the negative-zone version on also a negative-zone flag and a negative-zone list.
 * readPopulations reads every record into a local vector and checks each zone index against the
 * zone count of the manager's applied zoning. Only after all records pass does it append them, so
 * a damaged section adds no population.
 */
#include "liblumetqt/io/experimentfile/populationrecord.h"

#include "liblumetqt/io/experimentfile/lmrencoding.h"

namespace Korvan::LibLumetQt::IO {

namespace {

void writeZoneList(QDataStream& stream, const std::vector<std::size_t>& zones)
{
    // Zone indexes are stored as 64-bit values by copying the range into the list writeUInt64List
    // takes.
    writeUInt64List(stream, {zones.begin(), zones.end()});
}

std::vector<std::size_t> readZoneList(QDataStream& stream, const wchar_t* what)
{
    const std::vector<std::uint64_t> zones = readUInt64List(stream, what);
    return {zones.begin(), zones.end()};
}

void requireZonesExist(const std::vector<std::size_t>& zones, std::size_t zoneCount, const wchar_t* what)
{
    for (const std::size_t zone : zones)
        requireIndexBelow(zone, zoneCount, what);
}

} // namespace

void writePopulation(QDataStream& stream, const Population::Population& population)
{
    writeText(stream, population.name);
    writeColor(stream, population.color);
    writeZoneList(stream, population.zones);
    writeBool(stream, population.specificNegativeZones);
    writeZoneList(stream, population.negativeZones);
}

void writePopulations(QDataStream& stream, const ZoneAndPopulationManager& manager)
{
    // The count goes out as 64 bits, and the records follow in index order.
    writeUInt64Bits(stream, manager.populationCount());
    for (std::size_t i = 0; i < manager.populationCount(); ++i)
        writePopulation(stream, manager.population(Population::Index(i)));
}

void readPopulation(QDataStream& stream, unsigned long long formatVersion, Population::Population& population)
{
    population.name = readText(stream, L"a population name");
    population.color = readColor(stream, L"a population colour");
    population.zones = readZoneList(stream, L"a population's zones");
    if (formatVersion >= firstFormatVersionWithNegativeZones) {
        population.specificNegativeZones = readBool(stream, L"a population's negative-zone flag");
        population.negativeZones = readZoneList(stream, L"a population's negative zones");
    } else {
        // These are cleared explicitly, so a population being refilled does not keep the negative
        // zones it had before.
        population.specificNegativeZones = false;
        population.negativeZones.clear();
    }
}

void readPopulations(QDataStream& stream, unsigned long long formatVersion, ZoneAndPopulationManager& manager)
{
    // Name, colour and zone-list counts, then the flag and the negative-zone count.
    const std::uint64_t minRecordBytes = formatVersion >= firstFormatVersionWithNegativeZones ? 4 + 11 + 4 + 1 + 4 : 4 + 11 + 4;
    // minRecordBytes is 4 + 11 + 4 = 19 before version 17 and 24 from then on; it is passed as the
    // smallest size one record can take.
    const std::size_t count = readRecordCount(stream, minRecordBytes, L"the population count");
    // This is the applied zoning's zone count, so the zoning must be installed before this call.
    const std::size_t zoneCount = Zoning::zoneCount(manager.appliedZoning());
    std::vector<Population::Population> populations(count);
    for (Population::Population& population : populations) {
        readPopulation(stream, formatVersion, population);
        requireZonesExist(population.zones, zoneCount, L"population zone");
        requireZonesExist(population.negativeZones, zoneCount, L"population negative zone");
    }
    // The second pass runs only after every record was read and checked.
    for (Population::Population& population : populations)
        manager.population(manager.addPopulation()) = std::move(population);
}

} // namespace Korvan::LibLumetQt::IO

#pragma once

#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/dropletwithzones.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace Korvan::LibLumet {

// Droplets with their zone lists, held by field like DropletColumns, the zone lists in one list
// of their own. Reads like a list of DropletWithZones; each droplet read is built from the columns.
class ZonedDropletColumns
{
public:
    using value_type = DropletWithZones;
    using size_type = std::size_t;
    using const_iterator = ColumnIterator<ZonedDropletColumns, DropletWithZones>;
    using iterator = const_iterator;

    ZonedDropletColumns() = default;
    // Room for `capacity` droplets of these channels; see DropletColumns.
    ZonedDropletColumns(std::vector<std::uint8_t> channels, size_type capacity)
        : m_fields(std::move(channels), capacity)
    {
        m_zones.reserve(capacity);
    }

    size_type size() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    size_type capacity() const { return m_fields.capacity(); }
    // Keeps the storage.
    void clear()
    {
        m_fields.clear();
        m_zones.clear();
    }

    // The positions and values, without the zones.
    const DropletColumns& fields() const { return m_fields; }
    const std::vector<DropletZoneList>& zones() const { return m_zones; }
    std::vector<DropletZoneList>& zones() { return m_zones; }

    DropletWithZones operator[](size_type i) const { return {m_fields[i], m_zones[i]}; }
    DropletWithZones at(size_type i) const { return {m_fields.at(i), m_zones[i]}; }
    DropletWithZones front() const { return (*this)[0]; }
    DropletWithZones back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Contract: below capacity(). Throws std::invalid_argument for a channel the columns lack.
    void push_back(const DropletWithZones& droplet)
    {
        m_fields.push_back(droplet);
        m_zones.push_back(droplet.zones);
    }
    void push_back(DropletWithZones&& droplet)
    {
        m_fields.push_back(droplet);
        m_zones.push_back(std::move(droplet.zones));
    }
    void push_back(const Droplet& droplet, DropletZoneList zones)
    {
        m_fields.push_back(droplet);
        m_zones.push_back(std::move(zones));
    }

    // The source's droplets at these indices appended with empty zone lists; see
    // DropletColumns::appendGathered.
    void appendGathered(const DropletColumns& source, std::span<const std::uint32_t> indices)
    {
        m_fields.appendGathered(source, indices);
        m_zones.resize(m_fields.size());
    }
    // The values of a column, to be changed in place.
    std::uint64_t* column(size_type column) { return m_fields.column(column); }

    // Bytes of storage held, the zone lists' inline part included.
    size_type memoryBytes() const { return m_fields.memoryBytes() + m_zones.capacity() * sizeof(DropletZoneList); }

    friend bool operator==(const ZonedDropletColumns& a, const ZonedDropletColumns& b)
    {
        return a.m_fields == b.m_fields && a.m_zones == b.m_zones;
    }
    friend bool operator==(const ZonedDropletColumns& a, const std::vector<DropletWithZones>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    DropletColumns m_fields;
    std::vector<DropletZoneList> m_zones;
};

} // namespace Korvan::LibLumet

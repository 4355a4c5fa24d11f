#pragma once

#include "liblumetqt/model/dropletzonelist.h"

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt {

// Membership of zone indices in a list (a population's zones), for walks over many droplets.
class ZoneSet
{
public:
    explicit ZoneSet(const std::vector<std::size_t>& zones)
    {
        for (const auto zone : zones) {
            if (zone >= m_members.size())
                m_members.resize(zone + 1, 0);
            m_members[zone] = 1;
        }
    }

    // Whether any of the droplet's zones is in the list.
    bool intersects(const LibLumet::DropletZoneList& zones) const
    {
        for (const auto zone : zones) {
            if (zone < m_members.size() && m_members[zone] != 0)
                return true;
        }
        return false;
    }

private:
    std::vector<unsigned char> m_members;
};

} // namespace Korvan::LibLumetQt

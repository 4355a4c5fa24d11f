/*
 * Exclusion stage: it hands FilterModel a predicate bound to this object, which passes a position
 * only when none of the stored polygons contains it.
 */
#include "liblumetqt/dropletpipeline/areafiltermodel.h"

#include <algorithm>
#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

AreaFilterModel::AreaFilterModel(const RawDataModel& source)
    : FilterModel(source, [this](std::int32_t x, std::int32_t y) { return passesAt(x, y); })
{
}

void AreaFilterModel::addArea(LibUtils::Polygon area)
{
    m_areas.push_back(std::move(area));
    emitChanged();
}

void AreaFilterModel::clearAreas()
{
    m_areas.clear();
}

bool AreaFilterModel::passesAt(std::int32_t x, std::int32_t y) const
{
    // none_of on an empty list is true, so with no areas every droplet passes.
    return std::none_of(m_areas.begin(), m_areas.end(), [x, y](const LibUtils::Polygon& area) { return area.contains(x, y); });
}

} // namespace Korvan::LibLumetQt::DropletPipeline

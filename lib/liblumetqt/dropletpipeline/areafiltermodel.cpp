#include "liblumetqt/dropletpipeline/areafiltermodel.h"

#include <algorithm>
#include <utility>

namespace Korvan::LibLumetQt::DropletPipeline {

AreaFilterModel::AreaFilterModel(const RawDataModel& source)
    : FilterModel(source, [this](const LibLumet::Droplet& droplet) { return passes(droplet); })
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

bool AreaFilterModel::passes(const LibLumet::Droplet& droplet) const
{
    return std::none_of(m_areas.begin(), m_areas.end(),
                        [&droplet](const LibUtils::Polygon& area) { return area.contains(droplet.x, droplet.y); });
}

} // namespace Korvan::LibLumetQt::DropletPipeline

#pragma once

#include "liblumetqt/dropletpipeline/filtermodel.h"

#include "libutils/polygon.h"

namespace Korvan::LibLumetQt::DropletPipeline {

// Drops the droplets whose position lies strictly inside one of the chamber's exclusion areas.
// The predicate reads the current areas at every call: an area added while a range is walked
// applies to the rest of that walk.
class AreaFilterModel : public FilterModel
{
public:
    explicit AreaFilterModel(const RawDataModel& source);

    const LibUtils::PolygonContainer_t& areas() const { return m_areas; }
    // Emits changed.
    void addArea(LibUtils::Polygon area);
    // Emits nothing: callers that clear and refill suspend the pipeline's updates around it, so
    // that one rebuild follows.
    void clearAreas();

    bool passes(const LibLumet::Droplet& droplet) const { return passesAt(droplet.x, droplet.y); }
    bool passesAt(std::int32_t x, std::int32_t y) const;

private:
    LibUtils::PolygonContainer_t m_areas;
};

} // namespace Korvan::LibLumetQt::DropletPipeline

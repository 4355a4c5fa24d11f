#pragma once

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/dropletpipeline/filtermodel.h"
#include "liblumetqt/dropletpipeline/transformationmodel.h"

namespace Korvan::LibLumetQt::DropletPipeline {

// Corrects the spill-over between channels of every droplet that passes the exclusion filter.
// Passes droplets through unchanged until the first setCompensation.
class CompensationModel : public TransformationModel<FilterModel, LibLumet::Droplet>
{
public:
    explicit CompensationModel(FilterModel& source);

    const LibLumet::Compensation& compensation() const { return m_compensation; }
    // Emits changed. An identity matrix of any size passes droplets through. A droplet whose
    // channel count differs from the matrix size makes the walk throw LibUtils::RuntimeError.
    void setCompensation(const LibLumet::Compensation& compensation);
    const FilterModel& filterSource() const { return source(); }

private:
    LibLumet::Compensation m_compensation;
};

} // namespace Korvan::LibLumetQt::DropletPipeline

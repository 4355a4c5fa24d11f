/*
 * Compensation stage: a transformation whose per-droplet function is replaced whenever the matrix
 * is set. An identity matrix passes droplets through unchanged. Any other matrix copies each
 * droplet and corrects its fluorescence values, after checking the channel count. The stage also
 * re-announces every change of the exclusion filter, so later stages hear of it.
 */
#include "liblumetqt/dropletpipeline/compensationmodel.h"

#include "libutils/runtimeerror.h"

#include <memory>
#include <string>

namespace Korvan::LibLumetQt::DropletPipeline {

CompensationModel::CompensationModel(FilterModel& source)
    : TransformationModel(source)
{
    setTransform([](const LibLumet::Droplet& droplet) { return droplet; });
    // An exclusion change upstream reaches the stages after this one only through this relay.
    source.connectChanged([this] { emitChanged(); });
}

void CompensationModel::setCompensation(const LibLumet::Compensation& compensation)
{
    m_compensation = compensation;
    if (compensation.isIdentity()) {
        // Applying an identity changes no value; passing through also keeps a default 3-channel
        // identity harmless on droplets of any channel count.
        setTransform([](const LibLumet::Droplet& droplet) { return droplet; });
    } else {
        // The closure holds its own shared copy of the matrix, so it stays valid after
        // m_compensation is replaced.
        auto own = std::make_shared<const LibLumet::Compensation>(compensation);
        setTransform([own](const LibLumet::Droplet& droplet) {
            // The check runs for each droplet during a walk, so a mismatch surfaces as an
            // exception there, not here.
            if (droplet.fluo.size() != own->size()) {
                throw LibUtils::RuntimeError(L"The compensation matrix covers " + std::to_wstring(own->size())
                                             + L" channels but a droplet carries " + std::to_wstring(droplet.fluo.size()));
            }
            // The copy leaves the source droplet untouched.
            LibLumet::Droplet compensated = droplet;
            own->applyInPlace(compensated.fluo);
            return compensated;
        });
    }
    emitChanged();
}

} // namespace Korvan::LibLumetQt::DropletPipeline

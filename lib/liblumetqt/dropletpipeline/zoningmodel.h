#pragma once

#include "liblumetqt/dropletpipeline/compensationmodel.h"
#include "liblumetqt/dropletpipeline/transformationmodel.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/zoning.h"

#include <span>

namespace Korvan::LibLumetQt::DropletPipeline {

// Attaches to every compensated droplet the zones of the current zoning that contain it in this
// chamber. Yields empty zone lists until the first setZoning.
class ZoningModel : public TransformationModel<CompensationModel, LibLumet::DropletWithZones>
{
public:
    ZoningModel(CompensationModel& source, LibLumet::Index chamber);

    LibLumet::Index chamberIndex() const { return m_chamber; }
    // Emits changed. The zoning is referred to, not copied: it must stay alive and in place while
    // ranges over this model are walked, and later changes to it show in the next walk.
    void setZoning(const Zoning::Zoning& zoning);
    // Gives a droplet this model yielded earlier the zones its current zoning yields now (none
    // before the first setZoning). Throws what the zoning throws.
    void rezone(LibLumet::DropletWithZones& droplet) const;
    // The same for every droplet of a chamber held by channel: list i becomes droplet i's zones.
    // Contract: one list per droplet.
    void rezone(const LibLumet::DropletColumns& droplets, std::span<LibLumet::DropletZoneList> zones) const;
    // The zoning set, or null before the first setZoning.
    const Zoning::Zoning* zoning() const { return m_zoning; }
    const CompensationModel& compensationSource() const { return source(); }
    // Contract: the position is above 0.
    void decrementChamberIndex();

private:
    LibLumet::Index m_chamber;
    const Zoning::Zoning* m_zoning = nullptr;
};

} // namespace Korvan::LibLumetQt::DropletPipeline

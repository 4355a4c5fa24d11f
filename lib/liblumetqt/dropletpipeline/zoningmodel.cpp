/*
 * Attaches zone lists to compensated droplets per chamber in two ways: a per-droplet transform
 * that setZoning swaps in, and in-place rezoning of single droplets or whole columns. Each
 * setZoning emits changed, and so does every change of the source.
 */
#include "liblumetqt/dropletpipeline/zoningmodel.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::DropletPipeline {

ZoningModel::ZoningModel(CompensationModel& source, LibLumet::Index chamber)
    : TransformationModel(source)
    , m_chamber(chamber)
{
    setTransform([](const LibLumet::Droplet& droplet) { return LibLumet::DropletWithZones(droplet, {}); });
    // Relays the compensation model's changes as this model's own.
    source.connectChanged([this] { emitChanged(); });
}

void ZoningModel::setZoning(const Zoning::Zoning& zoning)
{
    m_zoning = &zoning;
    // The chamber is read at every call: a removal of an earlier chamber renumbers it.
    setTransform([zoning = &zoning, this](const LibLumet::Droplet& droplet) {
        return Zoning::zonedDroplet(*zoning, m_chamber, droplet);
    });
    emitChanged();
}

void ZoningModel::rezone(LibLumet::DropletWithZones& droplet) const
{
    // Before any setZoning the zones are emptied, matching the empty lists the default transform
    // yields.
    if (m_zoning == nullptr)
        droplet.zones.clear();
    else
        Zoning::rezoneDroplet(*m_zoning, m_chamber, droplet);
}

void ZoningModel::rezone(const LibLumet::DropletColumns& droplets, std::span<LibLumet::DropletZoneList> zones) const
{
    Expects(zones.size() == droplets.size());
    if (m_zoning == nullptr) {
        for (auto& list : zones)
            list.clear();
    } else {
        Zoning::rezoneColumns(*m_zoning, m_chamber, droplets, zones);
    }
}

void ZoningModel::decrementChamberIndex()
{
    Expects(m_chamber.position > 0);
    // The chamber moves down one position; the new transform reads m_chamber at each call, so it
    // follows.
    --m_chamber.position;
}

} // namespace Korvan::LibLumetQt::DropletPipeline

#pragma once

#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/dropletzonelist.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/polygonzone.h"
#include "liblumetqt/zoning/zoneshape.h"

#include <QPolygonF>
#include <QString>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// Classifies droplets by polygons drawn on two-channel plots. Zones may overlap and may leave a
// droplet in no zone; a zone's index is its slot, and its name the slot number counted from 1.
// Containment follows the odd-even rule of QPolygonF::containsPoint.
//
// Copies start unconnected; copy assignment keeps the target's signal and always emits; move
// assignment takes the source's signal with its connections and emits nothing.
class Polygons
{
public:
    using ChangedSignal = boost::signals2::signal<void()>;
    using ChannelPair = std::pair<std::size_t, std::size_t>;

    Polygons(std::vector<std::size_t> channels, std::size_t chamberCount, bool valuesLockedTogether);
    Polygons(const Polygons& other);
    Polygons(Polygons&& other) noexcept;
    Polygons& operator=(const Polygons& other);
    Polygons& operator=(Polygons&& other) noexcept;
    ~Polygons();

    const std::vector<std::size_t>& channels() const { return m_channels; }
    bool hasChannel(std::size_t channel) const;
    std::size_t chamberCount() const { return m_chamberCount; }
    std::size_t zoneCount() const { return m_slots.size(); }
    std::vector<std::size_t> zoneIds() const;
    bool isZoneDefined(std::size_t zone) const;
    QString zoneName(std::size_t zone) const;
    ChannelPair zoneChannels(std::size_t zone) const;
    std::vector<std::size_t> undefinedZoneIds() const;

    // Both channels must be zoning channels (contract). Returns the new slot's index.
    std::size_t addZone(std::size_t xChannel, std::size_t yChannel, const QPolygonF& polygon);
    // Empties the slot; the index and its channels stay.
    void removeZone(std::size_t zone);
    // Erases the slot; later zones move down by one.
    void eraseZone(std::size_t zone);

    // The chamber's polygon expressed in the requested pair, the zone's own or its reverse.
    QPolygonF polygon(std::size_t zone, LibLumet::Index chamber, ChannelPair pair) const;
    void setPolygon(std::size_t zone, LibLumet::Index chamber, const QPolygonF& polygon, ChannelPair pair);

    bool areValuesLockedTogether() const { return m_valuesLockedTogether; }
    void setValuesLockedTogether(bool locked);
    void addChambers(std::size_t count);
    void removeChamber(LibLumet::Index chamber);

    // Throws std::out_of_range when the droplet lacks one of the zone's channels.
    bool contains(std::size_t zone, LibLumet::Index chamber, const LibLumet::Droplet& droplet) const;
    // Every defined zone that contains each droplet of a chamber held by channel, ascending, as
    // its list. Contract: one list per droplet, droplets that all carry the same channels (not
    // ragged). Throws what contains throws for the first droplet, before writing anything.
    void zonesOf(LibLumet::Index chamber, const LibLumet::DropletColumns& droplets, std::span<LibLumet::DropletZoneList> zones) const;
    ZoneShapePtr zoneShape(std::size_t zone, LibLumet::Index chamber) const;

    boost::signals2::connection connectChanged(const std::function<void()>& slot);

    // Unequal whenever either side has an empty slot, even compared with itself.
    friend bool operator==(const Polygons& a, const Polygons& b);

private:
    // Extent of one chamber's polygon, kept beside it so that containment rejects most droplets
    // without walking the polygon's edges.
    struct Bounds
    {
        bool empty = true;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    static Bounds boundsOf(const QPolygonF& polygon);
    static bool containsPoint(const QPolygonF& polygon, const Bounds& bounds, const QPointF& point);
    void refreshBounds(std::size_t zone);
    void emitChanged() const;
    const std::vector<QPolygonF>& definedPolygons(std::size_t zone, LibLumet::Index chamber) const;

    std::vector<std::size_t> m_channels;
    std::size_t m_chamberCount = 0;
    bool m_valuesLockedTogether = false;
    std::unique_ptr<ChangedSignal> m_changed;
    std::vector<PolygonZone> m_slots;
    std::vector<std::vector<Bounds>> m_bounds; // per slot, per chamber
};

} // namespace Korvan::LibLumetQt::Zoning

/*
 * Keeps, for each zone slot, a channel pair and one polygon per chamber, with a parallel table of
 * bounding boxes (m_bounds) that every mutator rebuilds together with the polygons so that
 * containment can reject most points cheaply. Mutators check their contracts through Expects or
 * definedPolygons, change slots and bounds together, then emit the change signal, which is null
 * after a move. Polygons are stored in the zone's own channel order; callers working in the
 * reversed pair get and give swapped coordinates. zonesOf builds one test per defined zone, then
 * sweeps the droplet columns zone by zone.
 */
#include "liblumetqt/zoning/polygons.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/zoning/polygongeometry.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <cstdint>

namespace Korvan::LibLumetQt::Zoning {

Polygons::Polygons(std::vector<std::size_t> channels, std::size_t chamberCount, bool valuesLockedTogether)
    : m_channels(std::move(channels))
    , m_chamberCount(chamberCount)
    , m_valuesLockedTogether(valuesLockedTogether)
    , m_changed(std::make_unique<ChangedSignal>())
{
}

// The bounds are copied with the slots, so the per-slot, per-chamber table stays in step with the
// polygons without being recomputed.
Polygons::Polygons(const Polygons& other)
    : m_channels(other.m_channels)
    , m_chamberCount(other.m_chamberCount)
    , m_valuesLockedTogether(other.m_valuesLockedTogether)
    , m_changed(std::make_unique<ChangedSignal>())
    , m_slots(other.m_slots)
    , m_bounds(other.m_bounds)
{
}

// The moved-from object is left with a null signal pointer, which emitChanged skips and
// connectChanged replaces.
Polygons::Polygons(Polygons&& other) noexcept = default;

Polygons& Polygons::operator=(const Polygons& other)
{
    if (this != &other) {
        m_channels = other.m_channels;
        m_chamberCount = other.m_chamberCount;
        m_valuesLockedTogether = other.m_valuesLockedTogether;
        m_slots = other.m_slots;
        m_bounds = other.m_bounds;
    }
    emitChanged();
    return *this;
}

Polygons& Polygons::operator=(Polygons&& other) noexcept
{
    if (this == &other)
        return *this;
    m_channels = std::move(other.m_channels);
    m_chamberCount = other.m_chamberCount;
    m_valuesLockedTogether = other.m_valuesLockedTogether;
    m_changed = std::move(other.m_changed); // the former signal goes, and its connections with it
    m_slots = std::move(other.m_slots);
    m_bounds = std::move(other.m_bounds);
    // Nothing is emitted here, and the source is left with a null signal.
    return *this;
}

Polygons::~Polygons() = default;

void Polygons::emitChanged() const
{
    // Null only after this object was moved from; a change then has no one to notify.
    if (m_changed)
        (*m_changed)();
}

bool Polygons::hasChannel(std::size_t channel) const
{
    return std::find(m_channels.begin(), m_channels.end(), channel) != m_channels.end();
}

std::vector<std::size_t> Polygons::zoneIds() const
{
    // Every slot is listed, defined or not: three slots give {0, 1, 2} even when slot 1 was
    // removed.
    std::vector<std::size_t> ids(m_slots.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = i;
    return ids;
}

bool Polygons::isZoneDefined(std::size_t zone) const
{
    Expects(zone < m_slots.size());
    return m_slots[zone].polygons.has_value();
}

QString Polygons::zoneName(std::size_t zone) const
{
    Expects(zone < m_slots.size());
    // Slot 0 is named "1" and slot 4 "5"; erasing a zone renames every zone after it.
    return QString::number(zone + 1);
}

Polygons::ChannelPair Polygons::zoneChannels(std::size_t zone) const
{
    Expects(zone < m_slots.size());
    return {m_slots[zone].xChannel, m_slots[zone].yChannel};
}

std::vector<std::size_t> Polygons::undefinedZoneIds() const
{
    std::vector<std::size_t> ids;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].polygons)
            ids.push_back(i);
    }
    return ids;
}

std::size_t Polygons::addZone(std::size_t xChannel, std::size_t yChannel, const QPolygonF& polygon)
{
    Expects(hasChannel(xChannel));
    Expects(hasChannel(yChannel));
    // Each chamber starts with the same polygon: with 3 chambers the slot holds three copies and
    // m_bounds gains three equal entries, keeping both tables the same length.
    m_slots.push_back(PolygonZone{xChannel, yChannel, std::vector<QPolygonF>(m_chamberCount, polygon)});
    m_bounds.emplace_back(m_chamberCount, boundsOf(polygon));
    emitChanged();
    return m_slots.size() - 1;
}

void Polygons::removeZone(std::size_t zone)
{
    Expects(zone < m_slots.size());
    // The bounds list is emptied to match, so m_bounds keeps one entry per slot.
    m_slots[zone].polygons.reset();
    m_bounds[zone].clear();
    emitChanged();
}

void Polygons::eraseZone(std::size_t zone)
{
    Expects(zone < m_slots.size());
    // narrow throws rather than wraps for an index beyond int32; erasing slot 1 of three moves
    // slot 2 to index 1 in both tables.
    const auto position = gsl::narrow<std::int32_t>(zone);
    m_slots.erase(m_slots.begin() + position);
    m_bounds.erase(m_bounds.begin() + position);
    emitChanged();
}

const std::vector<QPolygonF>& Polygons::definedPolygons(std::size_t zone, LibLumet::Index chamber) const
{
    Expects(zone < m_slots.size());
    // Each read of a chamber's polygon passes through here, so an undefined zone or a chamber at
    // or beyond chamberCount breaks the contract before any indexing.
    Expects(m_slots[zone].polygons.has_value());
    Expects(chamber.position < m_chamberCount);
    return *m_slots[zone].polygons;
}

QPolygonF Polygons::polygon(std::size_t zone, LibLumet::Index chamber, ChannelPair pair) const
{
    const QPolygonF& stored = definedPolygons(zone, chamber)[chamber.position];
    const PolygonZone& slot = m_slots[zone];
    // For a zone stored as (2, 5), a request for (2, 5) returns the polygon as is, (5, 2) swaps
    // every point, and any other pair breaks the contract.
    if (pair == ChannelPair{slot.xChannel, slot.yChannel})
        return stored;
    Expects(pair == (ChannelPair{slot.yChannel, slot.xChannel}));
    return swapCoordinates(stored);
}

void Polygons::setPolygon(std::size_t zone, LibLumet::Index chamber, const QPolygonF& polygon, ChannelPair pair)
{
    (void)definedPolygons(zone, chamber);
    // The call above serves only to check the zone, definition and chamber contracts.
    PolygonZone& slot = m_slots[zone];
    const bool reversed = pair != ChannelPair{slot.xChannel, slot.yChannel};
    if (reversed)
        Expects(pair == (ChannelPair{slot.yChannel, slot.xChannel}));
    // Kept in the zone's own orientation, so a polygon drawn on the (y, x) plot is swapped back
    // before its bounds are taken.
    const QPolygonF stored = reversed ? swapCoordinates(polygon) : polygon;
    const Bounds bounds = boundsOf(stored);
    auto& perChamber = *slot.polygons;
    // Locked: every chamber of the zone receives the polygon and its bounds; otherwise only the
    // given chamber changes.
    if (m_valuesLockedTogether) {
        std::fill(perChamber.begin(), perChamber.end(), stored);
        std::fill(m_bounds[zone].begin(), m_bounds[zone].end(), bounds);
    } else {
        perChamber[chamber.position] = stored;
        m_bounds[zone][chamber.position] = bounds;
    }
    emitChanged();
}

void Polygons::setValuesLockedTogether(bool locked)
{
    m_valuesLockedTogether = locked;
    for (std::size_t zone = 0; zone < m_slots.size(); ++zone) {
        auto& perChamber = m_slots[zone].polygons;
        if (!perChamber || perChamber->empty())
            continue;
        // Each defined zone with chambers gives its first chamber's polygon to all its chambers,
        // and refreshBounds then rebuilds that zone's bounds from the result.
        const QPolygonF first = perChamber->front();
        std::fill(perChamber->begin(), perChamber->end(), first);
        refreshBounds(zone);
    }
    emitChanged();
}

void Polygons::addChambers(std::size_t count)
{
    for (std::size_t zone = 0; zone < m_slots.size(); ++zone) {
        auto& perChamber = m_slots[zone].polygons;
        if (!perChamber)
            continue;
        // New chambers copy the last chamber's polygon, or defaultPolygon when a defined zone has
        // none; adding 2 to 3 chambers gives 5, the last two equal to chamber 2. Removed zones are
        // skipped and keep empty bounds.
        const QPolygonF last = perChamber->empty() ? defaultPolygon : perChamber->back();
        perChamber->insert(perChamber->end(), count, last);
        m_bounds[zone].insert(m_bounds[zone].end(), count, boundsOf(last));
    }
    m_chamberCount += count;
    emitChanged();
}

void Polygons::removeChamber(LibLumet::Index chamber)
{
    Expects(chamber.position < m_chamberCount);
    // narrow throws for an index beyond int32; removed zones hold no per-chamber entries, so they
    // are skipped.
    const auto position = gsl::narrow<std::int32_t>(chamber.position);
    for (std::size_t zone = 0; zone < m_slots.size(); ++zone) {
        auto& perChamber = m_slots[zone].polygons;
        if (!perChamber)
            continue;
        perChamber->erase(perChamber->begin() + position);
        m_bounds[zone].erase(m_bounds[zone].begin() + position);
    }
    --m_chamberCount;
    emitChanged();
}

bool Polygons::contains(std::size_t zone, LibLumet::Index chamber, const LibLumet::Droplet& droplet) const
{
    const QPolygonF& polygon = definedPolygons(zone, chamber)[chamber.position];
    const PolygonZone& slot = m_slots[zone];
    // The zone's x channel gives the point's x, the orientation the polygon is stored in, so no
    // swap is needed.
    const QPointF point(static_cast<double>(droplet.fluorescence(slot.xChannel)),
                        static_cast<double>(droplet.fluorescence(slot.yChannel)));
    return containsPoint(polygon, m_bounds[zone][chamber.position], point);
}

bool Polygons::containsPoint(const QPolygonF& polygon, const Bounds& bounds, const QPointF& point)
{
    // Outside the closed extent the odd-even count is always even, so the reject changes no answer.
    if (bounds.empty || point.x() < bounds.minX || point.x() > bounds.maxX || point.y() < bounds.minY || point.y() > bounds.maxY)
        return false;
    return polygon.containsPoint(point, Qt::OddEvenFill);
}

void Polygons::zonesOf(LibLumet::Index chamber, const LibLumet::DropletColumns& droplets, std::span<LibLumet::DropletZoneList> zones) const
{
    Expects(zones.size() == droplets.size() && !droplets.ragged());
    // With no droplets there are no lists (the sizes match), so nothing is cleared and no channel
    // is looked up.
    if (droplets.empty())
        return;
    struct Test
    {
        std::size_t zone;
        const QPolygonF* polygon;
        const Bounds* bounds;
        const std::uint64_t* xs;
        const std::uint64_t* ys;
    };
    // In the order in which contains meets them for one droplet: the zones ascending, x before y.
    std::vector<Test> tests;
    for (std::size_t zone = 0; zone < zoneCount(); ++zone) {
        if (!isZoneDefined(zone))
            continue;
        const QPolygonF& polygon = definedPolygons(zone, chamber)[chamber.position];
        const PolygonZone& slot = m_slots[zone];
        // columnOf returns channelCount for a channel the columns lack, turned here into the
        // missing-fluorescence error before any list is touched.
        const auto x = droplets.columnOf(slot.xChannel);
        if (x == droplets.channelCount())
            LibLumet::throwMissingFluorescence(slot.xChannel);
        const auto y = droplets.columnOf(slot.yChannel);
        if (y == droplets.channelCount())
            LibLumet::throwMissingFluorescence(slot.yChannel);
        // Each test keeps the chamber's polygon, its bounds and both columns, so the sweep below
        // does no lookups per droplet.
        tests.push_back({zone, &polygon, &m_bounds[zone][chamber.position], droplets.column(x), droplets.column(y)});
    }
    // Cleared only once every test is built, so a missing channel throws with the caller's lists
    // unchanged.
    for (auto& list : zones)
        list.clear();
    // Zone by zone, so that each droplet's list grows in ascending zone order.
    for (const auto& test : tests) {
        for (std::size_t i = 0; i < droplets.size(); ++i) {
            const QPointF point(static_cast<double>(test.xs[i]), static_cast<double>(test.ys[i]));
            if (containsPoint(*test.polygon, *test.bounds, point))
                zones[i].push_back(test.zone);
        }
    }
}

ZoneShapePtr Polygons::zoneShape(std::size_t zone, LibLumet::Index chamber) const
{
    const QPolygonF& polygon = definedPolygons(zone, chamber)[chamber.position];
    // The shape carries the zone's own x and y channels with the chamber's polygon, in the stored
    // orientation.
    return std::make_unique<ZoneShape>(PolygonShape{m_slots[zone].xChannel, m_slots[zone].yChannel, polygon});
}

boost::signals2::connection Polygons::connectChanged(const std::function<void()>& slot)
{
    // A moved-from object has no signal, so a new one is made for the connection to attach to.
    if (!m_changed)
        m_changed = std::make_unique<ChangedSignal>();
    return m_changed->connect(slot);
}

Polygons::Bounds Polygons::boundsOf(const QPolygonF& polygon)
{
    // A triangle (0,0), (4,1), (2,3) gives x 0..4 and y 0..3; a polygon without points gives
    // default Bounds, whose empty flag rejects every point.
    const auto extent = extentOf(polygon);
    if (!extent)
        return Bounds{};
    return Bounds{false, extent->minX, extent->maxX, extent->minY, extent->maxY};
}

void Polygons::refreshBounds(std::size_t zone)
{
    // Rebuilt from scratch: a removed zone ends with no entries, a defined one with one per
    // chamber.
    auto& bounds = m_bounds[zone];
    bounds.clear();
    if (const auto& perChamber = m_slots[zone].polygons) {
        for (const QPolygonF& polygon : *perChamber)
            bounds.push_back(boundsOf(polygon));
    }
}

bool operator==(const Polygons& a, const Polygons& b)
{
    // Bounds are not compared, since they follow from the polygons.
    if (a.m_channels != b.m_channels || a.m_chamberCount != b.m_chamberCount || a.m_slots.size() != b.m_slots.size())
        return false;
    for (std::size_t zone = 0; zone < a.m_slots.size(); ++zone) {
        const PolygonZone& left = a.m_slots[zone];
        const PolygonZone& right = b.m_slots[zone];
        if (!left.polygons || !right.polygons || left.xChannel != right.xChannel || left.yChannel != right.yChannel)
            return false;
        // Polygons compare point by point in order, so the same outline started at another vertex
        // compares unequal.
        if (*left.polygons != *right.polygons)
            return false;
    }
    return true;
}

} // namespace Korvan::LibLumetQt::Zoning

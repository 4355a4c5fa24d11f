/*
 * Gives one interface over the two kinds of zoning by forwarding each query through std::visit to
 * the threshold or polygon alternative held. Operations that only one kind has do nothing, or
 * answer a fixed value, under the other kind. The droplet-zoning functions all go through
 * forEachZoneContaining, which reports a droplet's zones in ascending order: the single zone the
 * thresholds compute, or each defined polygon zone that contains the droplet. rezoneColumns
 * prefers each kind's column-wise zonesOf and falls back to the per-droplet path when the columns
 * are ragged.
 */
#include "liblumetqt/zoning/zoning.h"

#include "liblumetqt/model/overloaded.h"

#include <gsl/assert>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Korvan::LibLumetQt::Zoning {

using LibLumetQt::Overloaded;

bool isThresholdZoning(const Zoning& zoning)
{
    return std::holds_alternative<PosNegThreshold>(zoning);
}

bool isPolygonZoning(const Zoning& zoning)
{
    return std::holds_alternative<Polygons>(zoning);
}

Polygons* polygonZoning(Zoning& zoning)
{
    return std::get_if<Polygons>(&zoning);
}

const Polygons* polygonZoning(const Zoning& zoning)
{
    return std::get_if<Polygons>(&zoning);
}

bool isZoneDefined(const Zoning& zoning, std::size_t zone)
{
    // Every threshold zone counts as defined; only the polygon alternative is asked.
    return std::visit(Overloaded{[](const PosNegThreshold&) { return true; },
                                 [zone](const Polygons& polygons) { return polygons.isZoneDefined(zone); }},
                      zoning);
}

bool contains(const Zoning& zoning, std::size_t zone, LibLumet::Index chamber, const LibLumet::Droplet& droplet)
{
    return std::visit([&](const auto& alternative) { return alternative.contains(zone, chamber, droplet); }, zoning);
}

std::size_t chamberCount(const Zoning& zoning)
{
    return std::visit([](const auto& alternative) { return alternative.chamberCount(); }, zoning);
}

std::size_t zoneCount(const Zoning& zoning)
{
    return std::visit([](const auto& alternative) { return alternative.zoneCount(); }, zoning);
}

std::vector<std::size_t> zoneIds(const Zoning& zoning)
{
    return std::visit([](const auto& alternative) { return alternative.zoneIds(); }, zoning);
}

QString zoneName(const Zoning& zoning, std::size_t zone)
{
    return std::visit([zone](const auto& alternative) { return alternative.zoneName(zone); }, zoning);
}

bool areValuesLockedTogether(const Zoning& zoning)
{
    return std::visit([](const auto& alternative) { return alternative.areValuesLockedTogether(); }, zoning);
}

void setValuesLockedTogether(Zoning& zoning, bool locked)
{
    std::visit([locked](auto& alternative) { alternative.setValuesLockedTogether(locked); }, zoning);
}

std::vector<std::size_t> channels(const Zoning& zoning)
{
    // The explicit return type makes both branches yield one vector type, which std::visit
    // requires whatever each alternative's channels() returns.
    return std::visit([](const auto& alternative) -> std::vector<std::size_t> { return alternative.channels(); }, zoning);
}

void addChambers(Zoning& zoning, std::size_t count)
{
    std::visit([count](auto& alternative) { alternative.addChambers(count); }, zoning);
}

void removeChamber(Zoning& zoning, LibLumet::Index chamber)
{
    std::visit([chamber](auto& alternative) { alternative.removeChamber(chamber); }, zoning);
}

void setZoningThreshold(Zoning& zoning, std::size_t channel, LibLumet::Index chamber, std::size_t threshold)
{
    if (auto* thresholds = std::get_if<PosNegThreshold>(&zoning))
        thresholds->setThreshold(channel, chamber, threshold);
}

std::size_t zoningThresholdOfChannel(const Zoning& zoning, std::size_t channel, LibLumet::Index chamber)
{
    const auto* thresholds = std::get_if<PosNegThreshold>(&zoning);
    if (!thresholds)
        return 0;
    // A channel missing from the chamber's map throws instead of reading as 0. So 0 comes back
    // only from polygon zoning or from a stored threshold of 0.
    const auto ofChamber = thresholds->thresholds(chamber);
    const auto found = ofChamber.find(channel);
    if (found == ofChamber.end())
        throw std::out_of_range("invalid map<K, T> key");
    return found->second;
}

bool answersThresholdOf(const Zoning& zoning, std::size_t channel)
{
    const auto* thresholds = std::get_if<PosNegThreshold>(&zoning);
    // Under polygons, zoningThresholdOfChannel answers 0 for any channel, so every channel counts
    // as answered.
    if (!thresholds)
        return true;
    const auto known = thresholds->channels();
    return std::find(known.begin(), known.end(), channel) != known.end();
}

void eraseZone(Zoning& zoning, std::size_t zone)
{
    if (auto* polygons = std::get_if<Polygons>(&zoning))
        polygons->eraseZone(zone);
}

std::vector<std::size_t> undefinedZoneIds(const Zoning& zoning)
{
    const auto* polygons = std::get_if<Polygons>(&zoning);
    // Threshold zoning has no undefined zones to list.
    return polygons ? polygons->undefinedZoneIds() : std::vector<std::size_t>{};
}

boost::signals2::connection connectChanged(Zoning& zoning, const std::function<void()>& slot)
{
    return std::visit([&slot](auto& alternative) { return alternative.connectChanged(slot); }, zoning);
}

ZoneShapePtr zoneShape(const Zoning& zoning, std::size_t zone, LibLumet::Index chamber)
{
    // Thresholds answer through zoneBox and polygons through their own zoneShape; either way the
    // caller owns the returned pointer.
    return std::visit(Overloaded{[&](const PosNegThreshold& thresholds) { return thresholds.zoneBox(zone, chamber); },
                                 [&](const Polygons& polygons) { return polygons.zoneShape(zone, chamber); }},
                      zoning);
}

Polygons emptyPolygonZoningLike(const Zoning& zoning)
{
    // Reads the three settings through the dispatchers above, so a polygon zoning also yields an
    // empty zoning with its own settings.
    return Polygons(channels(zoning), chamberCount(zoning), areValuesLockedTogether(zoning));
}

namespace {

// Calls append once per containing zone. Thresholds give exactly one zone through zoneOf. Polygons
// are tested from zone 0 upward, which keeps the order ascending, and zones that are not defined
// are skipped before contains is asked.
template <typename Append>
void forEachZoneContaining(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::Droplet& droplet, Append append)
{
    if (const auto* thresholds = std::get_if<PosNegThreshold>(&zoning)) {
        append(thresholds->zoneOf(chamber, droplet));
        return;
    }
    // Only the polygon alternative remains once the threshold branch has returned.
    const auto& polygons = std::get<Polygons>(zoning);
    for (std::size_t zone = 0; zone < polygons.zoneCount(); ++zone) {
        if (polygons.isZoneDefined(zone) && polygons.contains(zone, chamber, droplet))
            append(zone);
    }
}

} // namespace

LibLumet::ZoneContainer_t zonesContaining(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::Droplet& droplet)
{
    LibLumet::ZoneContainer_t zones;
    // The same walk fills two kinds of list: a ZoneContainer_t here, and a droplet's inline
    // DropletZoneList in zonedDroplet and rezoneDroplet.
    forEachZoneContaining(zoning, chamber, droplet, [&zones](std::size_t zone) { zones.push_back(zone); });
    return zones;
}

LibLumet::DropletWithZones zonedDroplet(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::Droplet& droplet)
{
    // Zones first: a droplet lacking a channel throws before anything is copied.
    LibLumet::DropletZoneList zones;
    forEachZoneContaining(zoning, chamber, droplet, [&zones](std::size_t zone) { zones.push_back(zone); });
    return LibLumet::DropletWithZones(droplet, std::move(zones));
}

void rezoneDroplet(const Zoning& zoning, LibLumet::Index chamber, LibLumet::DropletWithZones& droplet)
{
    // Cleared first, so zones from an earlier zoning do not survive into the new list.
    droplet.zones.clear();
    forEachZoneContaining(zoning, chamber, droplet, [&droplet](std::size_t zone) { droplet.zones.push_back(zone); });
}

void rezoneColumns(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::DropletColumns& droplets,
                   std::span<LibLumet::DropletZoneList> zones)
{
    // One list per droplet is a contract checked by GSL's Expects; list i is written for droplet
    // i.
    Expects(zones.size() == droplets.size());
    const auto* thresholds = std::get_if<PosNegThreshold>(&zoning);
    // Only non-ragged columns go to the column-wise zonesOf of either kind. Ragged ones, whose
    // droplets' channels differ, take the per-droplet loop below.
    if (thresholds != nullptr && !droplets.ragged()) {
        thresholds->zonesOf(chamber, droplets, zones);
        return;
    }
    if (const auto* polygons = std::get_if<Polygons>(&zoning); polygons != nullptr && !droplets.ragged()) {
        polygons->zonesOf(chamber, droplets, zones);
        return;
    }
    for (std::size_t i = 0; i < droplets.size(); ++i) {
        // Each droplet is taken out as a Droplet value, so the same walk as rezoneDroplet can test
        // it.
        const LibLumet::Droplet droplet = droplets[i];
        auto& list = zones[i];
        // Clearing before filling means a throw leaves list i cleared or partly written, and the
        // lists after it not yet touched by this loop.
        list.clear();
        forEachZoneContaining(zoning, chamber, droplet, [&list](std::size_t zone) { list.push_back(zone); });
    }
}

} // namespace Korvan::LibLumetQt::Zoning

#pragma once

#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zoneshape.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <span>
#include <variant>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// How an experiment classifies its droplets: thresholds (alternative 0) or polygons (alternative 1).
// Assigning a zoning of the same kind uses that kind's assignment and keeps the target's signal;
// assigning the other kind replaces the alternative with its signal and connections, and emits
// nothing, so whoever was connected must connect again. Equality is false across kinds.
using Zoning = std::variant<PosNegThreshold, Polygons>;

bool isThresholdZoning(const Zoning& zoning);
bool isPolygonZoning(const Zoning& zoning);
// Null under threshold zoning.
Polygons* polygonZoning(Zoning& zoning);
const Polygons* polygonZoning(const Zoning& zoning);

bool isZoneDefined(const Zoning& zoning, std::size_t zone);
bool contains(const Zoning& zoning, std::size_t zone, LibLumet::Index chamber, const LibLumet::Droplet& droplet);
std::size_t chamberCount(const Zoning& zoning);
std::size_t zoneCount(const Zoning& zoning);
std::vector<std::size_t> zoneIds(const Zoning& zoning);
QString zoneName(const Zoning& zoning, std::size_t zone);
bool areValuesLockedTogether(const Zoning& zoning);
void setValuesLockedTogether(Zoning& zoning, bool locked);
std::vector<std::size_t> channels(const Zoning& zoning);
void addChambers(Zoning& zoning, std::size_t count);
void removeChamber(Zoning& zoning, LibLumet::Index chamber);
// Does nothing under polygon zoning.
void setZoningThreshold(Zoning& zoning, std::size_t channel, LibLumet::Index chamber, std::size_t threshold);
// The threshold of the channel in the chamber under threshold zoning (std::out_of_range "invalid
// map<K, T> key" when the channel has none); 0 under polygon zoning. Contract: an existing chamber.
std::size_t zoningThresholdOfChannel(const Zoning& zoning, std::size_t channel, LibLumet::Index chamber);
// Whether zoningThresholdOfChannel answers for the channel: any zoning but thresholds, or
// thresholds that include the channel.
bool answersThresholdOf(const Zoning& zoning, std::size_t channel);
// Does nothing under threshold zoning.
void eraseZone(Zoning& zoning, std::size_t zone);
std::vector<std::size_t> undefinedZoneIds(const Zoning& zoning);
boost::signals2::connection connectChanged(Zoning& zoning, const std::function<void()>& slot);
ZoneShapePtr zoneShape(const Zoning& zoning, std::size_t zone, LibLumet::Index chamber);

// The empty polygon zoning that replaces a zoning when the user switches to polygons: same
// channels, chamber count and values-locked-together flag, no zone.
Polygons emptyPolygonZoningLike(const Zoning& zoning);

// Every defined zone that contains the droplet, ascending. Under thresholds this is exactly one
// zone, found in one pass over the channels rather than by testing all 2^n zones. Throws
// std::out_of_range when the droplet lacks a channel the zoning needs.
LibLumet::ZoneContainer_t zonesContaining(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::Droplet& droplet);
LibLumet::DropletWithZones zonedDroplet(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::Droplet& droplet);
// The same zones written over the droplet's own list, which allocates nothing for the usual short
// lists. On an exception the list is left cleared or partly written.
void rezoneDroplet(const Zoning& zoning, LibLumet::Index chamber, LibLumet::DropletWithZones& droplet);
// rezoneDroplet for every droplet of a chamber held by channel: list i becomes droplet i's zones.
// Both kinds read the value columns; droplets whose channels differ are zoned droplet by
// droplet. Contract: one list per droplet. Throws what rezoneDroplet throws for the first droplet
// that fails, the lists then partly written.
void rezoneColumns(const Zoning& zoning, LibLumet::Index chamber, const LibLumet::DropletColumns& droplets,
                   std::span<LibLumet::DropletZoneList> zones);

} // namespace Korvan::LibLumetQt::Zoning

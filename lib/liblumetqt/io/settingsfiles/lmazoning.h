#pragma once

#include "liblumetqt/io/settingsfiles/jsonfields.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/zoning.h"

#include <QPointF>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

// The zoning object of an analysis settings file: per-channel thresholds or polygons on channel
// pairs, with the values of one chamber.
namespace Korvan::LibLumetQt::IO {

namespace Impl {
// One element of a polygon zoning's "zones", as read.
struct PolyZone
{
    std::uint64_t xChannel = 0;
    std::uint64_t yChannel = 0;
    std::vector<QPointF> polygon;
};
} // namespace Impl

template <>
struct JsonReader<QPointF>
{
    static std::optional<QPointF> read(const nlohmann::json& value);
};

template <>
struct JsonReader<Impl::PolyZone>
{
    static std::optional<Impl::PolyZone> read(const nlohmann::json& value);
};

// A zoning with exactly one chamber. Thresholds: a channel listed twice keeps its last value.
// Polygons: zone i is element i of "zones"; a zone on a channel outside "channels" gives nothing.
template <>
struct JsonReader<Zoning::Zoning>
{
    static std::optional<Zoning::Zoning> read(const nlohmann::json& value);
};

// The chamber's values. An emptied polygon slot is written as a zone with an empty polygon on its
// channel pair, so that later zones keep their indexes; a zoning holding no chamber writes
// thresholds of 0 and empty polygons. Contract: a zoning with chambers holds the chamber named.
nlohmann::json zoningToJson(const Zoning::Zoning& zoning, LibLumet::Index chamber);

} // namespace Korvan::LibLumetQt::IO

/*
 * Reads and writes the zoning of an analysis settings file: either one threshold per channel, or
 * polygon zones each drawn on a pair of channels. Reading chooses by "type" and builds the model
 * from the single set of values the file holds. Writing takes the values of one chamber from the
 * model. When the model has no chambers it writes zeros or empty polygons, so the lists keep their
 * lengths.
 */
#include "liblumetqt/io/settingsfiles/lmazoning.h"

#include "liblumetqt/model/overloaded.h"

#include <QPolygonF>

#include <string>
#include <tuple>
#include <variant>

namespace Korvan::LibLumetQt::IO {

namespace {

using ChannelList = std::vector<std::uint64_t>;

std::optional<Zoning::Zoning> readThresholds(const nlohmann::json& value)
{
    // Read in order: a missing "channels" gives nothing before the other members are read.
    const auto fields = combineFields(bindField<ChannelList>(value, "channels"), bindField<bool>(value, "are_values_locked_together"),
                                      bindField<ChannelList>(value, "thresholds"));
    if (!fields)
        return std::nullopt;
    const auto& [channels, locked, thresholds] = *fields;
    // Thresholds pair with channels by position: channels [1,2] with thresholds [500] gives
    // nothing.
    if (channels.size() != thresholds.size())
        return std::nullopt;
    Zoning::PosNegThreshold zoning(channels, 1, locked);
    // Thresholds are read as unsigned integers, so a real 499.7 is truncated to 499 before it is
    // set.
    for (std::size_t i = 0; i < channels.size(); ++i)
        zoning.setThresholdForAllChambers(channels[i], thresholds[i]);
    return Zoning::Zoning(std::move(zoning));
}

std::optional<Zoning::Zoning> readPolygons(const nlohmann::json& value)
{
    const auto fields = combineFields(bindField<ChannelList>(value, "channels"), bindField<bool>(value, "are_values_locked_together"),
                                      bindField<std::vector<Impl::PolyZone>>(value, "zones"));
    if (!fields)
        return std::nullopt;
    const auto& [channels, locked, zones] = *fields;
    Zoning::Polygons zoning(channels, 1, locked);
    for (const auto& zone : zones) {
        // A zone whose x or y channel is not among the zoning's channels refuses the whole zoning.
        if (!zoning.hasChannel(zone.xChannel) || !zoning.hasChannel(zone.yChannel))
            return std::nullopt;
        // Points are passed in file order; nothing here closes or validates the polygon.
        zoning.addZone(zone.xChannel, zone.yChannel, QPolygonF(QVector<QPointF>(zone.polygon.begin(), zone.polygon.end())));
    }
    return Zoning::Zoning(std::move(zoning));
}

nlohmann::json thresholdsToJson(const Zoning::PosNegThreshold& zoning, LibLumet::Index chamber)
{
    const auto channels = zoning.channels();
    auto thresholds = nlohmann::json::array();
    // With no chambers there are no values, so one 0 per channel keeps the lists equal in length,
    // which the reader requires.
    if (zoning.chamberCount() == 0) {
        for (std::size_t i = 0; i < channels.size(); ++i)
            thresholds.push_back(std::uint64_t{0});
    } else {
        // Written in the order thresholds() yields them; the reader pairs them with "channels" by
        // position.
        for (const auto& [channel, threshold] : zoning.thresholds(chamber))
            thresholds.push_back(threshold);
    }
    return {{"type", "PosNegThreshold"},
            {"channels", channels},
            {"are_values_locked_together", zoning.areValuesLockedTogether()},
            {"thresholds", std::move(thresholds)}};
}

nlohmann::json polygonsToJson(const Zoning::Polygons& zoning, LibLumet::Index chamber)
{
    auto zones = nlohmann::json::array();
    for (std::size_t zone = 0; zone < zoning.zoneCount(); ++zone) {
        const auto pair = zoning.zoneChannels(zone);
        auto points = nlohmann::json::array();
        // An undefined zone, or a model with no chambers, still gets an entry with an empty
        // polygon, so zone numbering stays the same when the file is read back.
        if (zoning.chamberCount() > 0 && zoning.isZoneDefined(zone)) {
            for (const QPointF& point : zoning.polygon(zone, chamber, pair))
                points.push_back({{"x", point.x()}, {"y", point.y()}});
        }
        zones.push_back({{"x_channel", pair.first}, {"y_channel", pair.second}, {"polygon", std::move(points)}});
    }
    return {{"type", "Polygons"},
            {"channels", zoning.channels()},
            {"are_values_locked_together", zoning.areValuesLockedTogether()},
            {"zones", std::move(zones)}};
}

} // namespace

std::optional<QPointF> JsonReader<QPointF>::read(const nlohmann::json& value)
{
    if (!value.is_object())
        return std::nullopt;
    // x is read before y. Both accept integers too, converted to double.
    const auto fields = combineFields(bindField<double>(value, "x"), bindField<double>(value, "y"));
    if (!fields)
        return std::nullopt;
    return QPointF(std::get<0>(*fields), std::get<1>(*fields));
}

std::optional<Impl::PolyZone> JsonReader<Impl::PolyZone>::read(const nlohmann::json& value)
{
    if (!value.is_object())
        return std::nullopt;
    auto fields = combineFields(bindField<std::uint64_t>(value, "x_channel"), bindField<std::uint64_t>(value, "y_channel"),
                                bindField<std::vector<QPointF>>(value, "polygon"));
    if (!fields)
        return std::nullopt;
    return Impl::PolyZone{std::get<0>(*fields), std::get<1>(*fields), std::move(std::get<2>(*fields))};
}

std::optional<Zoning::Zoning> JsonReader<Zoning::Zoning>::read(const nlohmann::json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto type = getField<std::string>(value, "type");
    // Comparing the optional with a text is false when "type" is absent, so absence gives nothing;
    // a non-text "type" raises type error 302.
    if (type == "PosNegThreshold")
        return readThresholds(value);
    if (type == "Polygons")
        return readPolygons(value);
    return std::nullopt;
}

nlohmann::json zoningToJson(const Zoning::Zoning& zoning, LibLumet::Index chamber)
{
    // The chamber is passed through unchanged; each alternative of the zoning variant needs a
    // handler here for std::visit to compile.
    return std::visit(Overloaded{
                          [&](const Zoning::PosNegThreshold& thresholds) { return thresholdsToJson(thresholds, chamber); },
                          [&](const Zoning::Polygons& polygons) { return polygonsToJson(polygons, chamber); },
                      },
                      zoning);
}

} // namespace Korvan::LibLumetQt::IO

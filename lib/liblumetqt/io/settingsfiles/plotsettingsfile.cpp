/*
 * Reads and writes plot settings as JSON: one top-level array per plot kind, each holding pages,
 * each page an array of cell and params entries. The JsonReader specializations plug cells, each
 * plot set kind and whole pages into the bindField and combineFields helpers, so one missing or
 * mistyped field refuses the whole document. Writing runs the other way through the paramsToJson
 * overloads and pagesToJson. Every set read gets std::nullopt as its first member, and the writer
 * never emits that member.
 */
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"

#include "liblumetqt/io/settingsfiles/jsonfields.h"

#include "libutils/nestingdepth.h"

#include <gsl/narrow>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <tuple>
#include <vector>

namespace Korvan::LibLumetQt::IO {

template <>
struct JsonReader<Data::GridCell>
{
    // Both "x" and "y" must be present and read as unsigned 64-bit numbers, otherwise there is no
    // cell.
    static std::optional<Data::GridCell> read(const nlohmann::json& value)
    {
        const auto fields = combineFields(bindField<std::uint64_t>(value, "x"), bindField<std::uint64_t>(value, "y"));
        if (!fields)
            return std::nullopt;
        return Data::GridCell{std::get<0>(*fields), std::get<1>(*fields)};
    }
};

template <>
struct JsonReader<Data::HistogramPlotSet>
{
    static std::optional<Data::HistogramPlotSet> read(const nlohmann::json& value)
    {
        const auto channel = getField<std::uint64_t>(value, "y_channel");
        if (!channel)
            return std::nullopt;
        // Only "y_channel" is required; when getField gives nothing for "scale_linear", the
        // histogram defaults to a linear scale.
        return Data::HistogramPlotSet{std::nullopt, *channel, getField<bool>(value, "scale_linear").value_or(true)};
    }
};

template <>
struct JsonReader<Data::Dotplot1DSet>
{
    static std::optional<Data::Dotplot1DSet> read(const nlohmann::json& value)
    {
        const auto channel = getField<std::uint64_t>(value, "y_channel");
        if (!channel)
            return std::nullopt;
        return Data::Dotplot1DSet{std::nullopt, *channel};
    }
};

template <>
struct JsonReader<Data::Dotplot2DSet>
{
    static std::optional<Data::Dotplot2DSet> read(const nlohmann::json& value)
    {
        const auto fields = combineFields(bindField<std::uint64_t>(value, "x_channel"), bindField<std::uint64_t>(value, "y_channel"));
        if (!fields)
            return std::nullopt;
        return Data::Dotplot2DSet{std::nullopt, std::get<0>(*fields), std::get<1>(*fields)};
    }
};

// A page: an array of {"plot": cell, "params": plot set}; a later entry for a cell replaces an
// earlier one.
template <typename PlotSet>
struct JsonReader<Data::PlotPage<PlotSet>>
{
    static std::optional<Data::PlotPage<PlotSet>> read(const nlohmann::json& value)
    {
        if (!value.is_array())
            return std::nullopt;
        Data::PlotPage<PlotSet> page;
        for (const auto& entry : value) {
            const auto fields = combineFields(bindField<Data::GridCell>(entry, "plot"), bindField<PlotSet>(entry, "params"));
            // A single bad entry refuses the page, and through combineFields in readPlotSettings,
            // the whole file.
            if (!fields)
                return std::nullopt;
            page.insert_or_assign(std::get<0>(*fields), std::get<1>(*fields));
        }
        return page;
    }
};

namespace {

nlohmann::json paramsToJson(const Data::HistogramPlotSet& set)
{
    return {{"y_channel", set.channel}, {"scale_linear", set.linearScale}};
}

nlohmann::json paramsToJson(const Data::Dotplot1DSet& set)
{
    return {{"y_channel", set.channel}};
}

nlohmann::json paramsToJson(const Data::Dotplot2DSet& set)
{
    // Only 2-D channel ids are narrowed to signed 64 bits: an id of 2^63 throws
    // gsl::narrowing_error, while histogram and 1-D ids are written as unsigned.
    return {{"x_channel", gsl::narrow<std::int64_t>(set.xChannel)}, {"y_channel", gsl::narrow<std::int64_t>(set.yChannel)}};
}

template <typename PlotSet>
nlohmann::json pagesToJson(const std::vector<Data::PlotPage<PlotSet>>& pages)
{
    auto list = nlohmann::json::array();
    for (const auto& page : pages) {
        auto entries = nlohmann::json::array();
        // Entries are written in the page's own iteration order.
        for (const auto& [cell, set] : page)
            entries.push_back({{"plot", {{"x", cell.x}, {"y", cell.y}}}, {"params", paramsToJson(set)}});
        list.push_back(std::move(entries));
    }
    return list;
}

} // namespace

std::optional<Data::PlotSets> readPlotSettings(std::string_view text)
{
    try {
        // Copying or visiting the parsed value recurses once per level.
        if (LibUtils::jsonNestsDeeperThan(text))
            return std::nullopt;
        // The arguments are no callback, exceptions on, and comments not allowed, so a comment in
        // the text is a parse error that the catch below turns into nothing.
        const auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
        auto fields = combineFields(bindField<std::vector<Data::PlotPage<Data::HistogramPlotSet>>>(document, "histogram_sets"),
                                    bindField<std::vector<Data::PlotPage<Data::Dotplot1DSet>>>(document, "dotplot1d_sets"),
                                    bindField<std::vector<Data::PlotPage<Data::Dotplot2DSet>>>(document, "dotplot2d_sets"));
        if (!fields)
            return std::nullopt;
        return Data::PlotSets{std::move(std::get<0>(*fields)), std::move(std::get<1>(*fields)), std::move(std::get<2>(*fields))};
    } catch (...) {
        return std::nullopt;
    }
}

std::string writePlotSettings(const Data::PlotSets& plotSets)
{
    const nlohmann::json root = {{"histogram_sets", pagesToJson(plotSets.histograms)},
                                 {"dotplot1d_sets", pagesToJson(plotSets.dotplots1D)},
                                 {"dotplot2d_sets", pagesToJson(plotSets.dotplots2D)}};
    // ensure_ascii is false, so non-ASCII text is written as raw UTF-8 bytes rather than escapes;
    // the default object type keeps keys in sorted order.
    return root.dump(2, ' ', false);
}

} // namespace Korvan::LibLumetQt::IO

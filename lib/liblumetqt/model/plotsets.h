#pragma once

#include <QMetaType>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Korvan::LibLumetQt::Data {

// A cell of a plot page's grid, x first.
struct GridCell
{
    std::uint64_t x = 0;
    std::uint64_t y = 0;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Orders cells by x, then by y.
struct DummyPointCompare
{
    bool operator()(const GridCell& a, const GridCell& b) const
    {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};

// The axis range a user set on a plot. Histograms and 1-D dot plots use only the y pair.
struct PlotBounds
{
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    friend bool operator==(const PlotBounds&, const PlotBounds&) = default;
};

struct HistogramPlotSet
{
    std::optional<PlotBounds> bounds;
    std::uint64_t channel = 0;
    bool linearScale = true;

    friend bool operator==(const HistogramPlotSet&, const HistogramPlotSet&) = default;
};

struct Dotplot1DSet
{
    std::optional<PlotBounds> bounds;
    std::uint64_t channel = 0;

    friend bool operator==(const Dotplot1DSet&, const Dotplot1DSet&) = default;
};

struct Dotplot2DSet
{
    std::optional<PlotBounds> bounds;
    std::uint64_t xChannel = 0;
    std::uint64_t yChannel = 0;

    friend bool operator==(const Dotplot2DSet&, const Dotplot2DSet&) = default;
};

template <typename PlotSet>
using PlotPage = std::map<GridCell, PlotSet, DummyPointCompare>;

// The plots of the analysis pages: pages of histograms, of 1-D and of 2-D dot plots.
struct PlotSets
{
    std::vector<PlotPage<HistogramPlotSet>> histograms;
    std::vector<PlotPage<Dotplot1DSet>> dotplots1D;
    std::vector<PlotPage<Dotplot2DSet>> dotplots2D;

    friend bool operator==(const PlotSets&, const PlotSets&) = default;
};

// One page of each kind over the experiment's channel ids, in the experiment's channel order.
// Channel lists come from files: with fewer than three channels the pages hold only the plots
// whose channels exist, never a plot of a channel the experiment does not have.
PlotSets makeDefaultPlotSets(const std::vector<std::uint64_t>& channels);

} // namespace Korvan::LibLumetQt::Data

Q_DECLARE_METATYPE(Korvan::LibLumetQt::Data::PlotSets)

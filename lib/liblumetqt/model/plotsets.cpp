/*
 * Builds the default plot pages: one page each of histograms, 1-D dot plots and 2-D dot plots,
 * with every plot starting without bounds. The first three channels fill the cells in order. Each
 * 2-D pair is chosen by channel count from fixed position tables, and any pair naming a position
 * past the list's end is skipped.
 */
#include "liblumetqt/model/plotsets.h"

#include <array>
#include <utility>

namespace Korvan::LibLumetQt::Data {

namespace {

// The cells of a default page, in the order they are filled.
constexpr std::array<GridCell, 3> defaultCells{GridCell{0, 0}, GridCell{0, 1}, GridCell{1, 0}};

// Channel positions (x, y) of the three 2-D plots, by channel count.
using PairPositions = std::array<std::pair<std::size_t, std::size_t>, 3>;
constexpr PairPositions threeChannelPairs{{{0, 1}, {2, 1}, {0, 2}}};
constexpr PairPositions fourChannelPairs{{{0, 1}, {2, 1}, {3, 1}}};
constexpr PairPositions fiveChannelPairs{{{0, 1}, {2, 4}, {3, 1}}};
constexpr PairPositions sixChannelPairs{{{0, 5}, {2, 4}, {3, 1}}};

// Up to three channels share the three-channel table, and six or more use the six-channel one.
// With two channels, only pair {0, 1} fits, so the page gets one 2-D plot.
const PairPositions& pairPositions(std::size_t channelCount)
{
    switch (channelCount) {
    case 0:
    case 1:
    case 2:
    case 3:
        return threeChannelPairs;
    case 4:
        return fourChannelPairs;
    case 5:
        return fiveChannelPairs;
    default:
        return sixChannelPairs;
    }
}

} // namespace

PlotSets makeDefaultPlotSets(const std::vector<std::uint64_t>& channels)
{
    PlotSets sets;
    auto& histograms = sets.histograms.emplace_back();
    auto& dotplots1D = sets.dotplots1D.emplace_back();
    auto& dotplots2D = sets.dotplots2D.emplace_back();

    // This stops at the shorter of the cell list and the channel list; with two channels only
    // cells (0,0) and (0,1) get plots.
    for (std::size_t k = 0; k < defaultCells.size() && k < channels.size(); ++k) {
        histograms.emplace(defaultCells[k], HistogramPlotSet{std::nullopt, channels[k], true});
        dotplots1D.emplace(defaultCells[k], Dotplot1DSet{std::nullopt, channels[k]});
    }

    const auto& pairs = pairPositions(channels.size());
    for (std::size_t k = 0; k < defaultCells.size(); ++k) {
        // Table entries are positions in the list, and plots store channel ids: with channels {7,
        // 9}, pair {0, 1} makes a plot of 7 against 9.
        const auto [x, y] = pairs[k];
        if (x < channels.size() && y < channels.size())
            dotplots2D.emplace(defaultCells[k], Dotplot2DSet{std::nullopt, channels[x], channels[y]});
    }
    return sets;
}

} // namespace Korvan::LibLumetQt::Data

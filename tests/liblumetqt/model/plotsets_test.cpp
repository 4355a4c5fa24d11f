/*
 * Checks makeDefaultPlotSets, which turns a channel list into one page each of histograms, 1-D
 * dotplots and 2-D dotplots, keyed by grid cell. A table fixes which channels fill the default
 * cells for lists of zero to seven channels. The helpers flatten the first page into channel lists
 * so the cases compare plain vectors. A second test checks the cell comparator's x-then-y order
 * and that PlotSets survives a QVariant round trip.
 */
#include "liblumetqt/model/plotsets.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <utility>

using namespace Korvan::LibLumetQt::Data;

namespace {

using Pair = std::pair<std::uint64_t, std::uint64_t>;

std::vector<std::uint64_t> histogramChannels(const PlotSets& sets)
{
    std::vector<std::uint64_t> channels;
    for (const auto& [cell, plot] : sets.histograms.at(0))
        channels.push_back(plot.channel);
    return channels;
}

std::vector<Pair> dotplot2DPairs(const PlotSets& sets)
{
    std::vector<Pair> pairs;
    for (const auto& [cell, plot] : sets.dotplots2D.at(0))
        pairs.emplace_back(plot.xChannel, plot.yChannel);
    return pairs;
}

// The cells expected on a default page, in the order the page's map yields them.
const std::vector<GridCell> DefaultCells{{0, 0}, {0, 1}, {1, 0}};

// A channel list, the channels of its histogram cells in cell order and its 2-D pairs.
struct DefaultCase
{
    std::vector<std::uint64_t> channels;
    std::vector<std::uint64_t> histograms;
    std::vector<Pair> pairs;
};

} // namespace

TEST(DefaultPlotSets, OnePageOfEachKindForAnyChannelCount)
{
    // For {0, 2, 4, 5}, the histograms take the first three channels, and every 2-D pair uses
    // channel 2 as y. With fewer than two channels, no 2-D plot is expected.
    const DefaultCase cases[] = {
        {{0, 1, 2}, {0, 1, 2}, {{0, 1}, {2, 1}, {0, 2}}},
        {{0, 2, 4, 5}, {0, 2, 4}, {{0, 2}, {4, 2}, {5, 2}}},
        {{0, 1, 2, 3, 4}, {0, 1, 2}, {{0, 1}, {2, 4}, {3, 1}}},
        {{0, 1, 2, 3, 4, 5}, {0, 1, 2}, {{0, 5}, {2, 4}, {3, 1}}},
        {{6, 5, 4, 3, 2, 1, 0}, {6, 5, 4}, {{6, 1}, {4, 2}, {3, 5}}},
        // Channel lists from files may be short: only the plots whose channels exist.
        {{}, {}, {}},
        {{4}, {4}, {}},
        {{4, 1}, {4, 1}, {{4, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels.size());
        const PlotSets sets = makeDefaultPlotSets(c.channels);
        ASSERT_EQ(sets.histograms.size(), 1U);
        ASSERT_EQ(sets.dotplots1D.size(), 1U);
        ASSERT_EQ(sets.dotplots2D.size(), 1U);
        EXPECT_EQ(histogramChannels(sets), c.histograms);
        EXPECT_EQ(dotplot2DPairs(sets), c.pairs);
        // Each histogram cell has a 1-D dotplot on the same channel, so the two counts agree.
        EXPECT_EQ(sets.dotplots1D[0].size(), c.histograms.size());

        std::size_t k = 0;
        for (const auto& [cell, plot] : sets.histograms[0]) {
            EXPECT_EQ(cell, DefaultCells.at(k));
            // Default histograms use a linear scale, and no default plot has bounds.
            EXPECT_TRUE(plot.linearScale);
            EXPECT_FALSE(plot.bounds.has_value());
            const auto& dotplot = sets.dotplots1D[0].at(cell);
            EXPECT_EQ(dotplot.channel, plot.channel);
            EXPECT_FALSE(dotplot.bounds.has_value());
            ++k;
        }
        for (const auto& [cell, plot] : sets.dotplots2D[0])
            EXPECT_FALSE(plot.bounds.has_value());
    }
}

TEST(DefaultPlotSets, CellsOrderByXThenY)
{
    const DummyPointCompare less;
    EXPECT_TRUE(less({0, 5}, {1, 0}));
    EXPECT_TRUE(less({1, 0}, {1, 1}));
    EXPECT_FALSE(less({1, 1}, {1, 1}));
    // x decides first: 2 > 1 makes {2, 0} not less, even though its y is smaller.
    EXPECT_FALSE(less({2, 0}, {1, 9}));

    const PlotSets sets = makeDefaultPlotSets({0, 1, 2});
    // The round trip needs PlotSets equality as well as its meta-type registration.
    EXPECT_EQ(QVariant::fromValue(sets).value<PlotSets>(), sets);
}

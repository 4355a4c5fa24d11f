/*
 * Stores an experiment's plot layout as three page lists, always in the order histograms, 1-D dot
 * plots, 2-D dot plots. Each page is a map from grid cell to plot set, written largest key first
 * and read back in any order through readMap. An entry is the cell's x and y, four bounds and one
 * or two channel ids, each field 8 bytes. Overloads of writeChannels and readChannels supply the
 * per-kind part of the shared page templates.
 */
#include "liblumetqt/io/experimentfile/plotsetrecord.h"

#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include <type_traits>

namespace Korvan::LibLumetQt::IO {

namespace {

using namespace Data;

// What an absent range is written as: the widest range a plot shows.
constexpr PlotBounds unsetBounds{0.0, 2e16, 0.0, 2e16};

// Cell, bounds and one channel; a 2-D set has a second channel.
constexpr std::uint64_t oneChannelEntryBytes = 8 + 8 + 4 * 8 + 8;

// 56 bytes for one channel, 64 for two; readPages passes this to readMap as the least size of an
// entry.
constexpr std::uint64_t entryBytes(bool twoChannels)
{
    return oneChannelEntryBytes + (twoChannels ? 8 : 0);
}

// An absent range is written as unsetBounds. readBounds always returns a value, so such a plot
// reads back with that wide range set.
void writeBounds(QDataStream& stream, const std::optional<PlotBounds>& bounds)
{
    const PlotBounds& written = bounds ? *bounds : unsetBounds;
    writeDouble(stream, written.xMin);
    writeDouble(stream, written.xMax);
    writeDouble(stream, written.yMin);
    writeDouble(stream, written.yMax);
}

PlotBounds readBounds(QDataStream& stream)
{
    PlotBounds bounds;
    bounds.xMin = readDouble(stream, L"a plot's bounds");
    bounds.xMax = readDouble(stream, L"a plot's bounds");
    bounds.yMin = readDouble(stream, L"a plot's bounds");
    bounds.yMax = readDouble(stream, L"a plot's bounds");
    return bounds;
}

void writeChannels(QDataStream& stream, const HistogramPlotSet& set)
{
    writeUInt64Bits(stream, set.channel);
}

void writeChannels(QDataStream& stream, const Dotplot1DSet& set)
{
    writeUInt64Bits(stream, set.channel);
}

void writeChannels(QDataStream& stream, const Dotplot2DSet& set)
{
    writeUInt64Bits(stream, set.xChannel);
    writeUInt64Bits(stream, set.yChannel);
}

// The scale of a histogram is not stored: every histogram comes back linear.
void readChannels(QDataStream& stream, HistogramPlotSet& set)
{
    set.channel = readUInt64Bits(stream, L"a histogram's channel");
    set.linearScale = true;
}

void readChannels(QDataStream& stream, Dotplot1DSet& set)
{
    set.channel = readUInt64Bits(stream, L"a dot plot's channel");
}

void readChannels(QDataStream& stream, Dotplot2DSet& set)
{
    set.xChannel = readUInt64Bits(stream, L"a dot plot's x channel");
    set.yChannel = readUInt64Bits(stream, L"a dot plot's y channel");
}

// Per page: its entry count, then the entries from the largest cell down, through
// writeMapDescending.
template <typename PlotSet>
void writePages(QDataStream& stream, const std::vector<PlotPage<PlotSet>>& pages)
{
    writeContainerCount(stream, pages.size());
    for (const auto& page : pages) {
        writeMapDescending(stream, page, [](QDataStream& out, const GridCell& cell, const PlotSet& set) {
            writeUInt64Bits(out, cell.x);
            writeUInt64Bits(out, cell.y);
            writeBounds(out, set.bounds);
            writeChannels(out, set);
        });
    }
}

template <typename PlotSet>
std::vector<PlotPage<PlotSet>> readPages(QDataStream& stream, const wchar_t* what)
{
    // Chosen at compile time from the plot kind: 64 bytes for 2-D sets, 56 for the others.
    const std::uint64_t bytesEach = entryBytes(std::is_same_v<PlotSet, Dotplot2DSet>);
    // Each page takes at least its own 4-byte count, which bounds the page count against the bytes
    // left.
    const std::size_t count = readContainerCount(stream, 4, what);
    std::vector<PlotPage<PlotSet>> pages;
    pages.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Within one page, a repeated cell keeps the last entry read.
        pages.push_back(readMap<GridCell, PlotSet, DummyPointCompare>(stream, bytesEach, what, [](QDataStream& in) {
            GridCell cell;
            cell.x = readUInt64Bits(in, L"a plot's grid cell");
            cell.y = readUInt64Bits(in, L"a plot's grid cell");
            PlotSet set;
            set.bounds = readBounds(in);
            readChannels(in, set);
            return std::pair{cell, std::move(set)};
        }));
    }
    return pages;
}

} // namespace

void writeHistogramSets(QDataStream& stream, const std::vector<PlotPage<HistogramPlotSet>>& pages)
{
    writePages(stream, pages);
}

void writeDotplot1dSets(QDataStream& stream, const std::vector<PlotPage<Dotplot1DSet>>& pages)
{
    writePages(stream, pages);
}

void writeDotplot2dSets(QDataStream& stream, const std::vector<PlotPage<Dotplot2DSet>>& pages)
{
    writePages(stream, pages);
}

// This order is the order readPlotSets reads in. Changing one without the other shifts every later
// field of the file.
void writePlotSets(QDataStream& stream, const PlotSets& plotSets)
{
    writeHistogramSets(stream, plotSets.histograms);
    writeDotplot1dSets(stream, plotSets.dotplots1D);
    writeDotplot2dSets(stream, plotSets.dotplots2D);
}

std::vector<PlotPage<HistogramPlotSet>> readHistogramSets(QDataStream& stream)
{
    return readPages<HistogramPlotSet>(stream, L"the histogram page list");
}

std::vector<PlotPage<Dotplot1DSet>> readDotplot1dSets(QDataStream& stream)
{
    return readPages<Dotplot1DSet>(stream, L"the 1-D dot plot page list");
}

std::vector<PlotPage<Dotplot2DSet>> readDotplot2dSets(QDataStream& stream)
{
    return readPages<Dotplot2DSet>(stream, L"the 2-D dot plot page list");
}

// Files older than firstFormatVersionWithPlotSets hold no plot sets. Nothing is read, and defaults
// are built from the channel ids.
PlotSets readPlotSets(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& channelIds)
{
    if (formatVersion < firstFormatVersionWithPlotSets)
        return makeDefaultPlotSets(channelIds);
    PlotSets plotSets;
    // All three lists are read before the check, so the stream is past them even when the defaults
    // are returned.
    plotSets.histograms = readHistogramSets(stream);
    plotSets.dotplots1D = readDotplot1dSets(stream);
    plotSets.dotplots2D = readDotplot2dSets(stream);
    // The lists go together: one kind without pages brings the defaults for all three.
    if (plotSets.histograms.empty() || plotSets.dotplots1D.empty() || plotSets.dotplots2D.empty())
        return makeDefaultPlotSets(channelIds);
    return plotSets;
}

} // namespace Korvan::LibLumetQt::IO

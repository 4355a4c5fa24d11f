#pragma once

#include "liblumetqt/model/plotsets.h"

#include <QDataStream>

#include <cstdint>
#include <vector>

// The plot sets of the experiment file (format version 21 and later): the histogram, 1-D and 2-D
// page lists, each a list of maps from grid cell to plot set.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithPlotSets = 21;

// Each page from its largest cell down; a set without bounds is written with 0, 2e16, 0, 2e16.
void writeHistogramSets(QDataStream& stream, const std::vector<Data::PlotPage<Data::HistogramPlotSet>>& pages);
void writeDotplot1dSets(QDataStream& stream, const std::vector<Data::PlotPage<Data::Dotplot1DSet>>& pages);
void writeDotplot2dSets(QDataStream& stream, const std::vector<Data::PlotPage<Data::Dotplot2DSet>>& pages);
void writePlotSets(QDataStream& stream, const Data::PlotSets& plotSets);

// Every set read has bounds; histograms read linear. Throws Korvan::LibUtils::RuntimeError on damage.
std::vector<Data::PlotPage<Data::HistogramPlotSet>> readHistogramSets(QDataStream& stream);
std::vector<Data::PlotPage<Data::Dotplot1DSet>> readDotplot1dSets(QDataStream& stream);
std::vector<Data::PlotPage<Data::Dotplot2DSet>> readDotplot2dSets(QDataStream& stream);

// The section, or the default plot sets of the channels when the file is older than version 21
// (nothing is read) or any of the three lists has no page. Channels are not checked here: the
// experiment refuses a plot of a channel it does not have when the sets are installed.
Data::PlotSets readPlotSets(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& channelIds);

} // namespace Korvan::LibLumetQt::IO

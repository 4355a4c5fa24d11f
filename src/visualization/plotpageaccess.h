#pragma once

#include "visualization/plotpagesupport.h"

#include "liblumetqt/model/plotsets.h"

#include "zoningeditor/plotbounds.h"
#include "zoningeditor/plotnavigator.h"

#include <cstdint>

// How a plot-page holder reads a plot into a page entry and shows an entry on a plot, for any plot
// class that offers the members used here: bounds through `currentBounds`/`setBounds` or through
// its navigator, one channel through `channel`/`setChannel`, two through `xChannel`/`yChannel`
// and `setChannels` (or `setXChannel`/`setYChannel`), and a histogram's count scale.
namespace Korvan::Gui::PlotPages {

template <typename Plot>
ZoningEditor::PlotBounds boundsOf(const Plot& plot)
{
    if constexpr (requires { plot.currentBounds(); })
        return plot.currentBounds();
    else
        return plot.navigator()->currentBounds();
}

template <typename Plot>
void setBoundsOf(Plot& plot, const ZoningEditor::PlotBounds& bounds)
{
    if constexpr (requires { plot.setBounds(bounds); })
        plot.setBounds(bounds);
    else
        plot.navigator()->setBounds(bounds);
}

template <typename Plot>
void setChannelsOf(Plot& plot, std::uint64_t x, std::uint64_t y)
{
    if constexpr (requires { plot.setChannels(x, y); }) {
        plot.setChannels(x, y);
    } else {
        plot.setXChannel(x);
        plot.setYChannel(y);
    }
}

template <typename Plot>
void capture(const Plot& plot, LibLumetQt::Data::Dotplot1DSet& entry)
{
    entry.bounds = toStoredBounds(boundsOf(plot));
    entry.channel = plot.channel();
}

template <typename Plot>
void capture(const Plot& plot, LibLumetQt::Data::HistogramPlotSet& entry)
{
    entry.bounds = toStoredBounds(boundsOf(plot));
    entry.channel = plot.channel();
    entry.linearScale = plot.isAxisScaleLinear();
}

template <typename Plot>
void capture(const Plot& plot, LibLumetQt::Data::Dotplot2DSet& entry)
{
    entry.bounds = toStoredBounds(boundsOf(plot));
    entry.xChannel = plot.xChannel();
    entry.yChannel = plot.yChannel();
}

template <typename Plot>
void apply(Plot& plot, const LibLumetQt::Data::Dotplot1DSet& entry)
{
    if (entry.bounds)
        setBoundsOf(plot, toEditorBounds(*entry.bounds));
    plot.setChannel(entry.channel);
}

template <typename Plot>
void apply(Plot& plot, const LibLumetQt::Data::HistogramPlotSet& entry)
{
    if (entry.bounds)
        setBoundsOf(plot, toEditorBounds(*entry.bounds));
    plot.setChannel(entry.channel);
    plot.setYAxisScaleLinearOrLog(entry.linearScale);
}

template <typename Plot>
void apply(Plot& plot, const LibLumetQt::Data::Dotplot2DSet& entry)
{
    if (entry.bounds)
        setBoundsOf(plot, toEditorBounds(*entry.bounds));
    setChannelsOf(plot, entry.xChannel, entry.yChannel);
}

} // namespace Korvan::Gui::PlotPages

/*
 * Holds three Dotplot2dWithZones plots in a grid and passes every incoming update on to each of
 * them. `initialize` must run first: it calls the virtual `createPlots` and then places the plots.
 * The default `createPlots` uses the channel pairs (0, 1), (0, 2) and (2, 1). Until then every
 * slot loops over an empty list. Each slot casts the stored widget back with `asPlot`, so any plot
 * that an override of `createPlot` returns must be a Dotplot2dWithZones. A zone change on any plot
 * is forwarded as the holder's `zonesChanged`.
 */
#include "visualization/dotplottripletholder.h"

#include "visualization/dotplots/dotplot2dwithzones.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/display/channelpairs.h"

#include <QGridLayout>

#include <gsl/assert>

namespace Korvan::Gui {

namespace {

using Visualization::Dotplots::Dotplot2dWithZones;

// Contract: the widget is a Dotplot2dWithZones. Anything else, null included, fails the Expects
// rather than returning null.
Dotplot2dWithZones* asPlot(QWidget* widget)
{
    auto* plot = qobject_cast<Dotplot2dWithZones*>(widget);
    Expects(plot != nullptr);
    return plot;
}

constexpr int minimumPlotHeight = 220;

} // namespace

DotplotTripletHolder::DotplotTripletHolder(QWidget* parent, bool two_columns)
    : QWidget(parent)
    , m_grid(new QGridLayout)
    , m_twoColumns(two_columns)
{
    m_grid->setSpacing(30);
    setLayout(m_grid);
}

DotplotTripletHolder::~DotplotTripletHolder() = default;

void DotplotTripletHolder::initialize(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr && m_plots.empty());
    createPlots(dataSet);
    for (std::size_t i = 0; i < m_plots.size(); ++i) {
        // With two columns, plot 0 goes to row 0, column 0; plot 1 to row 1, column 0; plot 2 to
        // row 0, column 1. So the first column holds two plots and the second holds one.
        const int row = static_cast<int>(m_twoColumns ? i % 2 : i);
        const int column = static_cast<int>(m_twoColumns ? i / 2 : 0);
        // Three plots in a column share the page's height: without a floor of their own, their
        // axes' hints would make the page taller than a full-HD screen.
        m_plots[i]->setMinimumHeight(minimumPlotHeight);
        m_grid->addWidget(m_plots[i], row, column);
        asPlot(m_plots[i])->setColorMode(LibLumetQt::ColorModes::Duplex);
    }
}

void DotplotTripletHolder::createPlots(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    m_plots.push_back(createPlot(dataSet, 0, 1));
    m_plots.push_back(createPlot(dataSet, 0, 2));
    m_plots.push_back(createPlot(dataSet, 2, 1));
}

QWidget* DotplotTripletHolder::createPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t x_channel,
                                          std::uint64_t y_channel)
{
    // Created without a parent; adding it to the grid in `initialize` makes this holder its
    // parent.
    auto* plot = new Dotplot2dWithZones(dataSet, x_channel, y_channel, nullptr);
    plot->setFixedWidth(500);
    connect(plot, &Dotplot2dWithZones::zoneChanged, this, &DotplotTripletHolder::zonesChanged);
    return plot;
}

void DotplotTripletHolder::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                     const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->onChamberSelectionChanged(chamber_indexes, row_indexes);
}

void DotplotTripletHolder::onAxisUpdated(const QList<LibLumetQt::AxisParameter>& parameters)
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->updateAxis(parameters);
}

void DotplotTripletHolder::forceRedraw()
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->forceRedraw();
}

void DotplotTripletHolder::onColorModeChanged(LibLumetQt::ColorMode mode)
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->setColorMode(mode);
}

void DotplotTripletHolder::display(LibLumet::ZoneContainer_t zones)
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->display(zones);
}

void DotplotTripletHolder::processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters)
{
    // The body runs inside guardedCall with this widget. The axes are updated whatever the number
    // of channels.
    LibLumetGui::guardedCall(this, [&] {
        std::vector<std::uint64_t> channels;
        for (const auto& parameter : parameters)
            channels.push_back(parameter.channelId);
        // The pairs need three channels; with fewer the plots keep what they show.
        if (channels.size() >= 3) {
            const auto pairs = LibLumetQt::channelPairsFor2dPlots(channels);
            // Stops at the shorter of the plot list and the pair list, so extra pairs or extra
            // plots are left as they are.
            for (std::size_t k = 0; k < m_plots.size() && k < pairs.size(); ++k)
                asPlot(m_plots[k])->setChannels(pairs[k].first, pairs[k].second);
        }
        onAxisUpdated(parameters);
    });
}

} // namespace Korvan::Gui

/*
 * Builds the polygon-capable 2D plots of a triplet holder and keeps the polygon and the zone
 * selection on one plot at a time. createPlot forwards each new plot's polygon signals to the
 * holder's own signals. When a plot creates a polygon, is right-clicked without one or changes its
 * zones, clearOthers is run over the other plots in m_plots. The unselectZones and
 * cancelPolygonCreation slots pass the call on to every plot.
 */
#include "visualization/dotplotpolygontripletholder.h"

#include "visualization/dotplots/dotplot2dwithzonesandpolygon.h"

#include <gsl/assert>

namespace Korvan::Gui {

namespace {

using Visualization::Dotplots::Dotplot2dWithZonesAndPolygon;

// Every widget in m_plots must be one that createPlot built; any other widget type breaks this
// Expects precondition instead of being skipped.
Dotplot2dWithZonesAndPolygon* asPlot(QWidget* widget)
{
    auto* plot = qobject_cast<Dotplot2dWithZonesAndPolygon*>(widget);
    Expects(plot != nullptr);
    return plot;
}

} // namespace

DotplotPolygonTripletHolder::DotplotPolygonTripletHolder(QWidget* parent)
    : DotplotTripletHolder(parent, false)
{
}

QWidget* DotplotPolygonTripletHolder::createPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t x_channel,
                                                 std::uint64_t y_channel)
{
    auto* plot = new Dotplot2dWithZonesAndPolygon(dataSet, x_channel, y_channel, nullptr);
    plot->setFixedWidth(500);
    connect(plot, &Dotplot2dWithZonesAndPolygon::updatePolygonVertices, this,
            &DotplotPolygonTripletHolder::updatePolygonVertices);
    connect(plot, &Dotplot2dWithZonesAndPolygon::polygonRemoved, this, &DotplotPolygonTripletHolder::polygonRemoved);
    connect(plot, &Dotplot2dWithZonesAndPolygon::polygonCreated, this, [this, plot] { clearOthers(plot, true); });
    connect(plot, &Dotplot2dWithZonesAndPolygon::rightClickWithoutPolygon, this, [this, plot] {
        clearOthers(plot, true);
        emit cancelOtherActions();
    });
    connect(plot, &Dotplot2dWithZonesAndPolygon::zoneChanged, this,
            [this, plot](LibLumet::ZoneContainer_t zones, std::size_t x, std::size_t y) {
                emit zonesChanged(zones, x, y);
                clearOthers(plot, false);
            });
    return plot;
}

// With withPolygons set, each other plot also loses its polygon and is replotted; with false, only
// its zones are unselected.
void DotplotPolygonTripletHolder::clearOthers(QWidget* kept, bool withPolygons)
{
    for (QWidget* widget : m_plots) {
        if (widget == kept)
            continue;
        auto* plot = asPlot(widget);
        if (withPolygons)
            plot->removePolygon();
        plot->unselectZones();
        if (withPolygons)
            plot->replot();
    }
}

void DotplotPolygonTripletHolder::unselectZones()
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->unselectZones();
}

void DotplotPolygonTripletHolder::cancelPolygonCreation()
{
    for (QWidget* plot : m_plots)
        asPlot(plot)->cancelPolygonCreation();
}

} // namespace Korvan::Gui

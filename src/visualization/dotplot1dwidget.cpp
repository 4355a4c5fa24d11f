/*
 * Holds three one-channel dot plots in a grid beside a zoning widget, with the shared work
 * (layout, plot-set storage, chamber selection, axes, exports, page navigation) done by
 * MultipleDotplotHolder. The zoning widget drives the plots' colour mode and highlight colour, and
 * its heavy-processing signals are passed on unchanged. Public slots run their work through
 * guardedCall with the widget as context. The plots are put in the map before the layout is set up
 * and before the loop that connects their plot-set signals.
 */
#include "visualization/dotplot1dwidget.h"

#include "visualization/plotexporter.h"
#include "visualization/dotplots/dotplot1d.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QColor>

namespace Korvan::Gui {

namespace {

using Visualization::Dotplots::Dotplot1d;
using LibLumetQt::Data::GridCell;

// Plot k goes to plotCells[k], so the loop bound of 3 in the constructor must match the size of
// this array.
constexpr GridCell plotCells[] = {{0, 0}, {0, 1}, {1, 0}};

// One message serves both export kinds, with the base name inserted into it.
QString imageFailure(const QString& baseName)
{
    return Dotplot1dWidget::tr("An image has failed to be saved into the Temp directory. Possible wrong file name "
                               "format.\nCurrent file name: '%1'")
        .arg(baseName);
}

} // namespace

Dotplot1dWidget::Dotplot1dWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent)
    : QWidget(parent)
    , MultipleDotplotHolder(dataSet)
{
    setObjectName(QStringLiteral("Dotplot1dWidget"));
    // The zoning widget starts in Simplex, and the setPlotsColorMode call below gives the plots
    // the same mode from the start.
    zoningWidget = new ZoningWidget(dataSet, LibLumetQt::ColorModes::Simplex, this);
    connect(zoningWidget, &ZoningWidget::colorModeChanged, this, [this](LibLumetQt::ColorMode mode) {
        LibLumetGui::guardedCall(this, [&] { setPlotsColorMode(mode); });
    });
    connect(zoningWidget, &ZoningWidget::populationSelectionChanged, this,
            [this](LibLumetQt::OptionalPopulation population) { onPopulationSelected(population); });
    // Plots are created without a parent and keyed by grid cell; k is passed as the second
    // constructor argument.
    for (std::uint64_t k = 0; k < 3; ++k)
        plots[plotCells[k]] = new Dotplot1d(dataSet, k, nullptr);
    setupGridLayout(this, zoningWidget);
    setPlotsColorMode(LibLumetQt::ColorModes::Simplex);
    // Without an exporter, no chamber exports are registered for this page.
    if (plotExporter != nullptr)
        setupPlotExporter(*plotExporter);

    connect(zoningWidget, &ZoningWidget::heavyProcessingStarted, this, &Dotplot1dWidget::heavyProcessingStarted);
    connect(zoningWidget, &ZoningWidget::heavyProcessingFinished, this, &Dotplot1dWidget::heavyProcessingFinished);
    connectChannelPageNavigation(QStringLiteral("1D-Dotplot page"));
    for (auto& [cell, plot] : plots) {
        // Whenever a plot reports a change to its plot set, the current set is stored again.
        connect(plot, &Dotplot1d::plotSetShouldUpdate, this,
                [this] { LibLumetGui::guardedCall(this, [this] { storeCurrentPlotSet(); }); });
    }
}

Dotplot1dWidget::~Dotplot1dWidget() = default;

void Dotplot1dWidget::onPopulationSelected(const LibLumetQt::OptionalPopulation& population)
{
    LibLumetGui::guardedCall(this, [&] {
        // With no population chosen the plots fall back to the same default highlight as the
        // chamber image.
        const QColor color = population ? dataSet->population(*population).color : QColor(QStringLiteral("#f78c3e"));
        for (auto& [cell, plot] : plots) {
            plot->setHighlightColor(color);
            // Each plot is redrawn, as setting the highlight colour alone may not repaint it.
            plot->forceRedraw();
        }
    });
}

void Dotplot1dWidget::setupPlotExporter(PlotExporter& plotExporter)
{
    // The lambdas capture this, so the exporter must not call them after this widget is destroyed.
    plotExporter.registerChamberExport(
        1, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& baseName) { return exportChamberImages(renderer, chambers, directory, baseName); });
    plotExporter.registerAllChambersExport(
        1, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& baseName) { return exportAllChambersImages(renderer, chambers, directory, baseName); });
}

QString Dotplot1dWidget::exportChamberImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                             const QString& directory, const QString& baseName)
{
    // Per-chamber exports use the prefix "Dotplot1D" and the suffix "_Channel"; the all-chambers
    // export uses "Dotplot1D_All_Chambers" and "Channel" with no underscore.
    return exportChannelImages(renderer, chambers, directory, baseName, QStringLiteral("Dotplot1D"),
                               QStringLiteral("_Channel"), imageFailure(baseName));
}

QString Dotplot1dWidget::exportAllChambersImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                                 const QString& directory, const QString& baseName)
{
    return exportChannelImages(renderer, chambers, directory, baseName, QStringLiteral("Dotplot1D_All_Chambers"),
                               QStringLiteral("Channel"), imageFailure(baseName));
}

void Dotplot1dWidget::loadNewPlotSets(const PlotSets_t& sets)
{
    loadPlotPages(sets, QStringLiteral("1D dot-plot page"));
}

void Dotplot1dWidget::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    LibLumetGui::guardedCall(this, [&] { selectChambers(chamber_indexes, row_indexes); });
}

void Dotplot1dWidget::updateAxis(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] { updateAxisOfAllPlots(parameters); });
}

void Dotplot1dWidget::processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        // Full colour mode is set, on or off depending on whether the data set has the standard
        // channels, only when showChannelsInTurn returns true.
        if (showChannelsInTurn(parameters))
            zoningWidget->enableFullColorMode(dataSet->hasStandardChannels());
    });
}

void Dotplot1dWidget::setZoningEditable(bool editable)
{
    // This only passes the flag on; unlike the other slots it is not wrapped in guardedCall.
    zoningWidget->setEditControlsEnabled(editable);
}

} // namespace Korvan::Gui

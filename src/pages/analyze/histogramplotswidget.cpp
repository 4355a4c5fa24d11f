/*
 * Builds the histogram page: three HistogramPlot views and a zoning widget placed in one grid
 * through the MultipleDotplotHolder base. Stored plot pages, axis and channel updates, and chamber
 * selection are all passed on to that base. Each plot's plotSetShouldUpdate signal makes the page
 * store its current plot set. When an exporter is given, two image-export callbacks are registered
 * under key 2. The public slots run their base calls inside guardedCall with this widget, and only
 * setZoningEditable reaches the zoning widget after construction.
 */
#include "pages/analyze/histogramplotswidget.h"

#include "visualization/plotexporter.h"
#include "visualization/dotplots/histogramplot.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"

namespace Korvan::Gui {

namespace {

using LibLumetQt::Data::GridCell;
using Visualization::Dotplots::HistogramPlot;

// The k-th entry is the cell of plot k; its three entries match the loop bound of 3 in the
// constructor.
constexpr GridCell plotCells[] = {{0, 0}, {0, 1}, {1, 0}};

// Error text handed to every export call, built each time even when no image fails; it quotes the
// base name the files were to carry.
QString imageFailure(const QString& baseName)
{
    return HistogramPlotsWidget::tr("An image has failed to be saved into the Temp directory. Possible wrong file "
                                    "name format.\nCurrent file name: '%1'")
        .arg(baseName);
}

} // namespace

HistogramPlotsWidget::HistogramPlotsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter,
                                           QWidget* parent)
    : QWidget(parent)
    , MultipleDotplotHolder(dataSet)
{
    setObjectName(QStringLiteral("HistogramPlotsWidget"));
    // Only the simplex colour mode stays available: the full, duplex and population modes are
    // switched off right after creation.
    zoningWidget = new ZoningWidget(dataSet, LibLumetQt::ColorModes::Simplex, this);
    zoningWidget->enableFullColorMode(false);
    zoningWidget->enableDuplexColorMode(false);
    zoningWidget->enablePopulationColorMode(false);
    // Plot k goes to plotCells[k], so the bound 3 must stay equal to the number of cells in
    // plotCells.
    for (std::uint64_t k = 0; k < 3; ++k)
        plots[plotCells[k]] = new HistogramPlot(dataSet, k, nullptr);
    // Runs after the loop above has filled plots, the map shared with the base.
    setupGridLayout(this, zoningWidget);
    if (plotExporter != nullptr)
        setupPlotExporter(*plotExporter);
    connectChannelPageNavigation(QStringLiteral("Histograms plot page"));
    // Every plot, whatever its cell, stores the page's plot set through the same guarded call when
    // it reports a change.
    for (auto& [cell, plot] : plots) {
        connect(plot, &HistogramPlot::plotSetShouldUpdate, this,
                [this] { LibLumetGui::guardedCall(this, [this] { storeCurrentPlotSet(); }); });
    }
}

HistogramPlotsWidget::~HistogramPlotsWidget() = default;

void HistogramPlotsWidget::setupPlotExporter(PlotExporter& plotExporter)
{
    // After the dot-plot pages' images: the exporter runs the keys in order.
    plotExporter.registerChamberExport(
        2, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& baseName) { return exportChamberImages(renderer, chambers, directory, baseName); });
    plotExporter.registerAllChambersExport(
        2, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& baseName) { return exportAllChambersImages(renderer, chambers, directory, baseName); });
}

QString HistogramPlotsWidget::exportChamberImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                                  const QString& directory, const QString& baseName)
{
    // Per-chamber export writes under Histogram with the _Channel suffix; the all-chambers variant
    // below uses Histogram_All_Chambers and Channel with the same failure text.
    return exportChannelImages(renderer, chambers, directory, baseName, QStringLiteral("Histogram"),
                               QStringLiteral("_Channel"), imageFailure(baseName));
}

QString HistogramPlotsWidget::exportAllChambersImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                                      const QString& directory, const QString& baseName)
{
    return exportChannelImages(renderer, chambers, directory, baseName, QStringLiteral("Histogram_All_Chambers"),
                               QStringLiteral("Channel"), imageFailure(baseName));
}

void HistogramPlotsWidget::loadNewPlotSets(const LibLumetQt::Data::PlotSets& sets)
{
    // Only the histograms part of the sets is taken; the other plot kinds in PlotSets are ignored
    // here.
    loadPlotPages(sets.histograms, QStringLiteral("histogram page"));
}

void HistogramPlotsWidget::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                     const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    LibLumetGui::guardedCall(this, [&] { selectChambers(chamber_indexes, row_indexes); });
}

void HistogramPlotsWidget::updateAxis(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] { updateAxisOfAllPlots(parameters); });
}

void HistogramPlotsWidget::processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] { showChannelsInTurn(parameters); });
}

void HistogramPlotsWidget::setZoningEditable(bool editable)
{
    zoningWidget->setEditControlsEnabled(editable);
}

} // namespace Korvan::Gui

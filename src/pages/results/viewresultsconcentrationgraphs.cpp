/*
 * Builds the concentration graphs tab from three bar plots. Each plot's own scale choice is
 * written back into its row of the scale panel. An all-chambers export is registered that writes
 * the first plot once per population. Axis updates go to every plot, and a new channel
 * configuration only makes the shown populations distinct again.
 */
#include "pages/results/viewresultsconcentrationgraphs.h"

#include "visualization/plotexporter.h"

#include "liblumetgui/dialogs/guardedcall.h"

namespace Korvan::Gui {

using Visualization::Dotplots::ConcentrationPlotBar;

ViewResultsConcentrationGraphs::ViewResultsConcentrationGraphs(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                               PlotExporter& plotExporter, QWidget* parent)
    : ViewResultsPlot<ConcentrationPlotBar>(
          createPlots(dataSet, {"blue_concentration_plot", "green_concentration_plot", "red_concentration_plot"}), dataSet, parent)
{
    setObjectName(QStringLiteral("ViewResultsConcentrationGraphs"));
    // buildLayout asks for the plots, so it can only run once the base class holds them.
    buildLayout(dataSet);
    const auto& plots = typedPlots();
    for (std::size_t i = 0; i < plots.size(); ++i) {
        connect(plots[i], &ConcentrationPlotBar::axiscaleAutomaticallyChanged, this,
                [this, i](bool isLinear) { scalePanel()->scaleAutomaticallyChanged(i, isLinear); });
    }
    plotExporter.registerAllChambersExport(
        4, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory, const QString&) {
            return exportGraphs(renderer, chambers, directory);
        });
}

QString ViewResultsConcentrationGraphs::exportGraphs(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                                     const QString& directory)
{
    // The prefix is not used: the file names carry only the population names.
    return exportFirstPlot(renderer, chambers, directory, QStringLiteral("Concentration_Graph"),
                           [](const QString& name) { return name; });
}

void ViewResultsConcentrationGraphs::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    for (auto* plot : typedPlots())
        plot->updateAxis(parameters);
}

void ViewResultsConcentrationGraphs::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter>)
{
    // The axis parameters are not used here. Only the population choice is checked.
    LibLumetGui::guardedCall(this, [this] { ensureDistinctPopulations(); });
}

} // namespace Korvan::Gui

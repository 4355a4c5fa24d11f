#pragma once

#include "pages/results/viewresultsplot.h"

#include "visualization/dotplots/concentrationplotbar.h"

#include "liblumetqt/display/axisparameter.h"

class QwtPlotRenderer;

namespace Korvan::Gui {

class PlotExporter;

// The "Concentrations Graphs" tab: three concentration bar plots, one per box of the scale
// panel, whose automatic linear/log choice the panel follows; all chambers' graphs are exported
// per population.
class ViewResultsConcentrationGraphs : public ViewResultsPlot<Visualization::Dotplots::ConcentrationPlotBar>
{
    Q_OBJECT

public:
    ViewResultsConcentrationGraphs(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter,
                                   QWidget* parent = nullptr);

    // The export registered with the exporter's all-chambers registry.
    QString exportGraphs(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory);

public slots:
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);

protected:
    QWidget* sidePanel() override { return nullptr; }
};

} // namespace Korvan::Gui

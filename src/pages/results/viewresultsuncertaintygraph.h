#pragma once

#include "pages/results/viewresultsplot.h"

#include "visualization/dotplots/udotplot.h"

class QLabel;

class QwtPlotRenderer;

namespace Korvan::Gui {

class PlotExporter;

// The "Uncertainty Curves" tab: three uncertainty plots on a log concentration axis, with a
// legend that also states the optimum of the first plot in words; exported per chamber and for
// all chambers.
class ViewResultsUncertaintyGraph : public ViewResultsPlot<Visualization::Dotplots::UDotPlot>
{
    Q_OBJECT

public:
    ViewResultsUncertaintyGraph(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter,
                                QWidget* parent = nullptr);

    // The legend's row that states the optimum.
    QLabel* optimumLabel() const { return m_optimumLabel; }
    // The text of the optimum (x copies per microlitre, y percent), rounded for display.
    static QString optimumText(QPointF optimum);

    QString exportCurves(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                         const QString& prefix, const QString& folderName);

protected:
    QWidget* sidePanel() override;

private:
    QLabel* m_optimumLabel = nullptr;
};

} // namespace Korvan::Gui

/*
 * Declares the results page that pairs a chamber list with a tab widget holding the concentration
 * and uncertainty graph tabs. The accessors hand out the children the constructor creates. The
 * slots pass selection, axis and channel changes on to the two tabs.
 */
#pragma once

#include "pages/widgetwithchamberselection.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"
#include "liblumetqt/display/axisparameter.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class LeftMenu;
class PlotExporter;
class TabWidget;
class ViewResultsConcentrationGraphs;
class ViewResultsUncertaintyGraph;

// VIEW RESULTS, "Advanced Graphs": the chamber list beside two tabs, the concentration graphs
// and the uncertainty curves; both follow the chamber selection.
class ViewResultsGraphs : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    // plotExporter is handed to both graph tabs. The concentration tab registers its export with
    // it.
    ViewResultsGraphs(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent = nullptr);

    LeftMenu* leftMenu() const { return m_leftMenu; }
    TabWidget* tabWidget() const { return m_tabWidget; }
    ViewResultsConcentrationGraphs* concentrationGraphs() const { return m_concentrationGraphs; }
    ViewResultsUncertaintyGraph* uncertaintyGraph() const { return m_uncertaintyGraph; }

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex> indexes);
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);

protected:
    void showEvent(QShowEvent* event) override;
    // Takes a selection from outside the page and applies it to the list as well as both tabs.
    void applyChamberSelection(IndexList_t indexes) override;

private:
    // Sends the data set's current selection to the newly shown tab.
    void onTabChanged();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    // These children are created in the constructor with this widget as their parent, and none is
    // null afterwards.
    LeftMenu* m_leftMenu;
    TabWidget* m_tabWidget;
    ViewResultsConcentrationGraphs* m_concentrationGraphs;
    ViewResultsUncertaintyGraph* m_uncertaintyGraph;
};

} // namespace Korvan::Gui

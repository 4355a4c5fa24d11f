#pragma once

#include "pages/analyze/analysedataplotswidget.h"
#include "pages/widgetwithchamberselection.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/plotsets.h"

#include <QList>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class LeftMenu;
class PlotExporter;

// The "Plots And Populations" page of the ANALYZE DATA section: the chamber list on the left and
// the five plot and population pages on the right. A selection, made in the list or pushed by the
// section screen, goes to the data set and then, as chambers (poolings expanded) and rows, to
// every page.
class AnalyseDataWidget : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    AnalyseDataWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent,
                      AnalyseDataPlotsWidget::PageFactory make3dPage = {});

    // Shows every page once, ending on "Population Editor", so that every plot page has been laid
    // out before the plots are exported.
    void visitAllTabs();

    LeftMenu* leftMenu() const { return m_leftMenu; }
    AnalyseDataPlotsWidget* plotsWidget() const { return m_plots; }

signals:
    void heavyProcessingStarted();
    void heavyProcessingFinished();

public slots:
    // The edit controls follow the permission to analyse the experiment (permission 0); the
    // section screen calls it by name.
    void updatePermissions();
    void onChamberSelectionChanged(QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex> indexes);
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void loadNewPlotSets(Korvan::LibLumetQt::Data::PlotSets sets);

protected:
    void applyChamberSelection(IndexList_t indexes) override;
    void showEvent(QShowEvent* event) override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LeftMenu* m_leftMenu = nullptr;
    AnalyseDataPlotsWidget* m_plots = nullptr;
};

} // namespace Korvan::Gui

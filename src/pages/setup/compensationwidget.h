#pragma once

#include "pages/widgetwithchamberselection.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/plotsets.h"

#include <QList>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class CompensationWidget2d;
class LeftMenu;

// SETUP's spill-over compensation page: the chamber list at the left and the compensation work
// area (plots, plot pages, matrix editor and its buttons). The section screen applies what the
// page emits with newCompensation and tells it about loads and applied compensations.
class CompensationWidget : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    // Contract: a data set.
    explicit CompensationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    CompensationWidget2d* workArea() const { return m_workArea; }
    LeftMenu* leftMenu() const { return m_leftMenu; }

signals:
    void newCompensation(Korvan::LibLumet::CompensationWithName compensation);

public slots:
    void onChamberSelectionChanged(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void onLoadCompensation(const Korvan::LibLumet::CompensationWithName& compensation);
    void onExperimentLoaded();
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void updateLabels();
    void onNewCompensation(const Korvan::LibLumet::CompensationWithName& compensation);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void loadNewPlotSets(const Korvan::LibLumetQt::Data::PlotSets& sets);
    void updatePermissions();

protected:
    void applyChamberSelection(IndexList_t indexes) override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LeftMenu* m_leftMenu;
    CompensationWidget2d* m_workArea;
};

} // namespace Korvan::Gui

#pragma once

#include "pages/analyze/zoneselectorviews.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"

#include <QGroupBox>
#include <QList>

#include <optional>

class QTabWidget;
class QTableView;

namespace Korvan::LibLumetQt {
class ZoneModel;
namespace Data {
class ExperimentDataSet;
}
} // namespace Korvan::LibLumetQt

namespace Korvan::Gui::Populations {

class ZoneListDelegate;
class ZonesPosititySelector;

// The zones of the applied zoning as a list with Visible, Positive and Negative marks, and four
// views that pick zones graphically: the triplex rosace, the 2D dot plots, the 3D dot plot and the
// positivity grid. Keeps the zone model's visible, positive and negative lists in step with them.
class ZoneSelector : public QGroupBox
{
    Q_OBJECT

public:
    enum Tab : int { RosaceTab = 0, TripletTab = 1, ThreeDTab = 2, PositivityTab = 3 };

    // Contract: a data set. Without a factory, the one installed for the application.
    ZoneSelector(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr, ZoneViewsFactory views = {});

    // The zones of the rows selected in the list, in the selection model's order.
    LibLumet::ZoneContainer_t selectedZones() const;
    bool editionMode() const { return m_editionMode; }

    QTabWidget* tabs() const { return m_tabs; }
    QTableView* zoneList() const { return m_zoneList; }
    ZonesPosititySelector* positivityGrid() const { return m_positivity; }
    ZoneListDelegate* delegate() const { return m_delegate; }
    LibLumetQt::ZoneModel* zoneModel() const;

signals:
    void zoneCheckedChanged(Korvan::LibLumet::ZoneContainer_t positives, Korvan::LibLumet::ZoneContainer_t negatives);

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> chamber_indexes,
                                   QList<Korvan::LibLumetQt::ExperimentMvc::RowId> row_indexes);
    // Shows the zones in every view, selects them in the list and makes them the positive list.
    void selectZones(Korvan::LibLumet::ZoneContainer_t zones);
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void setEditionMode(bool on = true);
    void setNegativeZonesVisible(bool on, Korvan::LibLumet::ZoneContainer_t negative_zones = {});
    void setNegativeZonesEditionEnabled(bool on);
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void updateCheckBoxList();
    // Zones picked in the rosace or the positivity grid: also the positive list in edition mode.
    void onClassesPicked(Korvan::LibLumet::ZoneContainer_t zones);
    // Zones picked on a 2D plot: never the positive list.
    void onPlotZonesPicked(Korvan::LibLumet::ZoneContainer_t zones);

private slots:
    void onZoneListSelectionChanged();
    void onZoningModified();

private:
    QWidget* makeRosacePage();
    void stretchColumns();
    // Refuses (logs, answers false) zones that have no row in the list.
    bool fitsTheList(const LibLumet::ZoneContainer_t& zones) const;
    void applyZoneSelection(const LibLumet::ZoneContainer_t& zones, bool setPositives);
    void showInViews(const LibLumet::ZoneContainer_t& zones);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QTabWidget* m_tabs = nullptr;
    ZoneViews m_views;
    QTableView* m_zoneList = nullptr;
    ZonesPosititySelector* m_positivity = nullptr;
    ZoneListDelegate* m_delegate = nullptr;
    bool m_editionMode = false;
    // Set while selectZones selects the list: the views were told already.
    bool m_viewsShown = false;
    // The zones selectZones is showing; asked again for them meanwhile (the editor answers the
    // positive list's change so), it has nothing to redraw.
    std::optional<LibLumet::ZoneContainer_t> m_zonesBeingSelected;
};

} // namespace Korvan::Gui::Populations

/*
 * Builds a group for picking zones: a tab widget with a rosace view, 2D and 3D dot plots and a
 * positivity selector, placed beside a table that shows the data set's zone model. Zones picked
 * through selectZones, the positivity selector or the plots go through applyZoneSelection. That
 * method sets the model's visible zones, and sometimes its positive zones, then selects the
 * matching table rows. Selecting rows triggers onZoneListSelectionChanged, which passes the rows
 * on to the views. m_viewsShown and m_zonesBeingSelected keep selectZones from showing the views
 * twice or re-entering with the same zones. Tab availability follows the applied zoning and is
 * re-read whenever the zoning changes or an experiment loads.
 */
#include "pages/analyze/zoneselector.h"

#include "pages/analyze/zonelistdelegate.h"
#include "pages/analyze/zonespositityselector.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/zonemodel.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/log.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace Korvan::Gui::Populations {

namespace {

// Same index as the delegate's Negative column; it stays hidden until setNegativeZonesVisible
// shows it.
constexpr int NegativeColumn = 3;

const QString tabStyleSheet = QStringLiteral(
    "QTabWidget QWidget { background: transparent; }"
    "QTabWidget QDialog { background: white; }"
    "QTabWidget::pane { border: 1px solid #9B9B9B; background: white; }"
    "QTabWidget::tab-bar { left: 10px; top: 1px; }"
    "QTabBar::tab { min-width: 100px; min-height: 20px; padding: 4px; background: #E4E4E4;"
    " border: 1px solid #9B9B9B; border-top-left-radius: 12px; border-top-right-radius: 12px; }"
    "QTabBar::tab:hover { background: #F4F4F4; }"
    "QTabBar::tab:selected { background: white; border-bottom-color: white; }");

} // namespace

ZoneSelector::ZoneSelector(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent, ZoneViewsFactory views)
    : QGroupBox(tr("Zones"), parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("zone_tab"));
    m_tabs->setDocumentMode(false);
    m_tabs->tabBar()->setDrawBase(false);
    m_tabs->tabBar()->setExpanding(false);
    // Every tab title whole: the tab bar sets the least width of the selector.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    m_tabs->tabBar()->setElideMode(Qt::ElideNone);
    m_tabs->setStyleSheet(tabStyleSheet);
    // Uses the given factory, or the default one when none is given. Each view supplies a widget
    // and optional callbacks that are checked before every use.
    m_views = (views ? views : zoneViewsFactory())(dataSet, this);
    Ensures(m_views.rosace.widget != nullptr && m_views.triplet.widget != nullptr && m_views.threeD.widget != nullptr);
    m_positivity = new ZonesPosititySelector(dataSet, this);

    // The order of addTab fixes the indexes: RosaceTab and PositivityTab are used below as the
    // indexes of the first and fourth tabs added here.
    m_tabs->addTab(makeRosacePage(), tr("Triplex Rosace"));
    m_tabs->setTabToolTip(RosaceTab, tr("This Rosace mode is available only for 3-color Red-Blue-Green experiments and "
                                                    "for 'Lines' thresholding mode.\nProvides an easy selection of the positives "
                                                    "and negatives zones."));
    m_tabs->addTab(m_views.triplet.widget, tr("2D Dotplot"));
    m_tabs->addTab(m_views.threeD.widget, tr("3D Dotplot"));
    auto* positivityPage = new QWidget(this);
    auto* positivityLayout = new QVBoxLayout(positivityPage);
    positivityLayout->setContentsMargins(0, 0, 0, 0);
    positivityLayout->addWidget(m_positivity, 0, Qt::AlignCenter);
    m_tabs->addTab(positivityPage, tr("Positivity Combination"));
    m_tabs->setTabToolTip(PositivityTab, tr("This viewer mode is available only for for experiments using 'Lines' "
                                                        "thresholding mode.\nProvides an easy selection of the positives and "
                                                        "negatives zones per channel."));
    layout->addWidget(m_tabs, 2);

    auto* listColumn = new QVBoxLayout;
    listColumn->setContentsMargins(10, 10, 10, 10);
    listColumn->setSpacing(10);
    listColumn->addStretch(1);
    auto* caption = new QLabel(tr("Zones List :"), this);
    caption->setStyleSheet(QStringLiteral("QLabel { font-size: 10.5pt; color: black; background: transparent; }"));
    listColumn->addWidget(caption, 0, Qt::AlignCenter);

    m_zoneList = new QTableView(this);
    m_zoneList->setObjectName(QStringLiteral("zone_list"));
    m_zoneList->setShowGrid(false);
    // Parented to the table, so the delegate is deleted with it.
    m_delegate = new ZoneListDelegate(m_zoneList);
    m_zoneList->setItemDelegate(m_delegate);
    m_zoneList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_zoneList->verticalHeader()->hide();
    m_zoneList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_zoneList->verticalHeader()->setMinimumSectionSize(30);
    // The table shows the zone model held by the data set's model set, so other users of that
    // model see the same checks.
    m_zoneList->setModel(zoneModel());
    stretchColumns();
    m_zoneList->setColumnHidden(NegativeColumn, true);
    m_zoneList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_zoneList->setMinimumWidth(390);
    listColumn->addWidget(m_zoneList, 4);
    listColumn->addStretch(1);
    layout->addLayout(listColumn, 0);

    // Connected after setModel, since setModel is what creates the selection model.
    connect(m_zoneList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ZoneSelector::onZoneListSelectionChanged);
    // Queued when the data set announces a zoning from a loading task: tabs change on this thread only.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this, &ZoneSelector::onZoningModified);
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this, &ZoneSelector::onZoningModified);
    // The model's check changes are passed on unchanged as this selector's own signal.
    connect(zoneModel(), &LibLumetQt::ZoneModel::zoneCheckedChanged, this, &ZoneSelector::zoneCheckedChanged);
    connect(m_positivity, &ZonesPosititySelector::classesChanged, this, &ZoneSelector::onClassesPicked);
    // Built after a load, the selector has missed that load's announcement.
    if (LibLumetQt::Data::hasExperimentOf(dataSet))
        onZoningModified();
}

QWidget* ZoneSelector::makeRosacePage()
{
    auto* page = new QWidget(this);
    page->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_views.rosace.widget, 5, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

void ZoneSelector::stretchColumns()
{
    QHeaderView* header = m_zoneList->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    // The name column keeps the whole zone name; the check columns share the rest.
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

LibLumetQt::ZoneModel* ZoneSelector::zoneModel() const
{
    return m_dataSet->modelSet().zoneModel();
}

LibLumet::ZoneContainer_t ZoneSelector::selectedZones() const
{
    LibLumet::ZoneContainer_t zones;
    // Rows come in selection order, not sorted.
    for (const QModelIndex& row : m_zoneList->selectionModel()->selectedRows())
        zones.push_back(gsl::narrow<std::size_t>(row.row()));
    return zones;
}

bool ZoneSelector::fitsTheList(const LibLumet::ZoneContainer_t& zones) const
{
    const auto rows = std::size_t(zoneModel()->rowCount());
    for (const auto zone : zones) {
        // With 8 rows, zone 8 is refused; one bad zone makes the whole list refused and it is
        // logged as a warning.
        if (zone >= rows) {
            LibUtils::log(L"Zone selection refused: zone " + std::to_wstring(zone) + L" is not one of the " + std::to_wstring(rows) +
                              L" zones of the list",
                          LibUtils::Severity::warning);
            return false;
        }
    }
    return true;
}

void ZoneSelector::applyZoneSelection(const LibLumet::ZoneContainer_t& zones, bool setPositives)
{
    auto* model = zoneModel();
    // Clearing first makes the visible zones exactly the given ones.
    model->clearVisibleZones();
    model->addVisibleZones(zones);
    if (setPositives)
        model->setPositiveZones(zones);
    auto* selection = m_zoneList->selectionModel();
    if (!zones.empty())
        selection->setCurrentIndex(model->index(gsl::narrow<int>(zones.front()), 0), QItemSelectionModel::NoUpdate);
    QItemSelection rows;
    for (const auto zone : zones) {
        const QModelIndex cell = model->index(gsl::narrow<int>(zone), 0);
        rows.select(cell, cell);
    }
    // ClearAndSelect replaces any earlier selection, and Rows widens each column-0 cell to its
    // whole row. The selection change that results runs onZoneListSelectionChanged.
    selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows);
}

void ZoneSelector::showInViews(const LibLumet::ZoneContainer_t& zones)
{
    // The rosace is only told while its tab is enabled; each callback is optional.
    if (m_tabs->isTabEnabled(RosaceTab) && m_views.rosace.display)
        m_views.rosace.display(zones);
    if (m_views.triplet.display)
        m_views.triplet.display(zones);
    if (m_views.threeD.display)
        m_views.threeD.display(zones);
    m_positivity->displayZones(zones);
}

void ZoneSelector::selectZones(LibLumet::ZoneContainer_t zones)
{
    LibLumetGui::guardedCall(this, [&] {
        // The comparison holds only while a selection of these same zones is in progress, which
        // stops a nested call from repeating it.
        if (m_zonesBeingSelected == zones || !fitsTheList(zones))
            return;
        // The views are shown here first, and m_viewsShown stays true during the selection, so the
        // selection handler does not show them a second time.
        showInViews(zones);
        const QScopedValueRollback<bool> shown(m_viewsShown, true);
        // Both rollbacks restore their old values when the lambda returns.
        const QScopedValueRollback<std::optional<LibLumet::ZoneContainer_t>> selecting(m_zonesBeingSelected, zones);
        applyZoneSelection(zones, true);
    });
}

void ZoneSelector::onClassesPicked(LibLumet::ZoneContainer_t zones)
{
    LibLumetGui::guardedCall(this, [&] {
        if (fitsTheList(zones))
            applyZoneSelection(zones, m_editionMode);
    });
}

void ZoneSelector::onPlotZonesPicked(LibLumet::ZoneContainer_t zones)
{
    LibLumetGui::guardedCall(this, [&] {
        if (fitsTheList(zones))
            applyZoneSelection(zones, false);
    });
}

void ZoneSelector::onZoneListSelectionChanged()
{
    LibLumetGui::guardedCall(this, [this] {
        // The set removes duplicates and sorts the rows for the views.
        std::set<std::size_t> rows;
        // Every cell of a selected row counts: a row selected over four columns is listed four times.
        LibLumet::ZoneContainer_t cells;
        for (const QItemSelectionRange& range : m_zoneList->selectionModel()->selection()) {
            for (const QModelIndex& cell : range.indexes()) {
                const auto row = gsl::narrow<std::size_t>(cell.row());
                rows.insert(row);
                cells.push_back(row);
            }
        }
        auto* model = zoneModel();
        model->clearVisibleZones();
        model->addVisibleZones(cells);
        // Skipped while selectZones has already shown the zones.
        if (!m_viewsShown)
            showInViews(LibLumet::ZoneContainer_t(rows.begin(), rows.end()));
    });
}

void ZoneSelector::onZoningModified()
{
    LibLumetGui::guardedCall(this, [this] {
        {
            // A failed try-lock returns at once rather than waiting for the writer.
            const LibLumetQt::TryReadLock reading(m_dataSet->lock());
            // A load holding the experiment announces itself when done; the tabs follow then.
            if (!reading)
                return;
            const bool thresholds = LibLumetQt::Zoning::isThresholdZoning(m_dataSet->experiment().appliedZoning());
            // The rosace also needs the standard channels; the positivity tab needs only threshold
            // zoning.
            m_tabs->setTabEnabled(RosaceTab, thresholds && m_dataSet->hasStandardChannels());
            m_tabs->setTabEnabled(PositivityTab, thresholds);
        }
        // Runs after the read lock has been released.
        m_positivity->updateCheckBoxList();
    });
}

void ZoneSelector::onChamberSelectionChanged(QList<LibLumet::Index> chamber_indexes, QList<LibLumetQt::ExperimentMvc::RowId> row_indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        // Only the two dot plots receive chamber selections; the rosace does not.
        for (const ZoneView* view : {&m_views.triplet, &m_views.threeD}) {
            if (view->chamberSelection)
                view->chamberSelection(chamber_indexes, row_indexes);
        }
    });
}

void ZoneSelector::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        for (const ZoneView* view : {&m_views.triplet, &m_views.threeD}) {
            if (view->axis)
                view->axis(parameters);
        }
    });
}

void ZoneSelector::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        for (const ZoneView* view : {&m_views.triplet, &m_views.threeD}) {
            if (view->channelConfiguration)
                view->channelConfiguration(parameters);
        }
        // The positivity check boxes are rebuilt once the plots have the new channels.
        m_positivity->updateCheckBoxList();
    });
}

void ZoneSelector::updateCheckBoxList()
{
    m_positivity->updateCheckBoxList();
}

void ZoneSelector::setEditionMode(bool on)
{
    m_editionMode = on;
    m_delegate->setEditionEnabled(on);
    m_delegate->setNegativeEditionEnabled(on);
    // Refreshing the check states makes the cells redraw with the new edition flags.
    zoneModel()->refreshCheckStates();
}

void ZoneSelector::setNegativeZonesVisible(bool on, LibLumet::ZoneContainer_t negative_zones)
{
    zoneModel()->setNegativeZones(negative_zones);
    // Columns are re-stretched before the Negative column is shown or hidden, so the check columns
    // share the width again.
    stretchColumns();
    m_zoneList->setColumnHidden(NegativeColumn, !on);
}

void ZoneSelector::setNegativeZonesEditionEnabled(bool on)
{
    m_delegate->setNegativeEditionEnabled(on);
    // Only the delegate's drawing changes and the model does not, so the viewport is repainted
    // directly.
    m_zoneList->viewport()->update();
}

} // namespace Korvan::Gui::Populations

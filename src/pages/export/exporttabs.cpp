/*
 * Assembles the EXPORT section: a LeftMenu with extended selection that feeds chamber selection to
 * the data set, beside a TabWidget with the export and report panels. Requests from the panels are
 * relayed outward signal to signal, and plot export results arrive as this class's own signals,
 * which are connected to the export panel. On each tab change the current selection is handed to
 * the new page if it has a setChamberSelection slot. Permissions gate the panels, and the report
 * tab is hidden on show outside the regulated edition.
 */
#include "pages/export/exporttabs.h"

#include "pages/export/exportpanel.h"
#include "pages/export/exportwidgetadaptor.h"
#include "pages/export/reportpanel.h"

#include "widgets/leftmenu.h"
#include "widgets/tabwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QTabBar>

namespace Korvan::Gui {

using LibElectronicRecords::Permission;

ExportTabs::ExportTabs(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent)
    : LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>(parent)
    , m_dataSet(dataSet)
    , m_leftMenu(new LeftMenu(QString(), dataSet, this, QAbstractItemView::ExtendedSelection))
    , m_tabWidget(new TabWidget(this))
    , m_exportPanel(new ExportPanel(dataSet, plotExporter, this))
    , m_reportPanel(new ReportPanel(dataSet, this))
{
    setObjectName(QStringLiteral("ExportTabs"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_leftMenu, 0);
    layout->addWidget(m_tabWidget, 1);

    m_tabWidget->resizeTabsWithWidth = true;
    // Lets the registry style the tab bar as a TabBar.
    StyleSheetRegistry::instance().registerWidget(m_tabWidget->tabBar(), StyleSheetRegistry::TabBar);
    m_tabWidget->addTab(tr("Export"), m_exportPanel);
    // Added second, so the report panel is tab 1, the index showEvent hides.
    m_tabWidget->addTab(tr("Premium Report"), m_reportPanel);

    // The menu's selection goes to the data set rather than to the panels; pages receive it from
    // the data set on tab change.
    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, m_dataSet,
            &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
    connect(m_exportPanel, &ExportPanel::requestPlotExport, this, &ExportTabs::requestPlotExport);
    connect(m_exportPanel, &ExportPanel::askForFreezeGui, this, &ExportTabs::askForFreezeGui);
    connect(m_exportPanel, &ExportPanel::releaseFreezeGui, this, &ExportTabs::releaseFreezeGui);
    // onPlotExportDone and onPlotExportError are signals of this class, so emitting them on
    // ExportTabs reaches the export panel's slots.
    connect(this, &ExportTabs::onPlotExportDone, m_exportPanel, &ExportPanel::onPlotExportDone);
    connect(this, &ExportTabs::onPlotExportError, m_exportPanel, &ExportPanel::onPlotExportError);
    connect(m_reportPanel, &ReportPanel::generatePdfReport, this, &ExportTabs::generatePdfReport);
    connect(m_reportPanel, &ReportPanel::displayAuditTrail, this, &ExportTabs::displayAuditTrail);
    connect(m_reportPanel, &ReportPanel::signatureChanged, this, [this] { emit signatureChanged(); });
    connect(m_tabWidget, &TabWidget::currentIndexChanged, this, [this](std::size_t) {
        QWidget* page = m_tabWidget->currentWidget();
        static const char* signature = "setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>&)";
        // Pages without a slot of exactly this signature are skipped and get no selection.
        if (page == nullptr || !LibLumetQt::hasSlot(page, signature))
            return;
        QList<LibLumetQt::ExperimentMvc::SortedIndex> selection;
        // Each selected row is converted to its sorted index, in the data set's order of selected
        // rows.
        for (const auto& row : m_dataSet->selectedRows())
            selection.append(m_dataSet->sortedIndexOfRow(row));
        QMetaObject::invokeMethod(page, "setChamberSelection", Q_ARG(QList<LibLumetQt::ExperimentMvc::SortedIndex>, selection));
    });
    // Set after all connections are made, so any index change this causes goes through the handler
    // above.
    m_tabWidget->setCurrentIndex(0);
}

void ExportTabs::updatePermissions()
{
    // Without the ExportData permission the whole export panel is disabled, not just its button.
    m_exportPanel->setEnabled(LibLumetQt::Data::isAllowed(m_dataSet, Permission::ExportData));
    m_reportPanel->setReportAllowed(LibLumetQt::Data::isAllowed(m_dataSet, Permission::GeneratePdfReport));
}

void ExportTabs::showEvent(QShowEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        // Done on every show, so the report tab stays hidden whenever the edition is not
        // regulated.
        if (!ExportWidgetAdaptor::isRegulatedEdition())
            m_tabWidget->hideTab(1);
        m_leftMenu->updateView();
    });
    // The base showEvent runs after the tab and menu are updated.
    WidgetWithChamberSelection::showEvent(event);
}

void ExportTabs::applyChamberSelection(IndexList_t indexes)
{
    // Only the left menu is updated here; the data set learns of the selection when the menu
    // reports it through currentSelectionChanged.
    m_leftMenu->setChamberSelection(indexes);
}

} // namespace Korvan::Gui

/*
 * Shared helpers of the two zoning panels. It has one-time resource registration and two guards
 * that show a pop-up and answer false. It also has the Cancel step that resets the temporary
 * zoning and adds an audit entry, the automatic thresholding of every channel, and a factory for
 * the population table. None of these hold state, except the once-flag of the resource
 * registration.
 */
#include "visualization/zoningpanelsupport.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/styleditemdelegatewithoutfocus.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/colordelegate.h"
#include "liblumetgui/widgets/visibleselectiondelegate.h"

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <mutex>

// Q_INIT_RESOURCE has to be used outside any namespace, so it sits in this file-level function
// that the namespaced wrapper below calls.
static void initAnalyzePanelResource()
{
    Q_INIT_RESOURCE(analyzepanels);
}

namespace Korvan::Gui {

void initAnalyzePanelResources()
{
    // std::call_once runs the registration a single time per process, even when several panels or
    // threads ask for it.
    static std::once_flag once;
    std::call_once(once, [] { initAnalyzePanelResource(); });
}

bool requireExperiment(QWidget* parent, const LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    if (LibLumetQt::Data::hasExperimentOf(dataSet))
        return true;
    LibLumetGui::PopUpWidget::displayNoExperimentPopup(parent, StyleSheetRegistry::instance().buttonStyleSheet());
    return false;
}

bool requireAnalysePermission(QWidget* parent, const LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    if (LibLumetQt::Data::isAllowed(dataSet, LibElectronicRecords::Permission::AnalyseExperiment))
        return true;
    LibLumetGui::PopUpWidget::displayError(
        parent, QCoreApplication::translate("Korvan::Gui::ZoningPanels", "You are not allowed to analyse this experiment."),
        StyleSheetRegistry::instance().buttonStyleSheet());
    return false;
}

void cancelTemporaryZoning(QWidget* parent, LibLumetQt::Data::ExperimentDataSet* dataSet, const std::wstring& auditSentence)
{
    // Without an experiment, only the pop-up appears: the zoning is left as it is and no audit
    // entry is written.
    if (!requireExperiment(parent, dataSet))
        return;
    dataSet->experiment().resetTemporaryZoning();
    // The audit sentence is added only after the reset returns, so a reset that throws leaves no
    // entry.
    dataSet->addAuditTrailEntry(auditSentence);
}

void applyAutomaticThresholdsOfAllChannels(LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    // A non-identity matrix is passed on as it is, whatever its size. Only an identity whose size
    // differs from the channel count is replaced. For example, with 4 channels and a 2-sized
    // identity, a fresh Compensation(4) is used.
    const auto channels = dataSet.channelIds();
    const auto& matrix = dataSet.pipeline().compensation().compensation;
    // "No compensation" may be held as an identity of another size, which the droplets of this
    // experiment cannot be multiplied by; an identity of their size means the same.
    if (matrix.size() != channels.size() && matrix.isIdentity())
        dataSet.applyAutomaticThresholds(LibLumet::Compensation(channels.size()), channels);
    else
        dataSet.applyAutomaticThresholds(matrix, channels);
}

QTableView* makePopulationList(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent, bool markerToggles)
{
    // The table is parented to the given widget and its delegates are parented to the table, so
    // they go away together.
    auto* table = new QTableView(parent);
    table->setObjectName(QStringLiteral("population_list"));
    table->setShowGrid(false);
    table->setStyleSheet(QStringLiteral("QTableView{border: 1px solid #E4E4E4}QTableView:section {border: none;}"
                                        "QTableView::item:selected{background-color: #F4F4F4; color: black;}"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setModel(dataSet->populationModel());
    table->setItemDelegateForColumn(0, new ColorDelegate(table));
    table->setItemDelegateForColumn(1, new StyledItemDelegateWithoutFocus(table));
    // Column 0 draws the colour, column 1 the stretched name, and column 2 the selection mark.
    // markerToggles is passed straight to the mark's delegate.
    table->setItemDelegateForColumn(2, new LibLumetGui::VisibleSelectionDelegate(markerToggles, table));
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setMinimumSectionSize(10);
    table->setColumnWidth(0, 30);
    table->setColumnWidth(2, 30);
    // The table is the context object, so the lambda is dropped with the table. Re-selecting row 0
    // after a removal keeps a population chosen instead of leaving no selection.
    QObject::connect(dataSet->populationModel(), &QAbstractItemModel::rowsRemoved, table, [table] {
        table->clearSelection();
        table->selectRow(0);
    });
    return table;
}

} // namespace Korvan::Gui

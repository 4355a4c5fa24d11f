/*
 * Shows the data set's target list model in a table with single-row selection and gives each of
 * its five columns its own editor delegate. It forwards add and remove requests to the data set's
 * temporary targets. showColumnsForType hides the reference columns that do not apply to the
 * chosen kind. A removal writes an audit trail entry before the target goes.
 */
#include "pages/postprocessing/postprocsetupselectiontable.h"

#include "pages/postprocessing/cnrefdelegate.h"
#include "pages/postprocessing/colordelegate.h"
#include "pages/postprocessing/postprocstyles.h"
#include "pages/postprocessing/referencedelegate.h"
#include "pages/postprocessing/referencelistdelegate.h"

#include "liblumetgui/shell/styleditemdelegatewithoutfocus.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace Korvan::Gui {

PostProcSetupSelectionTable::PostProcSetupSelectionTable(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent), m_dataSet(dataSet), m_view(new QTableView)
{
    namespace Delegates = PostProcessingEditionDelegates;
    m_view->setObjectName(QStringLiteral("post_processing_setup_table"));
    m_view->setShowGrid(false);
    m_view->setStyleSheet(PostProcStyles::tableStyleSheet());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->hide();
    m_view->setModel(dataSet->targetListModel());
    m_view->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView{background-color:white;padding-bottom:2px;border-bottom: 1px solid #bfbfbf; font-size:10pt;}"));
    m_view->setItemDelegateForColumn(m_colorColumn, new Delegates::ColorDelegate(m_view));
    m_view->setColumnWidth(m_colorColumn, 20);
    m_view->setItemDelegateForColumn(m_targetColumn, new StyledItemDelegateWithoutFocus(m_view));
    m_view->setItemDelegateForColumn(m_referenceColumn, new Delegates::ReferenceDelegate(dataSet, m_view));
    m_view->setItemDelegateForColumn(m_cnRefColumn, new Delegates::CnRefDelegate(m_view));
    m_view->setItemDelegateForColumn(m_referenceListColumn, new Delegates::ReferenceListDelegate(dataSet, m_view));
    // Walks the columns from colour to reference list by their member numbers. Only delegates that
    // cast to AbstractDelegate get the data set for their rights check; any other delegate is
    // passed over.
    for (int column = m_colorColumn; column <= m_referenceListColumn; ++column) {
        if (auto* delegate = qobject_cast<Delegates::AbstractDelegate*>(m_view->itemDelegateForColumn(column)))
            delegate->checkRightsWith(dataSet);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void PostProcSetupSelectionTable::showColumnsForType(int type)
{
    // Values outside 0..2 return before any column changes, so the previous visibility stays. Type
    // 0 (CNV) shows reference and CN ref, type 1 (MAF) shows only reference, and type 2 (GEX)
    // hides both and shows the reference list.
    if (type < 0 || type > 2)
        return;
    m_view->setColumnHidden(m_referenceColumn, type == 2);
    m_view->setColumnHidden(m_cnRefColumn, type != 0);
    m_view->setColumnHidden(m_referenceListColumn, type != 2);
}

void PostProcSetupSelectionTable::addTarget(int population)
{
    // The population's row number in the population list is used directly as the population index.
    m_dataSet->addTemporaryTarget(LibLumetQt::Population::Index(static_cast<std::size_t>(population)));
}

void PostProcSetupSelectionTable::removeSelectedTarget()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    // The name is read while the row still holds this target, before removeTemporaryTarget runs.
    // The audit text counts rows from 1, so row 0 is logged as "row 1".
    const QString name = m_view->model()->index(row, m_targetColumn).data().toString();
    m_dataSet->addAuditTrailEntry(L"The user removed the target '" + name.toStdWString() + L"', row " +
                                  std::to_wstring(row + 1) + L" from post processing");
    // The view row is passed as the target index, so the rows are taken to follow target order.
    m_dataSet->removeTemporaryTarget(static_cast<LibLumetQt::PostProcessors::TargetIndex>(row));
}

} // namespace Korvan::Gui

/*
 * Builds the quality-control page from an experiment name and a single-selection chamber list on
 * the left, and a QCChamberWidget on the right. A selection in the list is passed to the data set,
 * and the first selected chamber is then shown in the panel. Exclusion changes made in the panel
 * are sent on and redraw the list, so its rows show the new state.
 */
#include "pages/qualitycontrol/qcwidget.h"

#include "experimentmvc/chamberlistwidget.h"
#include "pages/qualitycontrol/qcchamberwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/experimentnamewidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Korvan::Gui {

QCWidget::QCWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* sectionScreen, QWidget* parent)
    : WidgetBackgroundFixer(parent)
    , m_dataSet(dataSet)
    , m_sectionScreen(sectionScreen)
{
    setObjectName(QStringLiteral("QCWidget"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    auto* name = new ExperimentNameWidget(dataSet);
    StyleSheetRegistry::instance().registerResizableWidget(name);
    left->addWidget(name, 0);
    // The list shows the data set's chamber name filter model, so the chambers listed follow that
    // filter.
    m_chamberList = new ExperimentMvc::ChamberListWidget(QStringLiteral("QcVisualization"), dataSet->chamberNameFilterModel());
    // Only one row can be chosen, in line with the panel showing a single chamber.
    m_chamberList->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(m_chamberList, 0);
    layout->addLayout(left);
    m_chamberPanel = new QCChamberWidget(dataSet);
    layout->addWidget(m_chamberPanel);

    connect(m_chamberList, &ExperimentMvc::AbstractTreeView::currentSelectionChanged, this, &QCWidget::onChamberSelectionChanged);
    connect(m_chamberList, &ExperimentMvc::AbstractTreeView::currentSelectionChanged, dataSet,
            &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
    connect(m_chamberPanel, &QCChamberWidget::exclusionChanged, this, &QCWidget::exclusionChanged);
    connect(m_chamberPanel, &QCChamberWidget::exclusionChanged, this, &QCWidget::repaintChamberList);
}

void QCWidget::applyChamberSelection(IndexList_t indexes)
{
    // Keeps only the first index, so a selection of three becomes one.
    if (indexes.size() > 1)
        indexes.erase(std::next(indexes.begin()), indexes.end());
    m_chamberList->setChamberSelection(indexes);
    // Runs the same handling as a user selection so that the panel follows.
    onChamberSelectionChanged(indexes);
}

void QCWidget::onChamberSelectionChanged(QList<LibLumetQt::ExperimentMvc::SortedIndex> indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        // The data set is updated first, so selectedChambers() below reflects this selection.
        m_dataSet->onChamberSelectionChanged(indexes);
        QList<LibLumet::Index> chambers;
        // An empty selection sends an empty list, which clears the panel's chamber.
        if (!indexes.isEmpty()) {
            const auto selected = m_dataSet->selectedChambers();
            // Only the first chamber the data set reports selected is shown, even when the row
            // maps to several.
            if (!selected.isEmpty())
                chambers.append(selected.front());
        }
        m_chamberPanel->onChamberSelectionChanged(chambers);
    });
}

void QCWidget::onExclusionChanged()
{
    m_chamberPanel->onExclusionChanged();
    repaintChamberList();
}

void QCWidget::updatePermissions()
{
    // Exclude and Restore are enabled only while the data set allows the AnalyseExperiment
    // permission.
    m_chamberPanel->setExclusionActionsEnabled(
        LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment));
}

void QCWidget::updateChannels()
{
    m_chamberPanel->updateChannels();
}

void QCWidget::repaintChamberList()
{
    // Updating the viewport and redoing the item layout makes the rows redraw with their new
    // exclusion state.
    m_chamberList->viewport()->update();
    m_chamberList->doItemsLayout();
}

void QCWidget::showEvent(QShowEvent* event)
{
    // The list is also redrawn each time the page is shown.
    WidgetBackgroundFixer::showEvent(event);
    repaintChamberList();
}

} // namespace Korvan::Gui

/*
 * Holds a chamber list beside two graph tabs and keeps both tabs on the same chamber selection. A
 * selection made in the list goes to both tabs and to the data set. A selection applied from
 * outside also updates the list. Switching tabs re-sends the data set's current selection to the
 * new page. Showing the page refreshes the list and makes each tab's populations distinct again.
 */
#include "pages/results/viewresultsgraphs.h"

#include "pages/results/viewresultsconcentrationgraphs.h"
#include "pages/results/viewresultsuncertaintygraph.h"

#include "widgets/leftmenu.h"
#include "widgets/tabwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include <QHBoxLayout>
#include <QMetaObject>

namespace Korvan::Gui {

ViewResultsGraphs::ViewResultsGraphs(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent)
    : LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>(parent)
    , m_dataSet(dataSet)
    , m_leftMenu(new LeftMenu(QString(), dataSet, this, QAbstractItemView::ExtendedSelection))
    , m_tabWidget(new TabWidget(this))
    , m_concentrationGraphs(new ViewResultsConcentrationGraphs(dataSet, plotExporter, this))
    , m_uncertaintyGraph(new ViewResultsUncertaintyGraph(dataSet, plotExporter, this))
{
    setObjectName(QStringLiteral("ViewResultsGraphs"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_leftMenu, 0);
    m_tabWidget->resizeTabsWithWidth = true;
    StyleSheetRegistry::instance().registerWidget(m_tabWidget->tabBar(), StyleSheetRegistry::TabBar);
    m_tabWidget->addTab(tr("Concentrations Graphs"), m_concentrationGraphs);
    m_tabWidget->addTab(tr("Uncertainty Curves"), m_uncertaintyGraph);
    layout->addWidget(m_tabWidget, 1);
    setLayout(layout);

    // The same list signal feeds both tabs here and the data set on the next connection.
    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, this, &ViewResultsGraphs::onChamberSelectionChanged);
    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, m_dataSet,
            &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
    connect(m_tabWidget, &TabWidget::currentIndexChanged, this,
            [this](std::size_t) { LibLumetGui::guardedCall(this, [this] { onTabChanged(); }); });
    m_tabWidget->setCurrentIndex(0);
}

void ViewResultsGraphs::onTabChanged()
{
    QWidget* page = m_tabWidget->currentWidget();
    // A page without this slot is left alone.
    static const char* signature = "setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>&)";
    if (page == nullptr || !LibLumetQt::hasSlot(page, signature))
        return;
    QList<LibLumetQt::ExperimentMvc::SortedIndex> selection;
    // The selection is rebuilt from the data set's selected rows, each turned into its sorted
    // index.
    for (const auto& row : m_dataSet->selectedRows())
        selection.append(m_dataSet->sortedIndexOfRow(row));
    // The slot is called by name through the meta-object system, so any page that has it can be
    // reached.
    QMetaObject::invokeMethod(page, "setChamberSelection", Q_ARG(QList<LibLumetQt::ExperimentMvc::SortedIndex>, selection));
}

void ViewResultsGraphs::onChamberSelectionChanged(QList<LibLumetQt::ExperimentMvc::SortedIndex> indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        m_concentrationGraphs->applyChamberSelection(indexes);
        m_uncertaintyGraph->applyChamberSelection(indexes);
    });
}

void ViewResultsGraphs::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    // Only the concentration graphs take axis parameters.
    LibLumetGui::guardedCall(this, [&] { m_concentrationGraphs->onAxisUpdated(parameters); });
}

void ViewResultsGraphs::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        m_concentrationGraphs->processNewChannelConfiguration(parameters);
        // The uncertainty graph gets no parameters and only makes its populations distinct again.
        m_uncertaintyGraph->ensureDistinctPopulations();
    });
}

void ViewResultsGraphs::showEvent(QShowEvent* event)
{
    LibLumetGui::guardedCall(this, [this] {
        // This runs before the base showEvent, so the list and the populations are fresh when the
        // page appears.
        m_leftMenu->updateView();
        m_concentrationGraphs->ensureDistinctPopulations();
        m_uncertaintyGraph->ensureDistinctPopulations();
    });
    WidgetWithChamberSelection::showEvent(event);
}

void ViewResultsGraphs::applyChamberSelection(IndexList_t indexes)
{
    // Unlike onChamberSelectionChanged, which starts from the list, this also moves the list to
    // the new selection.
    m_leftMenu->setChamberSelection(indexes);
    m_concentrationGraphs->applyChamberSelection(indexes);
    m_uncertaintyGraph->applyChamberSelection(indexes);
}

} // namespace Korvan::Gui

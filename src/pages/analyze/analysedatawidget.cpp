/*
 * Lays out the chamber list beside the five analysis pages and routes every chamber selection
 * through the data set before the pages see it. Axis, channel and plot-set updates pass to the
 * pages unchanged. Each forwarded call runs inside guardedCall with this widget. Heavy-processing
 * signals from the pages are relayed outward.
 */
#include "pages/analyze/analysedatawidget.h"

#include "widgets/leftmenu.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QHBoxLayout>

#include <gsl/assert>

namespace Korvan::Gui {

AnalyseDataWidget::AnalyseDataWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter,
                                     QWidget* parent, AnalyseDataPlotsWidget::PageFactory make3dPage)
    : WidgetBackgroundFixer(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    setObjectName(QStringLiteral("AnalyseDataWidget"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // ExtendedSelection lets several chambers be selected at once for the plots.
    m_leftMenu = new LeftMenu(QString(), dataSet, this, QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_leftMenu, 0);
    m_plots = new AnalyseDataPlotsWidget(dataSet, plotExporter, nullptr, std::move(make3dPage));
    // Stretch 1 against the menu's 0 gives all spare width to the plots.
    layout->addWidget(m_plots, 1);

    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, this, &AnalyseDataWidget::onChamberSelectionChanged);
    connect(m_plots, &AnalyseDataPlotsWidget::heavyProcessingStarted, this, &AnalyseDataWidget::heavyProcessingStarted);
    connect(m_plots, &AnalyseDataPlotsWidget::heavyProcessingFinished, this, &AnalyseDataWidget::heavyProcessingFinished);
}

void AnalyseDataWidget::applyChamberSelection(IndexList_t indexes)
{
    // The list is updated first, then the handler runs directly, so the data set and pages follow
    // even a selection pushed from outside.
    m_leftMenu->setChamberSelection(indexes);
    onChamberSelectionChanged(indexes);
}

void AnalyseDataWidget::onChamberSelectionChanged(QList<LibLumetQt::ExperimentMvc::SortedIndex> indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        // The data set must take the selection first. The chambers and rows read on the next line
        // come from it, not from the raw list.
        m_dataSet->onChamberSelectionChanged(indexes);
        m_plots->onChamberSelectionChanged(m_dataSet->selectedChambers(), m_dataSet->selectedRows());
    });
}

void AnalyseDataWidget::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] { m_plots->onAxisUpdated(parameters); });
}

void AnalyseDataWidget::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] { m_plots->processNewChannelConfiguration(parameters); });
}

void AnalyseDataWidget::loadNewPlotSets(LibLumetQt::Data::PlotSets sets)
{
    LibLumetGui::guardedCall(this, [&] { m_plots->loadNewPlotSets(sets); });
}

void AnalyseDataWidget::updatePermissions()
{
    // Edit rights follow the analyse permission, read from the data set each time this runs.
    m_plots->setEditable(LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment));
}

void AnalyseDataWidget::visitAllTabs()
{
    // Each tab becomes current once, in index order. The last tab, the population editor, stays
    // current afterwards.
    for (int tab = 0; tab < m_plots->count(); ++tab)
        m_plots->setCurrentIndex(tab);
}

void AnalyseDataWidget::showEvent(QShowEvent* event)
{
    WidgetBackgroundFixer::showEvent(event);
    // Every show refreshes the chamber list, so changes made on other pages appear.
    m_leftMenu->updateView();
}

} // namespace Korvan::Gui

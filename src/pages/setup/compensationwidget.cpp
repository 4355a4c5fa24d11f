/*
 * Assembles the compensation page from a left chamber menu with extended selection and the 2D work
 * area, and forwards the section screen's slots to the work area. Chamber selections, whether made
 * in the menu or applied from outside, go to the data set first and then reach the work area's
 * plots as the data set's selected chambers and rows. The work area's newCompensation is
 * re-emitted unchanged.
 */
#include "pages/setup/compensationwidget.h"

#include "widgets/leftmenu.h"
#include "pages/setup/compensationwidget2d.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

#include <QHBoxLayout>

namespace Korvan::Gui {

CompensationWidget::CompensationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : WidgetBackgroundFixer(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    setObjectName(QStringLiteral("CompensationWidget"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    // No margins or spacing, so the menu and the work area touch the page edges and each other.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_leftMenu = new LeftMenu(QString(), dataSet, this, QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_leftMenu, 0);
    // Created without a parent; adding it to the layout reparents it to this page.
    m_workArea = new CompensationWidget2d(dataSet);
    // Stretch 1 against the menu's 0 gives the work area all of the spare width.
    layout->addWidget(m_workArea, 1);

    connect(m_workArea, &CompensationWidget2d::newCompensation, this, &CompensationWidget::newCompensation);
    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, this, &CompensationWidget::onChamberSelectionChanged);
}

void CompensationWidget::applyChamberSelection(IndexList_t indexes)
{
    // Updates the menu's own selection first, then calls the handler directly instead of relying
    // on the menu to report the change.
    m_leftMenu->setChamberSelection(indexes);
    onChamberSelectionChanged(indexes);
}

void CompensationWidget::onChamberSelectionChanged(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        // The work area reads the selection back from the data set, so the selection must be
        // forwarded before that read.
        LibLumetQt::Data::forwardChamberSelection(m_dataSet, indexes);
        m_workArea->onChamberSelectionChanged(LibLumetQt::Data::selectedChambersOf(m_dataSet),
                                              LibLumetQt::Data::selectedRowsOf(m_dataSet));
    });
}

void CompensationWidget::onLoadCompensation(const LibLumet::CompensationWithName& compensation)
{
    m_workArea->onLoadCompensationFile(compensation);
}

void CompensationWidget::onExperimentLoaded()
{
    m_workArea->onExperimentLoaded();
}

void CompensationWidget::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    m_workArea->updateAxis(std::move(parameters));
}

void CompensationWidget::updateLabels()
{
    m_workArea->updateNameLabel();
}

void CompensationWidget::onNewCompensation(const LibLumet::CompensationWithName& compensation)
{
    m_workArea->onNewCompensation(compensation);
}

void CompensationWidget::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    m_workArea->processNewChannelConfiguration(parameters);
}

void CompensationWidget::loadNewPlotSets(const LibLumetQt::Data::PlotSets& sets)
{
    // Only the 2D dotplot sets matter to this page.
    m_workArea->loadNewPlotSets(sets.dotplots2D);
}

void CompensationWidget::updatePermissions()
{
    m_workArea->updatePermissions();
}

} // namespace Korvan::Gui

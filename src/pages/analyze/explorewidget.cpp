/*
 * Shows one chamber at a time: the left menu allows a single selection, and only the first chamber
 * derived from it reaches the display. Menu selections go both to this widget's handler and
 * straight to the data set. Exclusion changes from the display are relayed outward and refresh the
 * menu. Axis, channel and exclusion calls pass to the display unchanged.
 */
#include "pages/analyze/explorewidget.h"

#include "widgets/leftmenu.h"
#include "pages/analyze/explorechamberdisplay.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QHBoxLayout>

namespace Korvan::Gui {

ExploreWidget::ExploreWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : WidgetBackgroundFixer(parent)
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("ExploreWidget"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu has no parent here. The layout below gives it this widget as parent.
    m_leftMenu = new LeftMenu(QStringLiteral("ExploreWidget"), dataSet, nullptr, QAbstractItemView::SingleSelection);
    m_display = new ExploreChamberDisplay(dataSet);
    layout->addWidget(m_leftMenu, 0);
    layout->addWidget(m_display, 1);

    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, this, &ExploreWidget::onChamberSelectionChanged);
    // The data set hears the menu directly, through a second connection that runs after the
    // handler above.
    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, dataSet, &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
    connect(m_display, &ExploreChamberDisplay::exclusionChanged, this, &ExploreWidget::exclusionChanged);
    // An exclusion made on the image refreshes the chamber list too.
    connect(m_display, &ExploreChamberDisplay::exclusionChanged, m_leftMenu, &LeftMenu::updateView);
}

void ExploreWidget::applyChamberSelection(IndexList_t indexes)
{
    // The menu takes only the first index. An empty list clears its selection.
    IndexList_t first;
    if (!indexes.isEmpty())
        first.append(indexes.front());
    m_leftMenu->setChamberSelection(first);
    // The whole list goes on, and the handler keeps only one chamber from it.
    onChamberSelectionChanged(indexes);
}

void ExploreWidget::onChamberSelectionChanged(QList<LibLumetQt::ExperimentMvc::SortedIndex> indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        QList<LibLumet::Index> chambers;
        if (!indexes.isEmpty()) {
            // The sorted indexes are converted to chamber indexes, and only the first one is
            // shown. For [a, b], the chambers come from the data set's conversion, and the first
            // of them goes to the display.
            const auto converted = m_dataSet->toChamberIndices(indexes);
            if (!converted.isEmpty())
                chambers.append(converted.front());
        }
        // An empty selection or an empty conversion passes an empty list to the display.
        m_display->onChamberSelectionChanged(chambers);
    });
}

void ExploreWidget::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    m_display->onAxisUpdated(parameters);
}

void ExploreWidget::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    m_display->processNewChannelConfiguration(parameters);
}

void ExploreWidget::onExclusionChanged()
{
    m_display->onExclusionChanged();
}

void ExploreWidget::updatePermissions()
{
    // Only the chamber image depends on the analyse permission.
    m_display->setChamberDisplayEnabled(
        LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment));
}

} // namespace Korvan::Gui

/*
 * Builds the left column, which is a name strip above a chamber list fed from the data set's
 * chamber-name filter model, and re-emits the list's selection changes as LeftMenu's own signal.
 * setChamberSelection and updateView only pass through to the list, which the constructor always
 * creates before the body runs.
 */
#include "widgets/leftmenu.h"

#include "experimentmvc/chamberlistwidget.h"

#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/experimentnamewidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QVBoxLayout>

#include <gsl/assert>

namespace Korvan::Gui {

namespace {

// Called from the member-initialiser list, so the null check on the data set fires before the
// chamber list is built from its model.
QAbstractItemModel* chamberNamesOf(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr);
    return dataSet->chamberNameFilterModel();
}

} // namespace

LeftMenu::LeftMenu(const QString& title, LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent,
                   QAbstractItemView::SelectionMode selectionMode)
    : QWidget(parent)
    , m_chamberList(new ExperimentMvc::ChamberListWidget(title, chamberNamesOf(dataSet)))
{
    setObjectName(QStringLiteral("LeftMenu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* name = new ExperimentNameWidget(dataSet, this);
    layout->addWidget(name, 0);
    StyleSheetRegistry::instance().registerResizableWidget(name);
    m_chamberList->setSelectionMode(selectionMode);
    layout->addWidget(m_chamberList, 0);
    // Signal-to-signal connection: listeners of LeftMenu get the list's index list unchanged, with
    // no slot in between.
    connect(m_chamberList, &ExperimentMvc::AbstractTreeView::currentSelectionChanged, this, &LeftMenu::currentSelectionChanged);
}

void LeftMenu::setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    m_chamberList->setChamberSelection(indexes);
}

void LeftMenu::updateView()
{
    m_chamberList->update();
    // update() only schedules a repaint; doItemsLayout() also lays the items out again, so rows
    // whose count or size changed are placed anew.
    m_chamberList->doItemsLayout();
}

} // namespace Korvan::Gui

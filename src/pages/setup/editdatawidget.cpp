/*
 * Builds the "Edit Experiment" page: an experiment name bar, holding the edition view's control
 * widget and the header, over the chamber edition table. Selection changes in the table go
 * straight to the data set's onChamberSelectionChanged, and a loaded or added experiment refreshes
 * the header values. Removal asks the user to confirm, then removes the data set's current
 * selection and selects the first sorted row if chambers remain. Permission updates go to the
 * table, the assay-structure editor and the comment editor inside one guardedCall.
 */
#include "pages/setup/editdatawidget.h"

#include "experimentmvc/editionview.h"
#include "pages/setup/experimentaldetailseditionwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/commentwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

#include <QMessageBox>
#include <QPixmap>
#include <QVBoxLayout>

namespace Korvan::Gui {

EditDataWidget::EditDataWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : WidgetWithChamberSelectionWithHeader(dataSet, parent), m_editionView(new ExperimentMvc::EditionView(dataSet))
{
    setObjectName(QStringLiteral("EditDataWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* header = createExperimentHeader(false, QString());
    layout->addWidget(createExperimentNameBar(m_editionView->createControlWidget(), header, 160));
    layout->addWidget(m_editionView);
    m_editionView->setHeaderHeight(40);

    connect(m_editionView, &ExperimentMvc::AbstractTreeView::currentSelectionChanged, dataSet,
            &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
    connect(m_editionView, &ExperimentMvc::EditionView::addClicked, this, &EditDataWidget::addClicked);
    // Add is only relayed as this widget's own signal, while removal is handled here, wrapped in
    // guardedCall.
    connect(m_editionView, &ExperimentMvc::EditionView::removeClicked, this,
            [this] { LibLumetGui::guardedCall(this, [this] { onRemoveClicked(); }); });
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this,
            &WidgetWithChamberSelectionWithHeader::updateValues);
}

// Pushes a chamber selection chosen elsewhere into the edition table.
void EditDataWidget::applyChamberSelection(IndexList_t indexes)
{
    m_editionView->setChamberSelection(indexes);
}

void EditDataWidget::updatePermissions()
{
    LibLumetGui::guardedCall(this, [this] {
        m_editionView->updatePermissions();
        assayStructureEditor()->updatePermissions();
        commentEditor()->updatePermissions();
    });
}

void EditDataWidget::onRemoveClicked()
{
    if (!m_dataSet->hasExperiment())
        return;
    // The disabled button is not the only guard: the right is checked where the change is made.
    if (!LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment))
        return;
    // A pooling row stands for all its chambers: the question counts what will really go.
    const auto count = m_dataSet->selectedChambers().size();
    // An empty selection leaves without showing any dialog.
    if (count == 0)
        return;
    // With 3 chambers selected the text reads "These 3 chambers will be removed from this
    // experiment", and a single chamber gets the singular wording.
    const QString question = count == 1 ? tr("This chamber will be removed from this experiment. Do you confirm?")
                                        : tr("These %1 chambers will be removed from this experiment. Do you confirm?").arg(count);
    const int answer = LibLumetGui::PopUpWidget::askQuestion(
        this, question, true, tr("Yes"), tr("No"),
        StyleSheetRegistry::instance().buttonStyleSheet(), QPixmap(QStringLiteral(":/images/Global_Help_1.png")));
    // Any answer other than QMessageBox::Yes cancels the removal and leaves the data set as it
    // was.
    if (answer != QMessageBox::Yes)
        return;
    m_dataSet->removeCurrentSelection();
    // After removal the table's selection moves to sorted row 0 when at least one chamber is left;
    // when none remain, no selection is set.
    if (m_dataSet->chamberCount() > 0)
        m_editionView->setChamberSelection({LibLumetQt::ExperimentMvc::SortedIndex(0)});
}

} // namespace Korvan::Gui

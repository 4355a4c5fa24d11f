/*
 * Edits one population reference in a table cell through a combo box listing the data set's
 * populations. The editor shows text, but the model stores the combo row as an unsigned number.
 */
#include "pages/postprocessing/referencedelegate.h"

#include "pages/postprocessing/postprocstyles.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QComboBox>

namespace Korvan::Gui::PostProcessingEditionDelegates {

ReferenceDelegate::ReferenceDelegate(LibLumetQt::Data::ExperimentDataSet* dataSet, QObject* parent)
    : AbstractDelegate(parent), m_dataSet(dataSet)
{
}

QWidget* ReferenceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setStyleSheet(PostProcStyles::referenceComboStyleSheet());
    combo->setModel(m_dataSet->populationModel());
    // The combo lists column 1 of the population model, and setEditorData matches the cell's text
    // against these entries.
    combo->setModelColumn(1);
    combo->setFocusPolicy(Qt::StrongFocus);
    return combo;
}

void ReferenceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Selects the entry whose text equals the cell's display text. In a non-editable combo, text
    // that matches no entry leaves the current row as it was.
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::DisplayRole).toString());
}

void ReferenceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // When mayEdit() is false, the editor's choice is dropped and the model is not changed.
    if (!mayEdit())
        return;
    const int current = static_cast<QComboBox*>(editor)->currentIndex();
    // currentIndex() is -1 when the combo is empty or has no selection, and then nothing is
    // written.
    if (current >= 0)
        model->setData(index, static_cast<unsigned int>(current), Qt::EditRole);
}

} // namespace Korvan::Gui::PostProcessingEditionDelegates

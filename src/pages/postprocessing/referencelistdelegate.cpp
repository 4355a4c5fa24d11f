/*
 * Edits a list of population references through a CheckBoxList built from the data set. The model
 * value is a QVariantList of qulonglong population indexes, and box number i stands for population
 * i. displayText turns the stored indexes back into names. updateEditorGeometry places the list
 * below the cell.
 */
#include "pages/postprocessing/referencelistdelegate.h"

#include "pages/postprocessing/checkboxlist.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QCheckBox>

#include <algorithm>

namespace Korvan::Gui::PostProcessingEditionDelegates {

ReferenceListDelegate::ReferenceListDelegate(LibLumetQt::Data::ExperimentDataSet* dataSet, QObject* parent)
    : AbstractDelegate(parent), m_dataSet(dataSet)
{
}

QWidget* ReferenceListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new CheckBoxList(m_dataSet, parent);
}

void ReferenceListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const auto& boxes = static_cast<CheckBoxList*>(editor)->boxes();
    // Clears every box first, so boxes ticked for an earlier value do not stay ticked.
    for (QCheckBox* box : boxes)
        box->setChecked(false);
    for (const QVariant& entry : index.data(Qt::DisplayRole).toList()) {
        const qulonglong population = entry.toULongLong();
        // Indexes with no box, such as populations removed since, are ignored.
        if (population < boxes.size())
            boxes[population]->setChecked(true);
    }
}

void ReferenceListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!mayEdit())
        return;
    QVariantList checked;
    const auto& boxes = static_cast<CheckBoxList*>(editor)->boxes();
    // Writes indexes in ascending box order: ticking boxes 2 and 0 stores [0, 2]. With nothing
    // ticked it stores an empty list, which displayText shows as "None".
    for (std::size_t population = 0; population < boxes.size(); ++population) {
        if (boxes[population]->isChecked())
            checked.append(QVariant::fromValue<qulonglong>(population));
    }
    model->setData(index, checked, Qt::EditRole);
}

QString ReferenceListDelegate::displayText(const QVariant& value, const QLocale&) const
{
    const QVariantList list = value.toList();
    if (list.isEmpty())
        return tr("None");
    // Only indexes below the current population count are passed on for naming.
    std::vector<LibLumetQt::Population::Index> populations;
    for (const QVariant& entry : list) {
        // A population removed since names nothing.
        if (entry.toULongLong() < m_dataSet->populationCount())
            populations.emplace_back(entry.toULongLong());
    }
    return m_dataSet->populationNames(populations);
}

void ReferenceListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    // The base placement is applied first and then replaced below.
    AbstractDelegate::updateEditorGeometry(editor, option, index);
    const QWidget* parent = editor->parentWidget();
    // The editor asks for its preferred height, but never for more than the parent's height.
    const int height = parent ? std::min(editor->sizeHint().height(), parent->height()) : editor->sizeHint().height();
    // The list opens at the cell's bottom edge and moves up when it would pass the parent's
    // bottom. Example: with a parent bottom of 299, a height of 120 and a cell bottom of 250, top
    // = min(179, 250) = 179.
    const int top = parent ? std::min(parent->rect().bottom() - height, option.rect.bottom()) : option.rect.bottom();
    editor->setGeometry(option.rect.left(), top, option.rect.width(), height);
}

} // namespace Korvan::Gui::PostProcessingEditionDelegates

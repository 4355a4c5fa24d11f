/*
 * Edits the chamber type with a styled combo box over a fixed list of four codes. The editor is
 * loaded from the cell's display text and commits the selected text under the edit role.
 */
#include "guitools/delegates/typedelegate.h"

#include "liblumetgui/shell/comboboxstylesheet.h"

#include <QComboBox>
#include <QStringList>

#include <gsl/assert>

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

namespace {

const QStringList& chamberTypes()
{
    // Static, so the list is built once and shared by every editor.
    static const QStringList types{QStringLiteral("U"), QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("S")};
    return types;
}

} // namespace

QWidget* TypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QComboBox(parent);
    editor->setStyleSheet(Gui::comboBoxStyleSheet());
    editor->addItems(chamberTypes());
    editor->setFocusPolicy(Qt::StrongFocus);
    return editor;
}

void TypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* comboBox = qobject_cast<QComboBox*>(editor);
    Expects(comboBox != nullptr);
    // A text missing from the list leaves the box on its first item, so a commit without a change
    // then writes "U".
    comboBox->setCurrentText(index.data(Qt::DisplayRole).toString());
}

void TypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* comboBox = qobject_cast<QComboBox*>(editor);
    Expects(comboBox != nullptr);
    model->setData(index, comboBox->currentText(), Qt::EditRole);
}

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

/*
 * Edits a text cell with a line edit whose validator rejects the characters a file name cannot
 * hold. It loads the shown text and writes the edited text back under the edit role.
 */
#include "guitools/delegates/stringdelegate.h"

#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>

#include <gsl/assert>

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

QWidget* StringDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFocusPolicy(Qt::StrongFocus);
    // The anchored pattern makes the whole text invalid if it holds any forbidden character, so
    // none can be typed, while an empty text passes. The validator is parented to the editor and
    // is deleted with it.
    editor->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^[^\\\\/:*?\"<>|]*$"), Qt::CaseSensitive, QRegExp::RegExp), editor));
    return editor;
}

void StringDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    Expects(lineEdit != nullptr);
    lineEdit->setText(index.data(Qt::DisplayRole).toString());
}

void StringDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    Expects(lineEdit != nullptr);
    model->setData(index, lineEdit->text(), Qt::EditRole);
}

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

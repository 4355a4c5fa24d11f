/*
 * Edits a reference copy number as text limited by a regular expression and writes the raw string
 * back to the edit role unchanged.
 */
#include "pages/postprocessing/cnrefdelegate.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace Korvan::Gui::PostProcessingEditionDelegates {

const QString& CnRefDelegate::pattern()
{
    // Digits with an optional point or comma followed by at least one digit, or nothing: "2",
    // "1.5" and "0,5" are accepted, "1." stays incomplete.
    static const QString text = QStringLiteral("(^[0-9]*((\\.|,)[0-9]+)?$|^$)");
    return text;
}

QWidget* CnRefDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* line = new QLineEdit(parent);
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern()), line));
    return line;
}

void CnRefDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void CnRefDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Without the analysis right the typed text is dropped silently.
    if (!mayEdit())
        return;
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

} // namespace Korvan::Gui::PostProcessingEditionDelegates

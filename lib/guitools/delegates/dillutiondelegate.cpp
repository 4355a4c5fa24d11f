/*
 * Edits a dilution factor with a styled decimal spin box that takes values from minimumFactor up
 * to the largest double. The view calls createEditor, then setEditorData to load the shown value,
 * then setModelData to commit. setModelData skips the commit while the box holds unfinished text.
 * displayText formats doubles itself, so the table shows the same figures as the editor.
 */
#include "guitools/delegates/dillutiondelegate.h"

#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/widgets/numberediting.h"

#include <QDoubleSpinBox>

#include <gsl/assert>

#include <limits>

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

namespace {

// The editor's look: a light border and white up and down buttons whose arrows are resource
// pictures.
QString spinBoxStyleSheet()
{
    return QStringLiteral(
        "QDoubleSpinBox{padding: 4px; border: 1px solid #E4E4E4; padding-right: 6px;}"
        "QDoubleSpinBox::up-button{subcontrol-origin: border; subcontrol-position: top right; width: 12px; margin: 2 2 "
        "0 0px; background-color: white;}"
        "QDoubleSpinBox::down-button{subcontrol-origin: border; subcontrol-position: bottom right; width: 12px; "
        "margin: 0 2 2 0px; background-color: white;}"
        "QDoubleSpinBox::up-button:hover, QDoubleSpinBox::up-button:disabled, QDoubleSpinBox::down-button:hover, "
        "QDoubleSpinBox::down-button:disabled{border: 0px solid #E4E4E4; background-color: #F4F4F4;}"
        "QDoubleSpinBox::up-button:pressed, QDoubleSpinBox::down-button:pressed{background-color: #FFFFFF;}"
        "QDoubleSpinBox::up-arrow{image: url(:/images/List_Up_1.png); width: 8px; height: 8px; padding: 2px;}"
        "QDoubleSpinBox::down-arrow{image: url(:/images/List_Down_1.png); width: 8px; height: 8px; padding: 2px;}");
}

} // namespace

QWidget* DillutionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The style sheet names resource pictures, so the resources are registered before it is set.
    LibLumetGui::initResources();
    auto* editor = new Gui::DecimalSpinBox(parent);
    editor->setMinimum(minimumFactor);
    // No practical upper bound: only values below minimumFactor are refused.
    editor->setMaximum(std::numeric_limits<double>::max());
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setStyleSheet(spinBoxStyleSheet());
    return editor;
}

void DillutionDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
    Expects(spinBox != nullptr);
    // A non-numeric value reads as 0.0, which the spin box raises to its minimum of 0.01.
    spinBox->setValue(index.data(Qt::DisplayRole).toDouble());
}

void DillutionDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
    Expects(spinBox != nullptr);
    // The view commits before the editor sees its focus leave: a text held as unfinished would
    // store what was typed before its comma.
    if (const auto* numberBox = dynamic_cast<const Gui::DecimalSpinBox*>(spinBox); numberBox && numberBox->holdsUnfinishedText())
        return;
    // value() is already clamped to the editor's range, so nothing below 0.01 reaches the model.
    model->setData(index, spinBox->value(), Qt::EditRole);
}

QString DillutionDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.type() == QVariant::Double)
        return QString::number(value.toDouble(), 'g', 6);
    // Values that are not doubles, such as text, keep the base formatting.
    return AbstractDelegate::displayText(value, locale);
}

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

#pragma once

#include "guitools/delegates/abstractdelegate.h"

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

// A text that must be usable in a file name: none of \ / : * ? " < > |.
class StringDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    using AbstractDelegate::AbstractDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

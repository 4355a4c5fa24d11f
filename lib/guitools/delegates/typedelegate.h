#pragma once

#include "guitools/delegates/abstractdelegate.h"

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

// The chamber type from the fixed list "U", "N", "P", "S".
class TypeDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    using AbstractDelegate::AbstractDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

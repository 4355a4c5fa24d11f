#pragma once

#include "guitools/delegates/abstractdelegate.h"

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

// A dilution factor; the editor refuses 0 and negative factors.
class DillutionDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    using AbstractDelegate::AbstractDelegate;

    // The smallest factor the editor takes: a factor of 0 would make every pooled concentration 0.
    static constexpr double minimumFactor = 0.01;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A number as its editor shows it, with '.' whatever the system locale.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

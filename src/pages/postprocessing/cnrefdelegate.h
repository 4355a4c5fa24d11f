#pragma once

#include "pages/postprocessing/abstractdelegate.h"

namespace Korvan::Gui::PostProcessingEditionDelegates {

// The reference copy number of a CNV target: a decimal with a point or a comma, or nothing.
class CnRefDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    using AbstractDelegate::AbstractDelegate;

    static const QString& pattern();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace Korvan::Gui::PostProcessingEditionDelegates

/*
 * Declares the colour cell's delegate, which adds a dialog editor and a painted swatch to
 * AbstractDelegate's row height and rights check.
 */
#pragma once

#include "pages/postprocessing/abstractdelegate.h"

namespace Korvan::Gui::PostProcessingEditionDelegates {

// The target colour: an 18-pixel swatch, edited with a colour dialog.
class ColorDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    using AbstractDelegate::AbstractDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Draws the standard cell first, then the swatch over it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace Korvan::Gui::PostProcessingEditionDelegates

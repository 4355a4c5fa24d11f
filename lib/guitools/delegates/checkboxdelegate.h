#pragma once

#include "guitools/delegates/abstractdelegate.h"

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

// A check mark drawn as a picture; a click on an enabled, user-checkable item toggles it.
class CheckBoxDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    using AbstractDelegate::AbstractDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The picture a check-state value shows: unchecked for an integer 0 only.
    static QString pictureOf(const QVariant& checkState);
    // The square the picture is drawn in.
    static QRect iconRect(const QRect& cell);
};

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates

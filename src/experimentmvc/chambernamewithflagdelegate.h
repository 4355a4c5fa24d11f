#pragma once

#include "experimentmvc/chamberlistdrawing.h"

#include <QStyledItemDelegate>

namespace Korvan::Gui::ExperimentMvc {

// Column 0 of the chamber views: the row number, the chamber or pooling name and its quality flag.
class ChamberNameWithFlagDelegate : public QStyledItemDelegate, public ChamberListDrawing
{
    Q_OBJECT

public:
    // Contract: parent (the view) is not null.
    explicit ChamberNameWithFlagDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // A name of 32 characters or more is cut to its first 32 followed by "...".
    static QString shownName(const QString& name);
    // The item's flag colour when it is a string and the item is enabled, "Gray" otherwise.
    static QString flagColour(const QModelIndex& index);
    static bool isExcluded(const QModelIndex& index);
};

} // namespace Korvan::Gui::ExperimentMvc

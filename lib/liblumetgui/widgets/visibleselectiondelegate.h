#pragma once

#include <QStyledItemDelegate>

namespace Korvan::LibLumetGui {

// Draws an eye in the visibility column of a population table; with toggling on, a click on an
// enabled, user-checkable item shows or hides the population.
class VisibleSelectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit VisibleSelectionDelegate(bool toggleOnClick, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The square the eye is drawn in: side 0.7 of the cell height, centred.
    static QRect iconRect(const QRect& cell);

private:
    bool m_toggleOnClick;
};

// Whether a click may change the item's check state: the item is enabled and user-checkable.
bool isUserToggleable(const QModelIndex& index);

} // namespace Korvan::LibLumetGui

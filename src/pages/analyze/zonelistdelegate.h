#pragma once

#include <QStyledItemDelegate>

namespace Korvan::Gui::Populations {

// The cells of the zone list: the Visible mark, the zone's name and the Positive and Negative check
// boxes, drawn active and toggled by a click only while their edition is on.
class ZoneListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZoneListDelegate(QObject* parent = nullptr);

    void setEditionEnabled(bool on) { m_edition = on; }
    void setNegativeEditionEnabled(bool on) { m_negativeEdition = on; }
    bool isEditionEnabled() const { return m_edition; }
    bool isNegativeEditionEnabled() const { return m_negativeEdition; }

    // The picture of a cell, empty for none (an unchecked Visible cell, the name column).
    QString iconPath(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool m_edition = false;
    bool m_negativeEdition = false;
};

} // namespace Korvan::Gui::Populations

#pragma once

#include <QHeaderView>

class QAbstractItemView;

namespace Korvan::Gui::ExperimentMvc {

// The two-line header of the chamber tables: group title above, column label below, both in the
// column's header colour, with a small sort arrow under the sorted column.
class ColoredHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    // Contract: view is not null; the header reads its model through it.
    ColoredHeaderView(Qt::Orientation orientation, QAbstractItemView* view, QWidget* parent = nullptr);

public slots:
    void onModelSorted(int column, Qt::SortOrder order);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QAbstractItemView* m_view;
};

} // namespace Korvan::Gui::ExperimentMvc

#pragma once

#include <QAbstractTableModel>

#include <cstddef>

namespace Korvan::LibLumetQt::ExperimentMvc {

// A flat table whose rows are those last announced (`m_rows`, set by the subclass only while an
// announcement ends) and whose columns are fixed. Cells have no children: a tree view over a
// model that gave rows under a cell would nest the table in every row.
class AnnouncedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    AnnouncedTableModel(int columnCount, QObject* parent);

    bool isInside(const QModelIndex& index) const;

    std::size_t m_rows = 0;

private:
    int m_columnCount;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

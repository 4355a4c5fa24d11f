/*
 * Supplies row and column counts for flat tables. Top-level rows come from the count a subclass
 * last announced, and columns are fixed at construction. Any valid parent has neither rows nor
 * columns.
 */
#include "liblumetqt/experimentmvc/announcedtablemodel.h"

#include <gsl/narrow>

namespace Korvan::LibLumetQt::ExperimentMvc {

AnnouncedTableModel::AnnouncedTableModel(int columnCount, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columnCount(columnCount)
{
}

int AnnouncedTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // gsl::narrow throws rather than wrapping if the announced count is beyond int's range.
    return gsl::narrow<int>(m_rows);
}

int AnnouncedTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_columnCount;
}

bool AnnouncedTableModel::isInside(const QModelIndex& index) const
{
    // This is the bounds check subclasses run before reading a cell. A default QModelIndex has row
    // -1, so it fails the first test.
    return index.row() >= 0 && index.row() < rowCount() && index.column() >= 0 && index.column() < m_columnCount;
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

/*
 * The shared base of the column filters. On each source change it rewires the source's sorted and
 * clearSelection signals. It also offers helpers for centred cells, shaded headers and forwarding
 * sorts to the source by source column.
 */
#include "liblumetqt/experimentmvc/filterproxymodel.h"

#include "liblumetqt/experimentmvc/experimentmodel.h"

#include <QBrush>
#include <QColor>

namespace Korvan::LibLumetQt::ExperimentMvc {

void FilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // Drops the old source's connections first, so a replaced source no longer drives this proxy.
    if (sourceModel() != nullptr) {
        disconnect(m_sorted);
        disconnect(m_clearSelection);
    }
    QSortFilterProxyModel::setSourceModel(model);
    if (model != nullptr) {
        // These are string-based connections. They succeed only if the source declares these
        // signals; otherwise the connection is invalid.
        m_sorted = connect(model, SIGNAL(sorted(int, Qt::SortOrder)), this, SLOT(onSourceModelSorted(int, Qt::SortOrder)));
        m_clearSelection = connect(model, SIGNAL(clearSelection()), this, SIGNAL(clearSelection()), Qt::DirectConnection);
    }
}

ExperimentModel* FilterProxyModel::experimentModel() const
{
    const auto* sorting = qobject_cast<const QSortFilterProxyModel*>(sourceModel());
    return sorting == nullptr ? nullptr : qobject_cast<ExperimentModel*>(sorting->sourceModel());
}

void FilterProxyModel::onSourceModelSorted(int source_column, Qt::SortOrder order)
{
    int column = -1;
    // A source column this filter hides is reported as -1. Visible columns are mapped through row
    // 0, which also yields -1 when the source has no rows.
    if (sourceModel() != nullptr && filterAcceptsColumn(source_column, QModelIndex()))
        column = mapFromSource(sourceModel()->index(0, source_column)).column();
    emit sorted(column, order);
}

QVariant FilterProxyModel::centredData(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    return QSortFilterProxyModel::data(index, role);
}

QVariant FilterProxyModel::headerColours(int section, Qt::Orientation orientation, int role, bool bounded) const
{
    // Column 0's header is darker. With bounded set, sections outside the proxy's columns fall
    // through to the default.
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole && (!bounded || (section >= 0 && section < columnCount())))
        return QBrush(QColor(section == 0 ? "#E4E4E4" : "#F4F4F4"));
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void FilterProxyModel::forwardSort(int column, Qt::SortOrder order, bool ignoreHidden)
{
    if (ignoreHidden && column == -1)
        return;
    if (sourceModel() == nullptr)
        return;
    // The proxy column is mapped back through row 0 before the source is sorted.
    const int sourceColumn = mapToSource(index(0, column)).column();
    sourceModel()->sort(sourceColumn, order);
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

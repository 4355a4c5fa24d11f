/*
 * Locates rows of the sorted two-level chamber view by row and optional parent row. It turns them
 * into model indexes and 1-based labels, and orders them two ways: a partial order that groups a
 * top-level row with its children, and the expanded-list order.
 */
#include "liblumetqt/experimentmvc/sortedindex.h"

#include <QAbstractItemModel>

#include <gsl/narrow>

#include <tuple>

namespace Korvan::LibLumetQt::ExperimentMvc {

SortedIndex::SortedIndex(std::uint64_t row, std::optional<std::uint64_t> parent)
    : m_row(row)
    , m_parent(parent)
{
}

QModelIndex SortedIndex::toModelIndex(const QAbstractItemModel& model) const
{
    // gsl::narrow throws if the row does not fit in an int.
    const auto row = gsl::narrow<int>(m_row);
    if (m_parent)
        return model.index(row, 0, model.index(gsl::narrow<int>(*m_parent), 0));
    return model.index(row, 0);
}

QString SortedIndex::toString() const
{
    if (m_parent)
        return QString::number(*m_parent + 1) + QLatin1Char('-') + QString::number(m_row + 1);
    return QString::number(m_row + 1);
}

bool SortedIndex::listedBefore(const SortedIndex& a, const SortedIndex& b)
{
    const auto place = [](const SortedIndex& index) {
        // For a pooling at row 2: its own key is (2, false, 2), its child 0 is (2, true, 0), and
        // top-level row 3 is (3, false, 3). So the pooling comes first, then its children, then
        // row 3.
        return std::tuple(index.m_parent.value_or(index.m_row), index.m_parent.has_value(), index.m_row);
    };
    return place(a) < place(b);
}

bool operator<(const SortedIndex& a, const SortedIndex& b)
{
    if (a.m_parent == b.m_parent)
        return a.m_row < b.m_row;
    // Rows under different parents, or a top-level row against another's child, compare by the
    // top-level row they belong to.
    const auto topLevel = [](const SortedIndex& index) { return index.m_parent.value_or(index.m_row); };
    return topLevel(a) < topLevel(b);
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

/*
 * Converts Qt selections into row keys and keeps them sorted by listedBefore, with no duplicates.
 * A key is a row, plus its parent's row when it has one. Both setters rebuild the list from
 * scratch, so it always reflects the last selection given. toItemSelection goes the other way, to
 * select the keyed rows again.
 */
#include "experimentmvc/currentselectionholder.h"

#include <gsl/narrow>

#include <algorithm>

namespace Korvan::Gui::ExperimentMvc {

using LibLumetQt::ExperimentMvc::SortedIndex;

SortedIndex toSortedIndex(const QModelIndex& index)
{
    // gsl::narrow throws when the value changes on conversion, so a negative row, such as that of
    // an invalid index, raises an exception here.
    const auto row = gsl::narrow<std::uint64_t>(index.row());
    const QModelIndex parent = index.parent();
    // A child row is keyed by its own row and its parent's row, and a top-level row by its row
    // alone.
    if (parent.isValid())
        return SortedIndex(row, gsl::narrow<std::uint64_t>(parent.row()));
    return SortedIndex(row);
}

QItemSelection toItemSelection(const QAbstractItemModel& model, const IndexList_t& keys)
{
    QItemSelection selection;
    for (const SortedIndex& key : keys) {
        const QModelIndex index = key.toModelIndex(model);
        selection.select(index, index);
    }
    return selection;
}

void CurrentSelectionHolder::setCurrentSelection(const QItemSelection& selection)
{
    m_currentSelection.clear();
    for (const QItemSelectionRange& range : selection) {
        // Only column 0 matters for the key; walking the rows (not every cell) keeps a full-row
        // selection of a wide table cheap.
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_currentSelection.append(toSortedIndex(range.model()->index(row, range.left(), parent)));
    }
    sortAndDeduplicate();
}

void CurrentSelectionHolder::setCurrentSelectionFromRows(const QModelIndexList& rows)
{
    m_currentSelection.clear();
    m_currentSelection.reserve(rows.size());
    for (const QModelIndex& index : rows)
        m_currentSelection.append(toSortedIndex(index));
    sortAndDeduplicate();
}

void CurrentSelectionHolder::sortAndDeduplicate()
{
    std::sort(m_currentSelection.begin(), m_currentSelection.end(), &SortedIndex::listedBefore);
    // std::unique only drops neighbours, which is why the list is sorted first.
    m_currentSelection.erase(std::unique(m_currentSelection.begin(), m_currentSelection.end()), m_currentSelection.end());
}

} // namespace Korvan::Gui::ExperimentMvc

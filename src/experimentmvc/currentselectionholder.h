#pragma once

#include "liblumetqt/experimentmvc/sortedindex.h"

#include <QItemSelection>
#include <QList>
#include <QModelIndexList>

class QAbstractItemModel;

namespace Korvan::Gui::ExperimentMvc {

// The selected rows of a chamber view, as row keys in key order without duplicates.
using IndexList_t = QList<LibLumetQt::ExperimentMvc::SortedIndex>;

// Contract: the index's row is not negative.
LibLumetQt::ExperimentMvc::SortedIndex toSortedIndex(const QModelIndex& index);
// One single-cell range in column 0 per key, in list order.
QItemSelection toItemSelection(const QAbstractItemModel& model, const IndexList_t& keys);

// The key list of a view's selection, rebuilt from the selection model whenever it changes.
class CurrentSelectionHolder
{
public:
    virtual ~CurrentSelectionHolder() = default;

    // The model the keys refer to.
    virtual QAbstractItemModel* model() const = 0;

    const IndexList_t& currentSelection() const { return m_currentSelection; }
    void clearCurrentSelection() { m_currentSelection.clear(); }
    // A selected row brings one index per column; each row gives one key.
    void setCurrentSelection(const QItemSelection& selection);
    void setCurrentSelectionFromRows(const QModelIndexList& rows);

private:
    void sortAndDeduplicate();

    IndexList_t m_currentSelection;
};

} // namespace Korvan::Gui::ExperimentMvc

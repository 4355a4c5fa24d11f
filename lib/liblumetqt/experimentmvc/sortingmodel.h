#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QSortFilterProxyModel>

#include <vector>

namespace Korvan::LibLumetQt::ExperimentMvc {

class ExperimentModel;

// Sorts the experiment tree by any column with per-column rules and keeps the user's row order in
// the "pos" column: every sort it performs is written back as the new order.
class SortingModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortingModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    SortedIndex sortedIndexOf(LibLumet::Index chamber) const;
    SortedIndex sortedIndexOfRow(const RowId& row) const;
    std::vector<LibLumet::Index> chambersOfRow(const SortedIndex& row) const;
    QList<LibLumet::Index> toChamberIndices(const QList<SortedIndex>& rows) const;
    RowId rowIdOf(const SortedIndex& row) const;
    QList<RowId> toRowIds(const QList<SortedIndex>& rows) const;

signals:
    void sorted(int column, Qt::SortOrder order);
    void clearSelection();

public slots:
    void moveRowUp(LibLumetQt::ExperimentMvc::SortedIndex row);
    void moveRowDown(LibLumetQt::ExperimentMvc::SortedIndex row);
    void enforceSortOnPosition();
    void renumberPositions();

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void swapRows(const QModelIndex& a, const QModelIndex& b);
    SortedIndex toSortedIndex(const QModelIndex& proxyIndex) const;

    ExperimentModel* m_experimentModel = nullptr;
    QMetaObject::Connection m_rowsRemoved;
    QMetaObject::Connection m_clearSelection;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

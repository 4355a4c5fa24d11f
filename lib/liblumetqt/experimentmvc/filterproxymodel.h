#pragma once

#include <QSortFilterProxyModel>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::ExperimentMvc {

class ExperimentModel;

// A column subset of the sorted experiment tree. Rows are never filtered or sorted here; the
// source's sort notifications are relayed with column numbers translated (-1 when hidden).
class FilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSourceModel(QAbstractItemModel* model) override;

signals:
    void sorted(int column, Qt::SortOrder order);
    void clearSelection();

protected:
    // The experiment model under the sorting model; null when the chain is another one.
    ExperimentModel* experimentModel() const;
    QVariant centredData(const QModelIndex& index, int role) const;
    QVariant headerColours(int section, Qt::Orientation orientation, int role, bool bounded) const;
    void forwardSort(int column, Qt::SortOrder order, bool ignoreHidden);

private slots:
    void onSourceModelSorted(int source_column, Qt::SortOrder order);

private:
    QMetaObject::Connection m_sorted;
    QMetaObject::Connection m_clearSelection;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

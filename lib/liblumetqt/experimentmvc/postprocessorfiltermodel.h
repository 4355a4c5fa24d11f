/*
 * Declares a read-only, column-filtering proxy for post-processing results. It holds the data set
 * it was built with and overrides data, header, flag, sort and column-filter behaviour of
 * FilterProxyModel.
 */
#pragma once

#include "liblumetqt/experimentmvc/filterproxymodel.h"
#include "liblumetqt/experimentmvc/sortedindex.h"

namespace Korvan::LibLumetQt::ExperimentMvc {

// The post-processing results, read-only.
class PostProcessorFilterModel : public FilterProxyModel
{
    Q_OBJECT

public:
    PostProcessorFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;

private:
    // Required to be non-null by the constructor; the shown methods never read it.
    Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

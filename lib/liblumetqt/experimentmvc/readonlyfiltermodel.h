#pragma once

#include "liblumetqt/experimentmvc/filterproxymodel.h"

namespace Korvan::LibLumetQt::ExperimentMvc {

// A read-only table of results over the experiment model: centred cells, coloured headers, sorting
// forwarded to the source. Each kind of results table says which columns it shows.
class ReadOnlyFilterModel : public FilterProxyModel
{
    Q_OBJECT

public:
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    ReadOnlyFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent);
};

// The results per population, read-only.
class ResultsFilterModel : public ReadOnlyFilterModel
{
    Q_OBJECT

public:
    ResultsFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent);

protected:
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;
};

// The post-processing results, read-only.
class PostProcessorFilterModel : public ReadOnlyFilterModel
{
    Q_OBJECT

public:
    PostProcessorFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent);

protected:
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

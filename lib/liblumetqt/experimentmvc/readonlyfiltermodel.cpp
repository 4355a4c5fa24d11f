/*
 * Gathers the read-only behaviour shared by the results tables: centred cells, coloured headers,
 * no editing and forwarded sorting. The two subclasses differ only in which experiment-model
 * columns filterAcceptsColumn lets through, computed from filterColumnsOf on each call.
 */
#include "liblumetqt/experimentmvc/readonlyfiltermodel.h"

#include "liblumetqt/experimentmvc/filtercolumns.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::ExperimentMvc {

ReadOnlyFilterModel::ReadOnlyFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
{
    // The data set is only checked here, not kept.
    Expects(dataSet != nullptr);
}

QVariant ReadOnlyFilterModel::data(const QModelIndex& index, int role) const
{
    return centredData(index, role);
}

QVariant ReadOnlyFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return headerColours(section, orientation, role, true);
}

Qt::ItemFlags ReadOnlyFilterModel::flags(const QModelIndex& index) const
{
    // Every column, whatever the subclass accepts, is read-only.
    return FilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
}

void ReadOnlyFilterModel::sort(int column, Qt::SortOrder order)
{
    forwardSort(column, order, true);
}

ResultsFilterModel::ResultsFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : ReadOnlyFilterModel(dataSet, parent)
{
}

bool ResultsFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(experimentModel());
    // The name, the context and every first column after it (validity, protocol, droplets).
    if (c == 0 || (c >= columns.context && c < columns.first))
        return true;
    // Also the half-open range from references up to but not including base.
    return c >= columns.references && c < columns.base;
}

PostProcessorFilterModel::PostProcessorFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : ReadOnlyFilterModel(dataSet, parent)
{
}

bool PostProcessorFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(experimentModel());
    // Single columns context, protocol and dropletCount, plus every column from base up.
    return c == 0 || c == columns.context || c == columns.protocol || c == columns.dropletCount || c >= columns.base;
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

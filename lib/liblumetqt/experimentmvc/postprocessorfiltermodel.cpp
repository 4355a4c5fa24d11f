/*
 * A proxy over the experiment model that shows only the name column, the context, protocol and
 * droplet-count columns, and every column from base onward. Cells cannot be edited. Centred data,
 * coloured headers and sorting go through FilterProxyModel helpers.
 */
#include "liblumetqt/experimentmvc/postprocessorfiltermodel.h"

#include "liblumetqt/experimentmvc/filtercolumns.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::ExperimentMvc {

PostProcessorFilterModel::PostProcessorFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

bool PostProcessorFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(experimentModel());
    // The column layout is fetched from the experiment model on each call, so the filter follows
    // its current columns.
    return c == 0 || c == columns.context || c == columns.protocol || c == columns.dropletCount || c >= columns.base;
}

QVariant PostProcessorFilterModel::data(const QModelIndex& index, int role) const
{
    return centredData(index, role);
}

QVariant PostProcessorFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return headerColours(section, orientation, role, true);
}

Qt::ItemFlags PostProcessorFilterModel::flags(const QModelIndex& index) const
{
    // Keeps the source's flags but strips editing.
    return FilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
}

void PostProcessorFilterModel::sort(int column, Qt::SortOrder order)
{
    // Sorting is handed to the shared helper, not done by this proxy's own sort.
    forwardSort(column, order, true);
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

/*
 * A proxy over the experiment model for per-population results. It keeps the name column, the
 * columns from context up to first, and those from references up to base. Cells are read-only, and
 * formatting and sorting use FilterProxyModel helpers. The column bounds come from filterColumnsOf
 * on each call.
 */
#include "liblumetqt/experimentmvc/resultsfiltermodel.h"

#include "liblumetqt/experimentmvc/filtercolumns.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::ExperimentMvc {

ResultsFilterModel::ResultsFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

bool ResultsFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(experimentModel());
    // The name, the context and every first column after it (validity, protocol, droplets).
    if (c == 0 || (c >= columns.context && c < columns.first))
        return true;
    // Both ranges exclude their upper bound.
    return c >= columns.references && c < columns.base;
}

QVariant ResultsFilterModel::data(const QModelIndex& index, int role) const
{
    return centredData(index, role);
}

QVariant ResultsFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return headerColours(section, orientation, role, true);
}

Qt::ItemFlags ResultsFilterModel::flags(const QModelIndex& index) const
{
    return FilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
}

void ResultsFilterModel::sort(int column, Qt::SortOrder order)
{
    forwardSort(column, order, true);
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

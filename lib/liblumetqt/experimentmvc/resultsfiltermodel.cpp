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
    if (c == 0)
        return true;
    const int firstShown = columns.regulated ? columns.first - 5 : columns.first - 3;
    if (c >= firstShown && c < columns.first)
        return true;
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

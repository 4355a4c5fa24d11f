/*
 * Defines four column filters over the experiment table: the chamber name alone, the data columns,
 * the results columns and the post-processor columns. Each filter recomputes the column bounds on
 * every filterAcceptsColumn call and picks columns by their position relative to those bounds. The
 * three data-set filters share the FilterProxyModel helpers for centred cells, header colours and
 * sort forwarding.
 */
#include "liblumetqt/experimentmvc/chambernamefiltermodel.h"
#include "liblumetqt/experimentmvc/datafiltermodel.h"
#include "liblumetqt/experimentmvc/filtercolumns.h"
#include "liblumetqt/experimentmvc/postprocessorfiltermodel.h"
#include "liblumetqt/experimentmvc/resultsfiltermodel.h"

#include "liblumetqt/displayhelpers.h"
#include "liblumetqt/experimentdataset.h"

#include <gsl/assert>

#include <QMetaObject>

namespace Korvan::LibLumetQt::ExperimentMvc {

ChamberNameFilterModel::ChamberNameFilterModel(QObject* parent)
    : FilterProxyModel(parent)
{
}

bool ChamberNameFilterModel::filterAcceptsColumn(int source_column, const QModelIndex&) const
{
    return source_column == 0;
}

DataFilterModel::DataFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
    , m_dataSet(dataSet)
{
    // The data set is dereferenced on every column test, so it must be non-null and must outlive
    // the filter.
    Expects(dataSet != nullptr);
}

bool DataFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(*m_dataSet);
    if (c == 0)
        return true;
    // Column 1 is never shown here. In the regulated edition, the two columns at first-4 and
    // first-3 are hidden as well.
    if (c >= 2 && c < columns.first)
        return !(columns.regulated && (c == columns.first - 4 || c == columns.first - 3));
    // Past the first columns, only the per-channel reference columns, up to references, are shown.
    return c >= columns.first && c < columns.references;
}

QVariant DataFilterModel::data(const QModelIndex& index, int role) const
{
    return centredData(index, role);
}

QVariant DataFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return headerColours(section, orientation, role, false);
}

void DataFilterModel::sort(int column, Qt::SortOrder order)
{
    forwardSort(column, order, false);
}

void DataFilterModel::moveRowUp(SortedIndex index)
{
    // The move is sent only when the source declares that slot; otherwise it is dropped. With
    // AutoConnection the call is queued if the source lives in another thread.
    if (hasSlot(sourceModel(), "moveRowUp(const LibLumetQt::ExperimentMvc::SortedIndex)"))
        QMetaObject::invokeMethod(sourceModel(), "moveRowUp", Qt::AutoConnection,
                                  QArgument<SortedIndex>("LibLumetQt::ExperimentMvc::SortedIndex", index));
}

void DataFilterModel::moveRowDown(SortedIndex index)
{
    if (hasSlot(sourceModel(), "moveRowDown(const LibLumetQt::ExperimentMvc::SortedIndex)"))
        QMetaObject::invokeMethod(sourceModel(), "moveRowDown", Qt::AutoConnection,
                                  QArgument<SortedIndex>("LibLumetQt::ExperimentMvc::SortedIndex", index));
}

ResultsFilterModel::ResultsFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

bool ResultsFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(*m_dataSet);
    if (c == 0)
        return true;
    // Shows the last three first columns, or the last five when regulated. With first 9 and not
    // regulated, that is columns 6 to 8.
    const int firstShown = columns.regulated ? columns.first - 5 : columns.first - 3;
    if (c >= firstShown && c < columns.first)
        return true;
    // After those, the population columns from references up to base.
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
    // Results are read-only here, whatever the source allows.
    return FilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
}

void ResultsFilterModel::sort(int column, Qt::SortOrder order)
{
    forwardSort(column, order, true);
}

PostProcessorFilterModel::PostProcessorFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

bool PostProcessorFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(*m_dataSet);
    // This is the same start position as in the results filter. With first 9 and not regulated it
    // is 6, so columns 6, 7 and 8 all show.
    const int context = columns.regulated ? columns.first - 5 : columns.first - 3;
    // Every column from base onward is shown, together with the name column.
    return c == 0 || c == context || c == columns.first - 2 || c == columns.first - 1 || c >= columns.base;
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
    return FilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
}

void PostProcessorFilterModel::sort(int column, Qt::SortOrder order)
{
    forwardSort(column, order, true);
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

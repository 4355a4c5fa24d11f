/*
 * Shapes its source table into the editable data view. A column filter picks the name, the leading
 * information columns and the block from `first` up to `references`. Display data, headers and
 * sorting are passed to shared FilterProxyModel helpers. Row moves reach the source by slot name
 * through Qt's meta-object system, and only when the source has that slot.
 */
#include "liblumetqt/experimentmvc/datafiltermodel.h"

#include "liblumetqt/experimentmvc/filtercolumns.h"
#include "liblumetqt/display/displayhelpers.h"

#include <gsl/assert>

#include <QMetaObject>

namespace Korvan::LibLumetQt::ExperimentMvc {

DataFilterModel::DataFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : FilterProxyModel(parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

bool DataFilterModel::filterAcceptsColumn(int c, const QModelIndex&) const
{
    const auto columns = filterColumnsOf(experimentModel());
    if (c == 0)
        return true;
    // Example: with first = 10 in a regulated experiment, columns 2 to 9 pass except 6 and 7.
    if (c >= 2 && c < columns.first)
        return !(columns.regulated && (c == columns.first - 4 || c == columns.first - 3));
    // Column 1, and every column from `references` onward, fails here.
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
    // The signature must match the source's slot with this exact type spelling, otherwise nothing
    // is invoked. The spelling is the one registered for SortedIndex.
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

} // namespace Korvan::LibLumetQt::ExperimentMvc

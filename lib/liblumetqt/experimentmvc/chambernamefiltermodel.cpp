/*
 * Lets through only source column 0, whatever the source parent, so views over it show one column.
 */
#include "liblumetqt/experimentmvc/chambernamefiltermodel.h"

namespace Korvan::LibLumetQt::ExperimentMvc {

ChamberNameFilterModel::ChamberNameFilterModel(QObject* parent)
    : FilterProxyModel(parent)
{
}

bool ChamberNameFilterModel::filterAcceptsColumn(int source_column, const QModelIndex&) const
{
    return source_column == 0;
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

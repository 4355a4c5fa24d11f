/*
 * Declares a FilterProxyModel whose one change is its column filter. That filter narrows any
 * source to its first column, and the class keeps no state of its own.
 */
#pragma once

#include "liblumetqt/experimentmvc/filterproxymodel.h"
#include "liblumetqt/experimentmvc/sortedindex.h"

namespace Korvan::LibLumetQt::ExperimentMvc {

// The chamber name alone.
class ChamberNameFilterModel : public FilterProxyModel
{
    Q_OBJECT

public:
    explicit ChamberNameFilterModel(QObject* parent = nullptr);

protected:
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;

};

} // namespace Korvan::LibLumetQt::ExperimentMvc

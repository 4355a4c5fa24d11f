#pragma once

#include "experimentmvc/currentselectionholder.h"

#include "liblumetqt/model/index.h"

#include <QList>

#include <vector>

class QAbstractItemModel;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::ExperimentMvc {

// The row operations of the chamber edition table, on the data set and its data filter model.
class ChamberEditionOperations
{
public:
    explicit ChamberEditionOperations(LibLumetQt::Data::ExperimentDataSet* dataSet);

    // Whether anything moved: a selection touching the table's edge stays where it is.
    bool moveDown(const IndexList_t& keys, QAbstractItemModel* model) const;
    bool moveUp(const IndexList_t& keys, QAbstractItemModel* model) const;
    // Pools the chambers of the rows when they can be pooled, first giving them the first chamber's
    // settings when they differ; silent otherwise.
    void poolChambers(const IndexList_t& keys) const;
    // Same sample name, per-channel dilution factors and context as the first chamber.
    bool chambersShareContext(const IndexList_t& keys) const;
    void applyFirstChamberContext(const std::vector<LibLumet::Index>& chambers) const;
    // Only a single pooling row is unpooled.
    void unpoolChamber(const IndexList_t& keys) const;

private:
    std::vector<LibLumet::Index> chambersOf(const IndexList_t& keys) const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::ExperimentMvc

/*
 * Declares the proxy for the chamber table the user edits. It overrides column filtering, display
 * data, headers and sort, and exposes row-move slots that take SortedIndex values through Qt's
 * signal and slot calls.
 */
#pragma once

#include "liblumetqt/experimentmvc/filterproxymodel.h"
#include "liblumetqt/experimentmvc/sortedindex.h"

namespace Korvan::LibLumetQt::ExperimentMvc {

// The chamber data the user edits: names, identifiers and the reference columns.
class DataFilterModel : public FilterProxyModel
{
    Q_OBJECT

public:
    DataFilterModel(Data::ExperimentDataSet* dataSet, QObject* parent);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

public slots:
    void moveRowUp(LibLumetQt::ExperimentMvc::SortedIndex index);
    void moveRowDown(LibLumetQt::ExperimentMvc::SortedIndex index);

protected:
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;

private:
    // Required to be non-null at construction.
    Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

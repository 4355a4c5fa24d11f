#pragma once

#include "experimentmvc/resultstable.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::ExperimentMvc {

// The chamber columns and eight columns per population of the data set's results filter model;
// collapsed, each population shows its first three.
class ViewResultsTable : public ResultsTable
{
    Q_OBJECT

public:
    ViewResultsTable(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

protected:
    GroupLayout collapsedLayout() const override;
};

} // namespace Korvan::Gui::ExperimentMvc

#pragma once

#include "experimentmvc/resultstable.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::ExperimentMvc {

// The chamber columns and the columns of the applied post-processing analysis; collapsed, each
// target shows its main values only.
class PostProcResultsTable : public ResultsTable
{
    Q_OBJECT

public:
    PostProcResultsTable(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

protected:
    GroupLayout collapsedLayout() const override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::ExperimentMvc

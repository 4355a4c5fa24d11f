#pragma once

#include "pages/results/resulttablepage.h"

#include "experimentmvc/viewresultstable.h"

namespace Korvan::Gui {

// VIEW RESULTS, "Result Table": the experiment header above the result table.
class ViewResultsTableWithHeader : public ResultTablePage<ExperimentMvc::ViewResultsTable>
{
    Q_OBJECT

public:
    ViewResultsTableWithHeader(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

public slots:
    // Only a user who may analyse the experiment sorts the table.
    void updatePermissions();
};

} // namespace Korvan::Gui

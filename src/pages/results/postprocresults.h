#pragma once

#include "pages/results/resulttablepage.h"

#include "experimentmvc/postprocresultstable.h"

namespace Korvan::Gui {

// POST PROCESSING, "Results": the experiment header above the post-processing result table.
class PostProcResults : public ResultTablePage<ExperimentMvc::PostProcResultsTable>
{
    Q_OBJECT

public:
    PostProcResults(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);
};

} // namespace Korvan::Gui

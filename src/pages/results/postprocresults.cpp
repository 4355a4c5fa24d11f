/*
 * Builds the post-processing results page from the table page template under the object name
 * "PostProcResults".
 */
#include "pages/results/postprocresults.h"

namespace Korvan::Gui {

PostProcResults::PostProcResults(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : ResultTablePage<ExperimentMvc::PostProcResultsTable>(dataSet, parent, QStringLiteral("PostProcResults"))
{
}

} // namespace Korvan::Gui

/*
 * Two name helpers over a data set: a chamber's display name as a QString, and the experiment's
 * display name with every '*' taken out.
 */
#include "liblumetqt/dataset/datasetnames.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt {

QString chamberNameAt(const Data::ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    Expects(dataSet != nullptr);
    Expects(chamber.position < dataSet->chamberCount());
    return QString::fromStdWString(dataSet->experiment().chamber(chamber).displayName());
}

QString cleanExperimentName(const Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr);
    // The remove works on the copy that experimentDisplayName returns, so the experiment's own
    // name is left as it is.
    return dataSet->experimentDisplayName().remove(QLatin1Char('*'));
}

} // namespace Korvan::LibLumetQt

#include "liblumetqt/experimentmvc/filtercolumns.h"

#include "liblumetqt/experimentdataset.h"
#include "liblumetqt/regulatorydataservice.h"

#include <gsl/narrow>

namespace Korvan::LibLumetQt::ExperimentMvc {

FilterColumns filterColumnsOf(const Data::ExperimentDataSet& dataSet)
{
    FilterColumns columns;
    columns.regulated = RegulatoryDataService::isRegulated();
    columns.first = columns.regulated ? 11 : 9;
    columns.references = columns.first + gsl::narrow<int>(3 * dataSet.channelCount());
    columns.base = columns.references + gsl::narrow<int>(8 * dataSet.populationCount());
    return columns;
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

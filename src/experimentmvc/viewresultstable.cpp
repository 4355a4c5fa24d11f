/*
 * Builds the results table over the data set's results filter model; when collapsed, each
 * eight-column group shows its first three columns.
 */
#include "experimentmvc/viewresultstable.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

namespace Korvan::Gui::ExperimentMvc {

namespace {

QAbstractItemModel* resultsModelOf(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    // This runs before the base constructor, so a null data set stops here.
    Expects(dataSet != nullptr);
    return dataSet->resultsFilterModel();
}

} // namespace

ViewResultsTable::ViewResultsTable(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : ResultsTable(resultsModelOf(dataSet), parent, QStringLiteral("ExpandViewResultsColumsButton"),
                   tr("Display/hide additionnal columns."))
{
    setObjectName(QStringLiteral("ViewResultsTable"));
}

// Example, regulated edition: the first group is columns 6-13, with 6-8 shown and 9-13 hidden.
ResultsTable::GroupLayout ViewResultsTable::collapsedLayout() const
{
    // The regulated edition has two sample-validity columns after the context.
    return {LibElectronicRecords::isRegulated() ? 6 : 4, 3, 5};
}

} // namespace Korvan::Gui::ExperimentMvc

/*
 * Builds the result-table page over the experiment's data set and lets table sorting follow
 * whether the user may analyse the experiment, checked again on each updatePermissions call.
 */
#include "pages/results/viewresultstablewithheader.h"

#include "liblumetgui/dialogs/guardedcall.h"

namespace Korvan::Gui {

ViewResultsTableWithHeader::ViewResultsTableWithHeader(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : ResultTablePage<ExperimentMvc::ViewResultsTable>(dataSet, parent, QStringLiteral("ViewResultsTableWithHeader"))
{
}

void ViewResultsTableWithHeader::updatePermissions()
{
    LibLumetGui::guardedCall(this, [this] {
        table()->setSortingAllowed(
            LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment));
    });
}

} // namespace Korvan::Gui

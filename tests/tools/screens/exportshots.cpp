// Pictures of the EXPORT page: the export form on the window's experiment (research edition), and
// the "Premium Report" tab on the in-memory regulated service with an experiment of its own.

#include "extrashots.h"

#include "shell/mainwindow.h"
#include "visualization/plotexporter.h"
#include "widgets/tabwidget.h"

#include "pages/export/exporttabs.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include "support/datasetfixtures.h"

#include <QApplication>
#include <QElapsedTimer>

namespace Korvan::Screens {
namespace {

using LibElectronicRecords::Permission;

// Builds the export page with its own plot exporter and updates its permissions before showing it.
// It then selects the tab and pumps events for 100 ms so the page lays out and paints before the
// grab. Tab 0 is the export form and tab 1 the premium report.
QPixmap pageShot(LibLumetQt::Data::ExperimentDataSet* dataSet, int tab)
{
    Gui::PlotExporter plotExporter(dataSet);
    Gui::ExportTabs page(dataSet, plotExporter, nullptr);
    page.resize(1600, 900);
    page.updatePermissions();
    page.show();
    page.tabWidget()->setCurrentIndex(tab);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QApplication::processEvents();
    QPixmap picture = page.grab();
    page.hide();
    return picture;
}

const RegisterShot exportTab("export_page_export_tab", [](Gui::MainWindow& window) { return pageShot(window.dataSet(), 0); });

// Saves the published user, file and holder services and publishes them again at the end, so later
// shots run on the tool's own services.
const RegisterShot premiumReport("export_page_premium_report", [](Gui::MainWindow&) {
    auto* previousUser = LibElectronicRecords::userService();
    auto* previousFile = LibElectronicRecords::fileService();
    auto* previousHolder = LibElectronicRecords::userManagement();
    LibLumetQt::RegulatoryDataService::FakeRegulatoryService service;
    LibElectronicRecords::UserManagement holder;
    LibElectronicRecords::publishRegulatoryServices(&service, &service, &holder);
    // A user holding three permissions: analyse, generate PDF report and export data.
    holder.setUser({L"jdoe", L"Jane Doe", {Permission::AnalyseExperiment, Permission::GeneratePdfReport, Permission::ExportData},
                    L"Reviewer"});
    QPixmap picture;
    {
        // The data set lives in its own block, so it is destroyed while the in-memory service is
        // still published.
        LibLumetQt::Data::ExperimentDataSet dataSet;
        const TestSupport::PatternChamber chamber{{{0, 40}, {1, 25}, {2, 8}}, std::nullopt, 1.0};
        dataSet.loadExperiment(
            TestSupport::patternRun({chamber, chamber, chamber}, {0, 2}, {}, LibElectronicRecords::RegulatoryData{}));
        // All three identical chambers are marked with validity 1.
        for (int i = 0; i < 3; ++i)
            dataSet.experiment().chamber(LibLumet::Index(i)).validity = 1;
        picture = pageShot(&dataSet, 1);
    }
    LibElectronicRecords::publishRegulatoryServices(previousUser, previousFile, previousHolder);
    return picture;
});

} // namespace
} // namespace Korvan::Screens

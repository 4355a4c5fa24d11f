#pragma once

#include "pages/widgetwithchamberselection.h"
#include "report/pdfreportsettings.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QString>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ExportPanel;
class LeftMenu;
class PlotExporter;
class ReportPanel;
class TabWidget;

// The EXPORT section: the chamber menu beside the "Export" and "Premium Report" tabs. It relays
// the export's freeze and plot requests and the report panel's requests to the section screen.
class ExportTabs : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    ExportTabs(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent);

    // Export needs "Export Data"; the report panel is told about "Generate PDF report".
    void updatePermissions();

    ExportPanel* exportPanel() const { return m_exportPanel; }
    ReportPanel* reportPanel() const { return m_reportPanel; }
    TabWidget* tabWidget() const { return m_tabWidget; }

signals:
    void requestPlotExport(QString destination);
    void askForFreezeGui();
    void releaseFreezeGui();
    void onPlotExportDone();
    void onPlotExportError(QString error);
    void generatePdfReport(Korvan::Tarnwell::PdfReportSettings settings);
    void displayAuditTrail();
    void signatureChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void applyChamberSelection(IndexList_t indexes) override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LeftMenu* m_leftMenu;
    TabWidget* m_tabWidget;
    ExportPanel* m_exportPanel;
    ReportPanel* m_reportPanel;
};

} // namespace Korvan::Gui

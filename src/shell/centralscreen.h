#pragma once

#include "shell/centraltabwidget/centraltabwidget.h"

#include "report/pdfreportsettings.h"

#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/plotsets.h"

#include <QFutureWatcher>
#include <QStringList>

#include <any>
#include <deque>
#include <functional>

class QTimer;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetQt::IO {
class LoadedExperiment;
}

namespace Korvan::Gui {

class AnalyseDataWidget;
class CompensationWidget;
class EditDataWidget;
class ExploreWidget;
class ExportTabs;
class PlotExporter;
class QCWidget;
class ViewResultsGraphs;
class ViewResultsTableWithHeader;

// The central widget: the six sections with their pages, the chamber selection every page
// shows, the home page and audit trail pop-ups, and the background experiment tasks (open, add,
// save, save as, compensation) with the window frozen while they run.
class CentralScreen : public CentralTabWidget::CentralTabWidget
{
    Q_OBJECT

public:
    struct AddResult
    {
        std::size_t addedChamberCount = 0;
        QStringList warnings;
    };
    struct ConcurrentTaskResult
    {
        int kind = 0; // 0 open, 1 save, 2 add, 3 compensation
        int status = 0; // 0 succeeded, 1 failed
        QString message;
        std::any payload;
    };

    CentralScreen(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent);

    void addNewExperiment(const QString& path);
    void loadCompensation(const LibLumet::CompensationWithName& compensation);

    // Waits for the task under way, if any, and handles its result (tests, and the window's close).
    void waitForTask();
    bool isTaskRunning() const;

    static AddResult compatibilityWarnings(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                           const LibLumetQt::IO::LoadedExperiment& loaded);
    // The suggestion and extension of Save As for an experiment read from `path`.
    static std::pair<QString, QString> saveAsSuggestion(const QString& path);

signals:
    void exit();
    void heavyProcessingStarted();
    void heavyProcessingFinished();
    void help();
    void recentFileOpened(QString path);
    // Relayed from the export page's report panel; the window hands it to the I/O menu.
    void generatePdfReport(Korvan::Tarnwell::PdfReportSettings settings);
    void experimentLoaded();

public slots:
    void checkWidgetsPermissions();
    void doOpenExperiment(QString file_path);
    void openExperiment();
    void saveExperiment(bool asynch = true);
    void saveAsExperiment(bool asynch = true);
    void displayHomePage(QStringList recent_files);
    void setCompensation(Korvan::LibLumet::CompensationWithName compensation, bool is_comming_from_io_menu);
    void refreshPlotSets();
    void displayAuditTrail();

private slots:
    void addNewExperiment();
    void onCurrentIndexChanged();
    void onConcurrentTaskFinished();
    void selectTabAfterOpenExperiment();
    void clearChamberSelection();
    void onAxisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void exportPlots(QString destination);

private:
    void addPage(std::size_t tab, const QString& title, QWidget* page);
    CompensationWidget* makeCompensationPage();
    AnalyseDataWidget* makeAnalysePage();
    ExportTabs* makeExportPage();
    // After an open: the pages take the experiment's channels, show their first ones and the
    // whole selection, in steps, one per turn of the event loop, so that the window keeps painting
    // in between; it stays frozen, and the open's result pending, until the last step.
    void installOpenedExperiment();
    void runNextInstallStep();
    void broadcastChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void keepChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void startTask(std::function<ConcurrentTaskResult()> task);
    ConcurrentTaskResult runTask(const QString& logText, const QString& title, int kind, const std::function<std::any()>& body);
    void loadExperimentFile(const QString& path);
    void loadIntoDataSet(LibLumetQt::IO::LoadedExperiment loaded);
    AddResult addExperimentFile(const QString& path);
    void onAddFinished(const AddResult& result);
    void chooseAndOpenExperiment();
    QSize popupSize(int percent) const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QFutureWatcher<ConcurrentTaskResult>* m_watcher = nullptr;
    PlotExporter* m_plotExporter;
    CompensationWidget* m_compensationPage = nullptr;
    AnalyseDataWidget* m_analysePage = nullptr;
    ExportTabs* m_exportTabs = nullptr;
    QCWidget* m_qualityControl = nullptr;
    EditDataWidget* m_editPage = nullptr;
    ExploreWidget* m_explorePage = nullptr;
    ViewResultsTableWithHeader* m_resultTablePage = nullptr;
    ViewResultsGraphs* m_graphsPage = nullptr;
    // A task was started and its result not handled yet (an open's: not fully installed yet).
    bool m_resultPending = false;
    bool m_installing = false;
    std::deque<std::function<void()>> m_installSteps;
    QTimer* m_installTimer = nullptr;
};

// Throws when a file of the other edition is opened.
void checkFileEdition(const LibLumetQt::IO::LoadedExperiment& loaded);

} // namespace Korvan::Gui

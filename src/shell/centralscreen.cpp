#include "shell/centralscreen.h"

#include "home/experimentfiles.h"
#include "visualization/plotexporter.h"

#include "home/homepage.h"
#include "pages/analyze/analysedatawidget.h"
#include "pages/analyze/explorewidget.h"
#include "pages/export/exporttabs.h"
#include "pages/postprocessing/postprocsetup.h"
#include "pages/qualitycontrol/qcwidget.h"
#include "pages/results/postprocresults.h"
#include "pages/results/viewresultsgraphs.h"
#include "pages/results/viewresultstablewithheader.h"
#include "pages/setup/compensationwidget.h"
#include "pages/setup/editdatawidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/audittrailviewer.h"
#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/experimentmvc/audittrailmodel.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui {

namespace {

using LibUtils::Severity;
using SortedIndex = LibLumetQt::ExperimentMvc::SortedIndex;

// The selection slot of a page, declared with the type spelled inside the page's namespace or in
// full; -1 when the page has none.
int selectionSlotOf(const QObject* page)
{
    static const QByteArray shortForm =
        QMetaObject::normalizedSignature("setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>&)");
    static const QByteArray fullForm =
        QMetaObject::normalizedSignature("setChamberSelection(const QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex>&)");
    const QMetaObject* meta = page->metaObject();
    const int index = meta->indexOfSlot(shortForm.constData());
    return index >= 0 ? index : meta->indexOfSlot(fullForm.constData());
}

void giveSelection(QObject* page, const QList<SortedIndex>& indexes)
{
    const int index = selectionSlotOf(page);
    if (index < 0)
        return;
    const QMetaMethod method = page->metaObject()->method(index);
    method.invoke(page, Qt::AutoConnection, QGenericArgument(method.parameterTypes().value(0).constData(), &indexes));
}

} // namespace

CentralScreen::CentralScreen(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent)
    : CentralTabWidget::CentralTabWidget(parent)
    , m_dataSet(dataSet)
    , m_plotExporter(plotExporter)
{
    setObjectName(QStringLiteral("CentralScreen"));
    setStyleSheet(styleSheet() + QStringLiteral("#CentralScreen{background-color:blue;}"));
    setAutoFillBackground(true);

    const std::size_t quality = addTab(tr("QUALITY CONTROL"));
    auto* qualityControl = new QCWidget(m_dataSet, this, this);
    addPage(quality, tr("QC\nOutput"), qualityControl);
    const std::size_t setup = addTab(tr("SETUP"));
    auto* editPage = new EditDataWidget(m_dataSet, this);
    connect(editPage, &EditDataWidget::addClicked, this, [this] { m_dataSet->hasExperiment() ? addNewExperiment() : openExperiment(); });
    addPage(setup, tr("Edit\nExperiment"), editPage);
    addPage(setup, tr("Compensate\nSpillover"), makeCompensationPage());
    const std::size_t analyse = addTab(tr("ANALYZE DATA"));
    addPage(analyse, tr("Plots And\nPopulations"), makeAnalysePage());
    auto* explore = new ExploreWidget(m_dataSet, this);
    addPage(analyse, tr("Explore\nVessims"), explore);
    // Both chamber views show the same exclusions; they follow the permissions and channel texts.
    connect(qualityControl, &QCWidget::exclusionChanged, explore, &ExploreWidget::onExclusionChanged);
    connect(explore, &ExploreWidget::exclusionChanged, qualityControl, &QCWidget::onExclusionChanged);
    connect(this, &CentralScreen::experimentLoaded, qualityControl, &QCWidget::updatePermissions);
    connect(this, &CentralScreen::experimentLoaded, explore, &ExploreWidget::updatePermissions);
    m_qualityControl = qualityControl;
    m_editPage = editPage;
    m_explorePage = explore;
    const std::size_t results = addTab(tr("VIEW RESULTS"));
    m_resultTablePage = new ViewResultsTableWithHeader(m_dataSet, this);
    addPage(results, tr("Result\nTable"), m_resultTablePage);
    m_graphsPage = new ViewResultsGraphs(m_dataSet, *m_plotExporter, this);
    addPage(results, tr("Advanced\nGraphs"), m_graphsPage);
    const std::size_t post = addTab(tr("POST PROCESSING"));
    auto* postSetup = new PostProcSetup(m_dataSet, this);
    connect(postSetup, &PostProcSetup::heavyProcessingStarted, this, &CentralScreen::heavyProcessingStarted);
    connect(postSetup, &PostProcSetup::heavyProcessingFinished, this, &CentralScreen::heavyProcessingFinished);
    addPage(post, tr("Setup"), postSetup);
    addPage(post, tr("Results"), new PostProcResults(m_dataSet, this));
    const std::size_t exportTab = addTab(tr("EXPORT"));
    addPage(exportTab, QString(), makeExportPage());

    openTab(2, 0);

    // A timer rather than a queued call: its steps take turns with the paints and timers of the
    // window instead of running back to back with the queued calls.
    m_installTimer = new QTimer(this);
    m_installTimer->setSingleShot(true);
    m_installTimer->setInterval(0);
    connect(m_installTimer, &QTimer::timeout, this, &CentralScreen::runNextInstallStep);
    m_watcher = new QFutureWatcher<ConcurrentTaskResult>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &CentralScreen::onConcurrentTaskFinished);
    connect(this, &CentralTabWidget::tabOpened, this, &CentralScreen::onCurrentIndexChanged);
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::axisUpdated, this, &CentralScreen::onAxisUpdated);
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::clearSelection, this, &CentralScreen::clearChamberSelection);
}

CompensationWidget* CentralScreen::makeCompensationPage()
{
    m_compensationPage = new CompensationWidget(m_dataSet, this);
    auto* page = m_compensationPage;
    connect(page, &CompensationWidget::newCompensation, this,
            [this](const LibLumet::CompensationWithName& compensation) { setCompensation(compensation, false); });
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::plotSetsChanged, page, &CompensationWidget::loadNewPlotSets);
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::compensationApplied, page, &CompensationWidget::updateLabels);
    return page;
}

AnalyseDataWidget* CentralScreen::makeAnalysePage()
{
    m_analysePage = new AnalyseDataWidget(m_dataSet, *m_plotExporter, this);
    connect(m_analysePage, &AnalyseDataWidget::heavyProcessingStarted, this, &CentralScreen::heavyProcessingStarted);
    connect(m_analysePage, &AnalyseDataWidget::heavyProcessingFinished, this, &CentralScreen::heavyProcessingFinished);
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::plotSetsChanged, m_analysePage,
            &AnalyseDataWidget::loadNewPlotSets);
    return m_analysePage;
}

ExportTabs* CentralScreen::makeExportPage()
{
    m_exportTabs = new ExportTabs(m_dataSet, *m_plotExporter, this);
    connect(m_exportTabs, &ExportTabs::askForFreezeGui, this, &CentralScreen::heavyProcessingStarted);
    connect(m_exportTabs, &ExportTabs::releaseFreezeGui, this, &CentralScreen::heavyProcessingFinished);
    // Asked from the export task's thread: rendering happens here, on the window's thread.
    connect(m_exportTabs, &ExportTabs::requestPlotExport, this, &CentralScreen::exportPlots, Qt::QueuedConnection);
    connect(m_exportTabs, &ExportTabs::generatePdfReport, this, &CentralScreen::generatePdfReport);
    connect(m_exportTabs, &ExportTabs::displayAuditTrail, this, &CentralScreen::displayAuditTrail);
    connect(m_exportTabs, &ExportTabs::signatureChanged, this, &CentralScreen::checkWidgetsPermissions);
    return m_exportTabs;
}

void CentralScreen::exportPlots(QString destination)
{
    try {
        // Every plot page is laid out once before its plots are rendered.
        m_analysePage->visitAllTabs();
        m_plotExporter->exportAll(destination);
    } catch (const std::exception& error) {
        emit m_exportTabs->onPlotExportError(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        emit m_exportTabs->onPlotExportError(tr("Unable to export the plots"));
        return;
    }
    emit m_exportTabs->onPlotExportDone();
}

void CentralScreen::addPage(std::size_t tab, const QString& title, QWidget* page)
{
    addSubTab(tab, title, page);
}

void CentralScreen::checkWidgetsPermissions()
{
    for (QWidget* page : pages())
        LibLumetQt::invokeSlotIfPresent(page, "updatePermissions", "updatePermissions()");
    // The export page's tabs sit inside its panel.
    m_exportTabs->updatePermissions();
    // The window enables its menus.
    emit experimentLoaded();
}

void CentralScreen::broadcastChamberSelection(const QList<SortedIndex>& indexes)
{
    m_dataSet->onChamberSelectionChanged(indexes);
    for (QWidget* page : pages())
        giveSelection(page, indexes);
    keepChamberSelection(indexes);
}

void CentralScreen::keepChamberSelection(const QList<SortedIndex>& indexes)
{
    // The pages that show one chamber mark the first of a selection handed to them and announce
    // that; the selection stays the user's, for the pages that show them all.
    m_dataSet->onChamberSelectionChanged(indexes);
}

void CentralScreen::clearChamberSelection()
{
    broadcastChamberSelection({});
}

void CentralScreen::selectTabAfterOpenExperiment()
{
    QAbstractItemModel* model = m_dataSet->chamberNameFilterModel();
    QList<SortedIndex> rows;
    const int count = model == nullptr ? 0 : model->rowCount(QModelIndex());
    for (int row = 0; row < count; ++row)
        rows.append(SortedIndex(row));
    broadcastChamberSelection(rows);
    openTab(2, 0);
}

void CentralScreen::onCurrentIndexChanged()
{
    // The data set keeps the selection the user made last, on whichever page.
    const QList<SortedIndex> selection = m_dataSet->chamberSelection();
    if (QWidget* page = currentPage())
        giveSelection(page, selection);
    keepChamberSelection(selection);
}

void CentralScreen::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    // New bounds or channel texts after a compensation, a target edit, an add or a removal: the
    // plots keep the channels and colour modes the user chose. Only an open hands out a new
    // channel configuration.
    m_analysePage->onAxisUpdated(parameters);
    m_explorePage->onAxisUpdated(parameters);
    m_graphsPage->onAxisUpdated(parameters);
    m_compensationPage->onAxisUpdated(parameters);
    m_qualityControl->updateChannels();
}

void CentralScreen::installOpenedExperiment()
{
    // The same calls in the same order as one handler would make them; each page's share is
    // small, all of them together held the window for longer than a user notices.
    // The window is frozen until the last step: the channels cannot change in between.
    const auto parameters = LibLumetQt::Data::axisParametersOf(m_dataSet);
    m_installSteps = {
        [this, parameters] { m_analysePage->processNewChannelConfiguration(parameters); },
        [this, parameters] {
            m_explorePage->processNewChannelConfiguration(parameters);
            m_compensationPage->processNewChannelConfiguration(parameters);
            m_graphsPage->processNewChannelConfiguration(parameters);
        },
        [this] {
            m_compensationPage->onExperimentLoaded();
            m_editPage->updateValues();
            m_resultTablePage->updateValues();
            m_qualityControl->updateChannels();
        },
        [this] { m_dataSet->triggerExperimentLoadedOrAdded(); },
        [this] {
            if (m_dataSet->chamberCount() > 0)
                selectTabAfterOpenExperiment();
            else
                clearChamberSelection();
        },
    };
    m_installing = true;
    m_installTimer->start();
}

void CentralScreen::runNextInstallStep()
{
    if (!m_installSteps.empty()) {
        const auto step = std::move(m_installSteps.front());
        m_installSteps.pop_front();
        LibLumetGui::guardedCall(this, step);
    }
    if (!m_installSteps.empty()) {
        m_installTimer->start();
        return;
    }
    // Installed: the window answers again.
    m_installing = false;
    m_resultPending = false;
    emit heavyProcessingFinished();
}

void CentralScreen::refreshPlotSets()
{
    m_analysePage->loadNewPlotSets(m_dataSet->plotSets());
}

QSize CentralScreen::popupSize(int percent) const
{
    const auto scaled = [percent](int length) { return static_cast<int>(std::lround(length * percent / 100.0)); };
    QSize base = size();
    // Right after start-up the window is asked to be maximised, and the window manager may not have
    // done it yet: the page is measured by the screen the window is about to fill, not by its size
    // of the moment, which may run off that screen.
    const QWidget* top = window();
    if (top != nullptr && top->isMaximized() && top->screen() != nullptr) {
        const QSize screen = top->screen()->availableGeometry().size();
        const int above = mapTo(top, QPoint(0, 0)).y();
        base = QSize(screen.width(), std::max(0, screen.height() - above));
    }
    return {scaled(base.width()), scaled(base.height())};
}

void CentralScreen::displayHomePage(QStringList recent_files)
{
    auto* home = new HomePage(recent_files, this);
    LibLumetGui::PopUpWidget popup(this, home, popupSize(60), nullptr, false, true, true, QStringLiteral("PopUpWidget"),
                                   LibLumetQt::backgroundRect());
    popup.container()->setStyleSheet(
        QStringLiteral(".QWidget{border-image: url(:/images/homepage_background.png)  0 0 0 0 stretch stretch;}"));
    connect(home, &HomePage::openExperiment, this, [this, &popup] {
        popup.close();
        openExperiment();
    });
    connect(home, &HomePage::doOpenExperiment, this, [this, &popup](const QString& path) {
        popup.close();
        doOpenExperiment(path);
    });
    connect(home, &HomePage::help, this, [this, &popup] {
        popup.close();
        emit help();
    });
    LibLumetGui::dialogs().runModal(popup);
}

void CentralScreen::displayAuditTrail()
{
    LibLumetQt::AuditTrailModel model(&m_dataSet->experiment());
    auto* viewer = new LibLumetGui::AuditTrailViewer(&model, this);
    LibLumetGui::PopUpWidget popup(this, viewer, popupSize(75), nullptr, true, true, false, QStringLiteral("PopUpWidget"),
                                   LibLumetQt::backgroundRect());
    LibLumetGui::dialogs().runModal(popup);
}

void CentralScreen::loadCompensation(const LibLumet::CompensationWithName& compensation)
{
    // A dropped file is edited on the compensation page, which applies it with Apply.
    m_compensationPage->onLoadCompensation(compensation);
}

} // namespace Korvan::Gui

/*
 * Builds the application window around one experiment data set. The constructor creates the data
 * set, plot exporter, I/O menu processor and section screen, then wires their signals to freezing,
 * recent files and permission checks. Files arrive from the menu, the command line or a drop: an
 * open goes through openFile, while a drop may instead add chambers or load a compensation. freeze
 * and unfreeze bracket heavy work and share m_frozen with closeEvent. The free functions run the
 * start-up login, the open that waits for it and the relogin the user service demands, and the
 * destructor waits for background work before members go.
 */
#include "shell/mainwindow.h"

#include "shell/centralscreen.h"
#include "shell/colours.h"
#include "home/experimentfiles.h"
#include "shell/header.h"
#include "shell/menulabel.h"

#include "home/iomenuprocessor.h"
#include "home/languagepopup.h"
#include "pages/export/singlefileexporter.h"
#include "visualization/plotexporter.h"

#include "report/reportsections.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/loginbutton.h"
#include "liblumetgui/regulated/loginpopup.h"
#include "liblumetgui/shell/applicationsettings.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/taskbarprogress.h"
#include "liblumetgui/widgets/waitingwidget.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/regulated/regulatorydataservice.h"

#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/regulatoryservices.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>


namespace Korvan::Gui {

namespace {

using LibUtils::Severity;

// Read from the registry at each call rather than cached, so every pop-up gets the current button
// sheet.
QString buttonStyle()
{
    return StyleSheetRegistry::instance().buttonStyleSheet();
}

} // namespace

MainWindow::MainWindow()
{
    // The data set is a child of the window, and the exporter and the menu processor both take its
    // pointer, so it is made first.
    m_dataSet = new LibLumetQt::Data::ExperimentDataSet(this);
    // Held by unique_ptr, not parented, and shared by raw pointer with the menu processor, the
    // section screen and the report's picture callback.
    m_plotExporter = std::make_unique<PlotExporter>(m_dataSet);
    m_ioMenuProcessor = new IoMenuProcessor(m_dataSet, m_plotExporter.get(), this);
    // The report is written on a worker thread. Its dot-plot pictures come from the 2D plots
    // (export key 0), asked from that thread: they draw on this window's thread one picture at a
    // time and the worker writes the files, so the window keeps answering throughout.
    m_ioMenuProcessor->fileExporter().setReportSectionsFactory([this] {
        Tarnwell::ChamberImageExport images = [this](const QList<LibLumet::Index>& chambers, const QString& folder) {
            return m_plotExporter->exportChamberPlots(0, chambers, folder);
        };
        return std::make_unique<Tarnwell::ReportSections>(*m_dataSet, std::move(images));
    });
    // The connection is direct, so the lambda runs on whatever thread emits. invokeMethod with
    // AutoConnection then calls setWindowTitle at once on the window's thread, or queues it there
    // when the name changes on a worker, since widgets may only be touched on their own thread.
    connect(
        m_dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentNameChanged, this,
        [this](const QString& name) { QMetaObject::invokeMethod(this, "setWindowTitle", Qt::AutoConnection, Q_ARG(QString, name)); },
        Qt::DirectConnection);

    m_centralScreen = new CentralScreen(m_dataSet, m_plotExporter.get(), this);
    connect(m_centralScreen, &CentralScreen::exit, this, &QWidget::close);
    // Heavy work on the section screen freezes the window, and a finished experiment load
    // re-applies the permission-based enabling of the menu entries.
    connect(m_centralScreen, &CentralScreen::heavyProcessingStarted, this, &MainWindow::freeze);
    connect(m_centralScreen, &CentralScreen::heavyProcessingFinished, this, &MainWindow::unfreeze);
    connect(m_centralScreen, &CentralScreen::recentFileOpened, this, [](const QString& path) { updateRecentFiles(path); });
    connect(m_centralScreen, &CentralScreen::experimentLoaded, this, &MainWindow::setEnabledViewByPermissions);
    // Parented to the section screen, over which freeze shows it.
    m_waitingWidget = new LibLumetGui::WaitingWidget(m_centralScreen);
    connect(m_ioMenuProcessor, &IoMenuProcessor::askForFreezeGui, this, &MainWindow::freeze);
    connect(m_ioMenuProcessor, &IoMenuProcessor::releaseFreezeGui, this, &MainWindow::unfreeze);
    // A compensation read through the I/O menu is applied with true as the second argument; a
    // dropped one goes through loadCompensation instead.
    connect(m_ioMenuProcessor, &IoMenuProcessor::newCompensation, m_centralScreen,
            [this](const LibLumet::CompensationWithName& compensation) { m_centralScreen->setCompensation(compensation, true); });
    connect(m_ioMenuProcessor, &IoMenuProcessor::newPlotSets, m_centralScreen, &CentralScreen::refreshPlotSets);
    connect(m_centralScreen, &CentralScreen::generatePdfReport, m_ioMenuProcessor, &IoMenuProcessor::ioPdfReportSave);

    m_centralScreen->menuLeftLayout()->addWidget(makeHeaderLeft(*this));
    // The login button is added after the right header block, so it ends up to the right of it in
    // the same layout.
    m_centralScreen->menuRightLayout()->addWidget(makeHeaderRight(*this));
    addLoginButton();

    setCentralWidget(m_centralScreen);
    setAcceptDrops(true);
    m_helpAutoLaunch = readHelpAutoLaunch();
    setWindowTitle(m_dataSet->experimentDisplayName());
}

// Blocks on the section screen's task, then the PDF report, then the pending recent-file writes,
// before any member is destroyed.
MainWindow::~MainWindow()
{
    // Tasks on Qt's pool write into the data set: none may outlive it.
    m_centralScreen->waitForTask();
    m_ioMenuProcessor->waitForReport();
    waitForRecentFiles();
}

void MainWindow::addLoginButton()
{
    auto* service = LibElectronicRecords::userService();
    // A user service must exist. When it is not regulated, no button is made and m_loginButton
    // stays null.
    Expects(service != nullptr);
    if (!service->isRegulated())
        return;
    m_loginButton = new LibLumetGui::LoginButton();
    m_loginButton->setStyleSheet(QStringLiteral("background-color: ") + Colours::header);
    connect(this, &MainWindow::displayUserInitials, m_loginButton, &LibLumetGui::LoginButton::switchLoggedMode);
    m_centralScreen->menuRightLayout()->addWidget(m_loginButton);
    // The service asks from its own thread and waits for the answer; the window may be gone by
    // then, so the call goes to the application object and looks for the window there.
    service->onLoginRequired([window = QPointer<MainWindow>(this)] {
        const auto relogin = [window] {
            if (window)
                reloginOrQuit(*window);
        };
        // A blocking queued call from the application thread to itself would deadlock, so on that
        // thread relogin runs directly. From any other thread, the caller waits until the login
        // dialogs finish.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            relogin();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), relogin, Qt::BlockingQueuedConnection);
    });
}

void MainWindow::setupResolutions()
{
    // repaint paints immediately instead of waiting for the event loop, and the frame geometry is
    // published after it.
    showMaximized();
    setMinimumSize(1000, 563);
    repaint();
    publishBackground();
}

void MainWindow::publishBackground()
{
    // Stores the frame geometry, window frame included, in the shared rectangle that the pop-ups
    // here take as their background. Every move and resize republishes it.
    LibLumetQt::backgroundRect() = frameGeometry();
    emit backgroundRectUpdated(frameGeometry());
}

void MainWindow::freeze()
{
    // m_frozen lets closeEvent undo a freeze that a cancelled close interrupts.
    m_frozen = true;
    taskbarProgress().setValue(50);
    taskbarProgress().show();
    m_waitingWidget->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    // Processes pending events so the overlay, cursor and taskbar mark are painted before control
    // returns to the caller's work.
    QCoreApplication::processEvents();
}

void MainWindow::unfreeze()
{
    // Each call restores one override cursor and Qt stacks them, so freeze and unfreeze must be
    // paired.
    m_frozen = false;
    taskbarProgress().setValue(0);
    taskbarProgress().reset();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_waitingWidget->hide();
}

void MainWindow::openFile(const QString& path)
{
    // Unless doOpenExperiment throws, the path then goes to the front of the recent files.
    m_centralScreen->doOpenExperiment(path);
    updateRecentFiles(path);
}

void MainWindow::openExperiment(QString file_path)
{
    LibLumetGui::guardedCall(this, [&] {
        // Only extensions that hasOpenableExtension accepts are opened. Any other is logged and
        // reported in a pop-up, and nothing is loaded.
        if (hasOpenableExtension(file_path.toStdWString())) {
            openFile(file_path);
            return;
        }
        LibUtils::log(L"Unable to load this file extension with the application", Severity::error);
        LibLumetGui::PopUpWidget::displayError(this, tr("Unable to load file extension with the application"), buttonStyle());
    });
}

void MainWindow::setEnabledViewByPermissions()
{
    const auto& holder = m_dataSet->experiment();
    // Permission(0) enables the analyse entry and Permission(9) the I/O entries, both checked on
    // the loaded experiment.
    m_menuBar->setAnalyseActionEnabled(holder.isAllowed(LibElectronicRecords::Permission(0)));
    m_menuBar->setIoActionsEnabled(holder.isAllowed(LibElectronicRecords::Permission(9)));
}

void MainWindow::displayLanguageSettings()
{
    LibLumetGui::guardedCall(this, [&] {
        LibLumetGui::PopUpWidget popup(this, new LanguagePopup(), QSize(400, 300), nullptr, true, true, true,
                                       QStringLiteral("PopUpWidget"), LibLumetQt::backgroundRect());
        // runModal blocks until the pop-up closes, and the pop-up lives on this stack frame.
        LibLumetGui::dialogs().runModal(popup);
    });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    publishBackground();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The registry learns the new size first, for the widgets registered with it, such as the menu
    // bar.
    StyleSheetRegistry::instance().onWindowResized(size());
    publishBackground();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool keepOpen = false;
    LibLumetGui::guardedCall(this, [&] {
        if (m_dataSet->isModified()) {
            const int answer =
                LibLumetGui::PopUpWidget::askQuestion(this, tr("The current experiment is modified.\nDo you want to save it before exiting?"),
                                                      true, tr("Yes"), tr("No"), buttonStyle(), QPixmap(":/images/Global_Help_1.png"));
            // Any answer other than Yes or No cancels the close.
            if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
                keepOpen = true;
                return;
            }
            if (answer == QMessageBox::Yes) {
                // The save waits for the section screen's running task first, so it does not write
                // while that task changes the data set.
                m_centralScreen->waitForTask();
                try {
                    m_centralScreen->saveExperiment(false);
                } catch (const std::exception&) {
                    // A failed save keeps the window open, unfrozen, with the error shown.
                    keepOpen = true;
                    throw;
                }
                // A cancelled Save As leaves the experiment modified: nothing was written.
                if (m_dataSet->isModified()) {
                    keepOpen = true;
                    return;
                }
            }
        }
    });
    // A cancelled close may have come during a freeze, so the window is unfrozen to stay usable.
    if (keepOpen) {
        if (m_frozen)
            unfreeze();
        event->ignore();
        return;
    }
    // Only an accepted close stores the help auto-launch flag.
    auto settings = applicationSettings();
    settings.beginGroup(QStringLiteral("help"));
    settings.setValue(QStringLiteral("help_auto_launch"), m_helpAutoLaunch);
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted; which files are used is decided in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Walks the URLs in order. The first openable file is handled and ends the drop, and each .lmm
    // before it loads as a compensation when an experiment is open. With a.lmm, then an openable
    // b, then c.lmm: a is loaded, b is opened or added, and c is ignored.
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (hasOpenableExtension(path.toStdWString())) {
            dropOpenOrAdd(path);
            return;
        }
        if (path.endsWith(".lmm") && m_dataSet->hasExperiment())
            dropLoadCompensation(path);
    }
}

void MainWindow::dropOpenOrAdd(const QString& path)
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_dataSet->hasExperiment()) {
            openFile(path);
            return;
        }
        // Yes is the Open button and No the Add button; any other answer leaves the experiment as
        // it is.
        const int answer = LibLumetGui::PopUpWidget::askQuestion(
            this, tr("Do you wish to open this experiment : %1, or add its chamber to the current experiment ?)").arg(QFileInfo(path).fileName()),
            true, tr("Open"), tr("Add"), buttonStyle(), QPixmap(":/images/Global_Help_1.png"));
        if (answer == QMessageBox::Yes) {
            // Replacing a modified experiment asks to save it first, as the menu's open does.
            if (m_dataSet->isModified()) {
                const int save = LibLumetGui::PopUpWidget::askQuestion(
                    this, tr("The current experiment is modified.\nDo you want to save it before opening another one?"), true, tr("Yes"),
                    tr("No"), buttonStyle(), QPixmap(":/images/Global_Help_1.png"));
                // If the save throws, the exception leaves the lambda before openFile, so nothing
                // is replaced.
                if (save == QMessageBox::Yes)
                    m_centralScreen->saveExperiment(true);
                else if (save != QMessageBox::No)
                    return;
            }
            openFile(path);
        } else if (answer == QMessageBox::No) {
            // Adding needs the right to analyse.
            if (!m_dataSet->experiment().isAllowed(LibElectronicRecords::Permission(0))) {
                refuseDrop(tr("You are not allowed to add chambers to this experiment."));
                return;
            }
            // Add keeps the current experiment and passes the path to the section screen.
            m_centralScreen->addNewExperiment(path);
        }
    });
}

void MainWindow::refuseDrop(const QString& reason)
{
    // The menu entry for the same action is disabled; a drop says why nothing happens.
    LibUtils::log(reason.toStdWString(), Severity::warning);
    LibLumetGui::PopUpWidget::displayError(this, reason, buttonStyle());
}

void MainWindow::dropLoadCompensation(const QString& path)
{
    LibLumetGui::guardedCall(this, [&] {
        // Checked again because this public method can be called without going through dropEvent.
        if (!m_dataSet->hasExperiment())
            return;
        // Loading a compensation needs the same permission that enables the I/O entries.
        if (!m_dataSet->experiment().isAllowed(LibElectronicRecords::Permission(9))) {
            refuseDrop(tr("You are not allowed to load a compensation into this experiment."));
            return;
        }
        // Named after the file without its last extension, so run.v2.lmm gives run.v2. The file is
        // read against the loaded experiment's exposure times.
        LibLumet::CompensationWithName compensation{QFileInfo(path).completeBaseName().toStdWString(),
                                                    LibLumet::readCompensationFile(path.toStdWString(),
                                                                                   m_dataSet->experiment().channelValues().exposureTimes)};
        m_centralScreen->loadCompensation(compensation);
    });
}

void showMainWindow(MainWindow& window, const std::optional<QString>& inputFile)
{
    window.setupResolutions();
    // Where a login is asked for at start, the file waits for it: opened before, it would load
    // without a user, and a refused login must leave nothing opened.
    auto* service = LibElectronicRecords::userService();
    const bool afterLogin = inputFile && service != nullptr && service->isRegulated();
    // With the window as context object, the timer is dropped if the window is destroyed first.
    // The home page is asked for only when there is no command-line file, and the lambda carries
    // the file only when it must wait for the login.
    QTimer::singleShot(1, &window, [&window, showHomePage = !inputFile, file = afterLogin ? *inputFile : QString()] {
        startupCheck(window, showHomePage, file);
    });
    if (inputFile && !afterLogin)
        window.openExperiment(*inputFile);
}

void startupCheck(MainWindow& window, bool showHomePage, const QString& openAfterLogin)
{
    auto* service = LibElectronicRecords::userService();
    Expects(service != nullptr);
    if (service->isRegulated()) {
        // A refused login closes the window and skips both the file and the home page.
        const auto user = LibLumetGui::LoginPopup::askForLogin(&window, &window);
        if (!user) {
            window.close();
            return;
        }
        // Emitted from outside the class; where a login button exists, it switches to logged mode
        // for this user.
        emit window.displayUserInitials(*user);
    }
    if (!openAfterLogin.isEmpty())
        window.openExperiment(openAfterLogin);
    if (showHomePage)
        window.centralScreen()->displayHomePage(readRecentFiles());
}

void reloginOrQuit(MainWindow& window)
{
    LibLumetGui::guardedCall(&window, [&] {
        // Repeats until a user logs in or the user answers Yes to closing; any other answer brings
        // the login back.
        for (;;) {
            if (const auto user = LibLumetGui::LoginPopup::askForLogin(&window, &window)) {
                emit window.displayUserInitials(*user);
                return;
            }
            const int answer = LibLumetGui::PopUpWidget::askQuestion(
                &window, MainWindow::tr("Confirm that the application shall be closed without saving. All modifications not saved will be lost"),
                true, MainWindow::tr("Yes"), MainWindow::tr("No"), QString(), QPixmap(":/images/Global_Help_1.png"));
            if (answer == QMessageBox::Yes) {
                window.close();
                return;
            }
        }
    });
}

LibLumetGui::TaskbarProgress& taskbarProgress()
{
    // A function-local static, built on the first call and kept for the whole run, with
    // thread-safe initialisation.
    static LibLumetGui::TaskbarProgress progress;
    return progress;
}

} // namespace Korvan::Gui

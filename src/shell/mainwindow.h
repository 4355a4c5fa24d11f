#pragma once

#include "visualization/plotexporter.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

namespace Korvan::LibElectronicRecords {
struct User;
}
namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetGui {
class LoginButton;
class TaskbarProgress;
class WaitingWidget;
}

class QToolBar;
class QToolButton;

namespace Korvan::Gui {

class CentralScreen;
class IoMenuProcessor;
class MenuLabel;

// The application's window: owns the data set, the plot exporter and the section screen, decides
// how files reach the section screen (menu, command line, drop, recent list), freezes while
// background work runs and asks before a modified experiment is closed.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    LibLumetQt::Data::ExperimentDataSet* dataSet() const { return m_dataSet; }
    CentralScreen* centralScreen() const { return m_centralScreen; }
    IoMenuProcessor* ioMenuProcessor() const { return m_ioMenuProcessor; }
    MenuLabel* menuBarLabel() const { return m_menuBar; }
    QToolButton* screenshotButton() const { return m_screenshotButton; }
    bool isFrozen() const { return m_frozen; }
    LibLumetGui::WaitingWidget* waitingWidget() const { return m_waitingWidget; }
    // Null in the research edition.
    LibLumetGui::LoginButton* loginButton() const { return m_loginButton; }

    void dropOpenOrAdd(const QString& path);
    void dropLoadCompensation(const QString& path);

signals:
    void displayUserInitials(const Korvan::LibElectronicRecords::User& user);
    void backgroundRectUpdated(QRect background_rect);

public slots:
    void setupResolutions();
    void freeze();
    void unfreeze();
    void openExperiment(QString file_path);
    void setEnabledViewByPermissions();
    void displayLanguageSettings();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend QWidget* makeHeaderLeft(MainWindow& window);
    friend QWidget* makeHeaderRight(MainWindow& window);
    friend QToolBar* makeScreenshotToolBar(MainWindow& window);

    void publishBackground();
    void addLoginButton();
    void openFile(const QString& path);
    void refuseDrop(const QString& reason);

    bool m_helpAutoLaunch = true;
    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    std::unique_ptr<PlotExporter> m_plotExporter;
    IoMenuProcessor* m_ioMenuProcessor = nullptr;
    CentralScreen* m_centralScreen = nullptr;
    MenuLabel* m_menuBar = nullptr;
    QToolButton* m_screenshotButton = nullptr;
    bool m_frozen = false;
    LibLumetGui::WaitingWidget* m_waitingWidget = nullptr;
    LibLumetGui::LoginButton* m_loginButton = nullptr;
};

// Shows the window maximised and, 1 ms into the event loop, runs the start-up check; a file named
// on the command line opens at once, or after the start-up login where one is asked for.
void showMainWindow(MainWindow& window, const std::optional<QString>& inputFile);
// The start-up login where the service asks for one (a refused login closes the window), then the
// file to open after it, if any, else the home page when asked for.
void startupCheck(MainWindow& window, bool showHomePage, const QString& openAfterLogin = {});
// The login the data service demands while the application runs: again until a user logs in or
// the user confirms closing the window.
void reloginOrQuit(MainWindow& window);
// The taskbar's busy mark, one for the whole run.
LibLumetGui::TaskbarProgress& taskbarProgress();
// The recent files, newest first: what the last update made of them even before it is stored.
QStringList readRecentFiles();
// Puts the path at the front (without repeats, at most ten entries) and stores the list in the
// settings in the background, the updates in the order they were made.
void updateRecentFiles(const QString& path);
// Waits until every update of the recent files is stored.
void waitForRecentFiles();

} // namespace Korvan::Gui

#pragma once

#include <QKeySequence>
#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;

namespace Korvan::Gui {

// The FILE and I/O menus of the header. Every entry becomes a signal; the window wires them.
// Shortcuts are separate objects on the bar, so the menus do not show them.
class MenuLabel : public QWidget
{
    Q_OBJECT

public:
    MenuLabel(const QString& fileMenuTitle, QWidget* parent);

    void setAnalyseActionEnabled(bool enabled);
    void setIoActionsEnabled(bool enabled);

    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* ioMenu() const { return m_ioMenu; }
    QMenuBar* bar() const { return m_bar; }
    // The smaller entries of the header's narrow left block, so that both menus fit beside the logo.
    void setCompact(bool compact);

signals:
    void openExperiment();
    void saveExperiment();
    void saveAsExperiment();
    void about();
    void exit();
    void help();
    void home();
    void ioLmaSave();
    void ioLmaLoad();
    void ioLmpSave();
    void ioLmpLoad();
    void ioLmmSave();
    void ioLmmLoad();
    void ioLmxSave();
    void ioPdfReportSave();
    void showAuditTrail();
    void testSignature();
    void openLanguagePopup();

private:
    void fillFileMenu();
    void fillIoMenu();
    QAction* addMenuAction(QMenu* menu, const QString& text, void (MenuLabel::*signal)(), QKeySequence::StandardKey key,
                           const QString& iconPath);
    QAction* addIoAction(QMenu* menu, const QString& text, void (MenuLabel::*signal)(), const char* objectName);
    void showAboutBox();

    QMenuBar* m_bar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_ioMenu = nullptr;
    QAction* m_compensationLoad = nullptr;
    QAction* m_compensationSave = nullptr;
    QAction* m_plotsLoad = nullptr;
    QAction* m_plotsSave = nullptr;
    QAction* m_analysisLoad = nullptr;
    QAction* m_analysisSave = nullptr;
    QAction* m_templateSave = nullptr;
};

} // namespace Korvan::Gui

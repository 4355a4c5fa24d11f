/*
 * Builds the header's two menus inside a zero-margin menu bar. The constructor styles the bar and
 * the menus, then fillFileMenu and fillIoMenu add entries through two helpers that connect each
 * action's triggered signal to one of the class's signals. addMenuAction can also add a
 * window-wide shortcut that triggers the same action, so a key press and a click follow one path.
 * The I/O actions are kept in fields so the window can enable them by permission, and the About
 * entry is handled here in a modal pop-up.
 */
#include "shell/menulabel.h"

#include "shell/colours.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/help/helpinfowidget.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/guiconfiguration.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetqt/model/twinfos.h"

#include "liblumetqt/display/displayhelpers.h"

#include "libelectronicrecords/regulatoryservices.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace Korvan::Gui {

MenuLabel::MenuLabel(const QString& fileMenuTitle, QWidget* parent)
    : QWidget(parent)
{
    // Fixed to the configured first-column width and registered with the style registry, so it is
    // told of window resizes.
    setFixedWidth(guiConfig().firstColumnWidth);
    StyleSheetRegistry::instance().registerResizableWidget(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QMenuBar();
    // The bar gets its full-size sheet before the menus are added.
    setCompact(false);
    layout->addWidget(m_bar);

    // QString::arg with four values fills %1 to %4, each marker everywhere it appears, so %1 sets
    // both the background and the border colour.
    const QString menuSheet = QStringLiteral("QMenu{background-color: %1; color: white;font:14pt;border: 1px solid %1}"
                                             "QMenu::selected{background-color: %2; color: %3;font:18pt;border: 1px solid %1;}"
                                             "QMenu::disabled{color: %4;}")
                                  .arg(Colours::header, Colours::accent, Colours::white, Colours::disabled);
    m_fileMenu = new QMenu(fileMenuTitle, m_bar);
    m_ioMenu = new QMenu(tr("I/O"), m_bar);
    m_fileMenu->setStyleSheet(menuSheet);
    m_ioMenu->setStyleSheet(menuSheet);
    m_bar->addMenu(m_fileMenu);
    m_bar->addMenu(m_ioMenu);
    fillFileMenu();
    fillIoMenu();
}

void MenuLabel::setCompact(bool compact)
{
    // The bar's own font sets the size of its entries.
    const QString size = compact ? QStringLiteral("font:11pt;spacing:13") : QStringLiteral("font:16pt;spacing:20");
    m_bar->setStyleSheet(QStringLiteral("QMenuBar{background-color: %1;color: yellow;font-family:\"Familiar Pro\" ;%3}"
                                        "QMenuBar::item{background-color: %1; color: white;font:12pt}"
                                        "QMenuBar::item:selected{background-color: %1; color: %2;border: 1px solid %1;}")
                             .arg(Colours::header, Colours::lightGrey, size));
}

QAction* MenuLabel::addMenuAction(QMenu* menu, const QString& text, void (MenuLabel::*signal)(), QKeySequence::StandardKey key,
                                  const QString& iconPath)
{
    QAction* action = iconPath.isEmpty() ? menu->addAction(text) : menu->addAction(QIcon(iconPath), text);
    // UnknownKey means no shortcut. The shortcut lives on this widget with window context, so it
    // works while the menu is closed, and it triggers the action rather than the signal.
    if (key != QKeySequence::UnknownKey) {
        auto* shortcut = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
    }
    connect(action, &QAction::triggered, this, signal);
    return action;
}

void MenuLabel::fillFileMenu()
{
    addMenuAction(m_fileMenu, tr("Open"), &MenuLabel::openExperiment, QKeySequence::Open, {});
    addMenuAction(m_fileMenu, tr("Save"), &MenuLabel::saveExperiment, QKeySequence::Save, {});
    addMenuAction(m_fileMenu, tr("Save as"), &MenuLabel::saveAsExperiment, QKeySequence::SaveAs, {});
    addMenuAction(m_fileMenu, tr("Home"), &MenuLabel::home, QKeySequence::WhatsThis, {});
    QAction* about = m_fileMenu->addAction(tr("About"));
    // About is connected to the private showAboutBox instead of a signal, so it is built by hand
    // with its own WhatsThis shortcut.
    auto* aboutShortcut = new QShortcut(QKeySequence(QKeySequence::WhatsThis), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(aboutShortcut, &QShortcut::activated, about, &QAction::trigger);
    connect(about, &QAction::triggered, this, &MenuLabel::showAboutBox);
    // The Language entry appears only outside regulated mode.
    if (!LibElectronicRecords::isRegulated())
        addMenuAction(m_fileMenu, tr("Language"), &MenuLabel::openLanguagePopup, QKeySequence::UnknownKey,
                      QStringLiteral(":/images/language_icon.png"));
    addMenuAction(m_fileMenu, tr("Exit"), &MenuLabel::exit, QKeySequence::Quit, {});
}

QAction* MenuLabel::addIoAction(QMenu* menu, const QString& text, void (MenuLabel::*signal)(), const char* objectName)
{
    QAction* action = menu->addAction(text);
    // The object name lets code find the action by name, for example through QObject::findChild.
    action->setObjectName(QString::fromLatin1(objectName));
    connect(action, &QAction::triggered, this, signal);
    return action;
}

void MenuLabel::fillIoMenu()
{
    QMenu* compensation = m_ioMenu->addMenu(tr("Compensation (.lmm)"));
    m_compensationLoad = addIoAction(compensation, tr("Load"), &MenuLabel::ioLmmLoad, "LoadLmmButton");
    m_compensationSave = addIoAction(compensation, tr("Save"), &MenuLabel::ioLmmSave, "SaveLmmButton");
    QMenu* plots = m_ioMenu->addMenu(tr("Plots Config (.lmp)"));
    m_plotsLoad = addIoAction(plots, tr("Load"), &MenuLabel::ioLmpLoad, "LoadLmpButton");
    m_plotsSave = addIoAction(plots, tr("Save"), &MenuLabel::ioLmpSave, "SaveLmpButton");
    QMenu* analysis = m_ioMenu->addMenu(tr("Analysis Config (.lma)"));
    m_analysisLoad = addIoAction(analysis, tr("Load"), &MenuLabel::ioLmaLoad, "LoadLmaButton");
    m_analysisSave = addIoAction(analysis, tr("Save"), &MenuLabel::ioLmaSave, "SaveLmaButton");
}

void MenuLabel::setAnalyseActionEnabled(bool enabled)
{
    m_plotsLoad->setEnabled(enabled);
}

void MenuLabel::setIoActionsEnabled(bool enabled)
{
    // m_plotsLoad is left to setAnalyseActionEnabled. m_templateSave may be null, so it is checked
    // before use.
    for (QAction* action : {m_compensationLoad, m_compensationSave, m_plotsSave, m_analysisLoad, m_analysisSave})
        action->setEnabled(enabled);
    if (m_templateSave != nullptr)
        m_templateSave->setEnabled(enabled);
}

void MenuLabel::showAboutBox()
{
    // Errors raised while building or running the pop-up go to guardedCall.
    LibLumetGui::guardedCall(this, [&] {
        auto* content = new LibLumetGui::HelpInfoWidget(TWInfos());
        // The page fills the pop-up, so that its notices take the room left below the marks.
        LibLumetGui::PopUpWidget popup(this, content, QSize(900, 850), nullptr, true, true, false, QStringLiteral("PopUpWidget"),
                                       LibLumetQt::backgroundRect());
        LibLumetGui::dialogs().runModal(popup);
    });
}

} // namespace Korvan::Gui

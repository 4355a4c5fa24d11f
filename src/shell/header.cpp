/*
 * Builds the two ends of the main window's header strip. The left block holds a spacer, the logo
 * and the FILE menu label. The label's signals are wired to the central screen, the main window
 * and the I/O menu processor. A filter object resizes the left block's parts as its width crosses
 * the first column's width. The right block holds a screenshot tool button, whose drop-down
 * entries arm action states in the action state manager, and a help button. makeHeaderLeft reads
 * the window's central screen and I/O processor, so they must be set first, and the builders store
 * the menu label and screenshot button back on the window.
 */
#include "shell/header.h"

#include "shell/centralscreen.h"
#include "shell/colours.h"
#include "shell/mainwindow.h"
#include "shell/menulabel.h"

#include "home/iomenuprocessor.h"

#include "liblumetgui/pointeractions/actionstatemanager.h"
#include "liblumetgui/shell/guiconfiguration.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolBar>
#include <QStyleFactory>
#include <QToolButton>

namespace Korvan::Gui {

namespace {

using Manager = ActionState::ActionStateManager;

// The _normal image serves the icon's normal mode and the _hover image its active mode. The action
// belongs to the window, and triggering it only calls arm with the given state on the manager
// singleton.
QAction* makeIconAction(const QString& text, const QString& base, Manager::ActionState action, MainWindow& window)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/images/") + base + "_normal.png", {}, QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/images/") + base + "_hover.png", {}, QIcon::Active, QIcon::Off);
    auto* result = new QAction(icon, text, &window);
    QObject::connect(result, &QAction::triggered, &window, [action] { Manager::instance().arm(action); });
    return result;
}

// The left block is narrowed with the left column on a short window (the small style sheets): the
// logo, the space before it and the menus' entries then shrink alike, so that the FILE and the I/O
// menu both stay in the block beside the logo.
class CompactHeaderLeft : public QObject
{
public:
    // Parented to the block, so it lives as long as the block, and it watches the block's own
    // events.
    CompactHeaderLeft(QWidget* block, QSpacerItem* lead, QPushButton* logo, MenuLabel* menu)
        : QObject(block)
        , m_lead(lead)
        , m_logo(logo)
        , m_menu(menu)
    {
        block->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* block = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize) {
            // For example, with a 300-wide first column, a 250-wide block is compact.
            const bool compact = block->width() < guiConfig().firstColumnWidth;
            // Acts only when the mode flips, so repeated resizes do not reset sizes or rebuild the
            // layout each time.
            if (compact != m_compact) {
                m_compact = compact;
                // The compact logo is the full 100 by 50 scaled by two thirds and rounded, and the
                // lead space drops from 30 to 20.
                const QSize logo = compact ? QSize(67, 33) : QSize(100, 50);
                m_logo->setFixedSize(logo);
                m_logo->setIconSize(logo);
                m_lead->changeSize(compact ? 20 : 30, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
                m_menu->setCompact(compact);
                // Makes the layout recompute with the new spacer and logo sizes.
                block->layout()->invalidate();
            }
        }
        // Every event is passed on; the filter consumes none.
        return QObject::eventFilter(watched, event);
    }

private:
    QSpacerItem* m_lead;
    QPushButton* m_logo;
    MenuLabel* m_menu;
    bool m_compact = false;
};

} // namespace

int MenuProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Entry icons in menus using this style draw at 30 pixels; every other metric comes from the
    // wrapped style.
    if (metric == QStyle::PM_SmallIconSize)
        return 30;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QWidget* makeHeaderLeft(MainWindow& window)
{
    auto* block = new QWidget();
    block->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    block->setStyleSheet(QStringLiteral("QWidget{background-color: %1}").arg(Colours::header));
    block->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The leading 30-pixel space is the layout's first item, so itemAt(0) fetches it for the
    // compact filter to resize.
    layout->addSpacing(30);
    auto* lead = layout->itemAt(0)->spacerItem();

    auto* logo = new QPushButton();
    logo->setFlat(true);
    logo->setFixedSize(100, 50);
    logo->setIconSize(QSize(100, 50));
    logo->setIcon(QIcon(QStringLiteral(":/images/logo-korvan.png")));

    auto* menu = new MenuLabel(QObject::tr("FILE"), block);
    window.m_menuBar = menu;
    CentralScreen* screen = window.m_centralScreen;
    QObject::connect(menu, &MenuLabel::openExperiment, screen, &CentralScreen::openExperiment);
    // The saves, home and PDF report go through lambdas that call the slot with fixed arguments or
    // none.
    QObject::connect(menu, &MenuLabel::saveExperiment, screen, [screen] { screen->saveExperiment(); });
    QObject::connect(menu, &MenuLabel::saveAsExperiment, screen, [screen] { screen->saveAsExperiment(); });
    QObject::connect(menu, &MenuLabel::exit, screen, &CentralScreen::exit);
    // Reads the recent files at click time, so the home page shows the current list.
    QObject::connect(menu, &MenuLabel::home, screen, [screen] { screen->displayHomePage(readRecentFiles()); });
    QObject::connect(menu, &MenuLabel::showAuditTrail, screen, &CentralScreen::displayAuditTrail);
    QObject::connect(menu, &MenuLabel::openLanguagePopup, &window, &MainWindow::displayLanguageSettings);
    IoMenuProcessor* io = window.m_ioMenuProcessor;
    QObject::connect(menu, &MenuLabel::ioLmaLoad, io, &IoMenuProcessor::ioLmaLoad);
    QObject::connect(menu, &MenuLabel::ioLmaSave, io, &IoMenuProcessor::ioLmaSave);
    QObject::connect(menu, &MenuLabel::ioLmmLoad, io, &IoMenuProcessor::ioLmmLoad);
    QObject::connect(menu, &MenuLabel::ioLmmSave, io, &IoMenuProcessor::ioLmmSave);
    QObject::connect(menu, &MenuLabel::ioLmpLoad, io, &IoMenuProcessor::ioLmpLoad);
    QObject::connect(menu, &MenuLabel::ioLmpSave, io, &IoMenuProcessor::ioLmpSave);
    QObject::connect(menu, &MenuLabel::ioLmxSave, io, &IoMenuProcessor::ioLmxSave);
    // The PDF report slot gets a value-initialised argument.
    QObject::connect(menu, &MenuLabel::ioPdfReportSave, io, [io] { io->ioPdfReportSave({}); });

    layout->addWidget(logo, 0);
    // Stretch 1 with centring gives the menu the space left after the logo.
    layout->addWidget(menu, 1, Qt::AlignCenter);
    // Starts at the first column's width; after that the block is registered as resizable, and the
    // compact filter follows whatever width it then gets.
    block->setFixedWidth(guiConfig().firstColumnWidth);
    StyleSheetRegistry::instance().registerResizableWidget(block);
    // Owned by the block through its QObject parent.
    new CompactHeaderLeft(block, lead, logo, menu);
    return block;
}

QToolBar* makeScreenshotToolBar(MainWindow& window)
{
    auto* bar = new QToolBar();
    // Matches the 30-pixel entry icons that MenuProxyStyle gives the drop-down.
    bar->setIconSize(QSize(30, 30));
    bar->setMovable(false);
    auto* button = new QToolButton();
    button->setObjectName(QStringLiteral("ScreenshotButton"));
    // The main part of the button triggers the default action, and the arrow opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setStyleSheet(QStringLiteral("QToolButton{border: 1px solid %1; padding: 0 12 0 0;}QToolButton::hover{border: 1px solid %2;}"
                                         "QToolButton::pressed{ background-color: %1;}QToolButton::menu-arrow{ image: "
                                         "url(:/images/tool_bar-arrow_down_white.png); subcontrol-position: center "
                                         "right;subcontrol-origin: padding; width: 10px; left: -2px}")
                              .arg(Colours::header, Colours::accent));
    auto* menu = new QMenu(button);
    menu->setStyleSheet(QStringLiteral("QMenu{background-color: %1;font:11pt}QMenu::item{background-color: %2; color: white;font:12pt; "
                                       "padding: 6 20 6 45;}QMenu::item:selected{background-color: %3; color: %4;border: 1px solid %4;}")
                            .arg(Colours::lightGrey, Colours::header, Colours::accent, Colours::white));
    // The proxy wraps a fresh style created from the application style's name, so the 30-pixel
    // icons apply to this menu alone. setStyle does not take ownership, so the menu is made the
    // style's parent.
    auto* style = new MenuProxyStyle(QStyleFactory::create(QApplication::style()->objectName()));
    style->setParent(menu);
    menu->setStyle(style);
    button->setMenu(menu);
    // Picking an entry makes it the default, so the main part repeats the last choice.
    QObject::connect(button, &QToolButton::triggered, button, &QToolButton::setDefaultAction);

    QAction* save = makeIconAction(QObject::tr("Save Image"), QStringLiteral("tool_bar-save"), Manager::SaveAsImage, window);
    menu->addAction(save);
    menu->addAction(makeIconAction(QObject::tr("Save Vector Image"), QStringLiteral("tool_bar-save_vect"), Manager::SaveAsVectorImage,
                                   window));
    menu->addAction(makeIconAction(QObject::tr("Copy Image"), QStringLiteral("tool_bar-copy_screenshot"), Manager::CopyToClipboard,
                                   window));
    // Save Image is the default until another entry is picked.
    button->setDefaultAction(save);
    bar->addWidget(button);
    window.m_screenshotButton = button;
    return bar;
}

QPushButton* makeHelpButton(MainWindow&, const QString& baseName, std::function<void()> function)
{
    auto* button = new QPushButton();
    button->setObjectName(QStringLiteral("HelpButton"));
    button->setFlat(true);
    // The button shows the base name plus 1-3.png normally and the base name plus 2.png on hover,
    // pinned to 30 by 30.
    button->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/") + baseName +
                          QStringLiteral("1-3.png); min-width: 30px; max-width: 30px; min-height: 30px; max-height: 30px; "
                                         "border: none;}QPushButton:hover{border-image: url(:/images/") +
                          baseName + QStringLiteral("2.png);}"));
    // The button is the context object, so the connection ends when the button is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, std::move(function));
    return button;
}

QWidget* makeHeaderRight(MainWindow& window)
{
    auto* block = new QWidget();
    block->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    block->setStyleSheet(QStringLiteral("background-color:%1;").arg(Colours::header));
    block->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeScreenshotToolBar(window));
    // Help only arms the help popup state in the manager.
    layout->addWidget(makeHelpButton(window, QStringLiteral("help_"),
                                     [] { Manager::instance().arm(Manager::DisplayHelpPopup); }));
    // 12 pixels of trailing space after the help button.
    layout->addSpacing(12);
    return block;
}

} // namespace Korvan::Gui

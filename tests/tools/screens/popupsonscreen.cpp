// Pop-ups over the main window as the screen shows them, read back from the display: a question, the
// login pop-up, a plot's settings and the waiting tile. Run the tool under xvfb-run to see them on an X display
// without a compositing manager; offscreen has no screen that composes windows, and they are skipped.
#include "screens/extrashots.h"

#include "pages/analyze/analysedataplotswidget.h"
#include "pages/analyze/analysedatawidget.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "visualization/dotplots/abstractdotplot2d.h"

#include "guisupport/scripteddialogs.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/regulated/loginpopup.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QDialog>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <iostream>
#include <memory>

namespace {

using namespace Korvan;
using Gui::AnalyseDataPlotsWidget;

bool onADisplay(const char* shot)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        return true;
    std::cerr << shot << ": the screen is read back from a display (run korvan_screens under xvfb-run)\n";
    return false;
}

// The analyze page's 2D dot plots, where the zoning type is switched and plot settings are opened.
void showTwoDimensionalPlots(Gui::MainWindow& window)
{
    window.centralScreen()->openTab(2, 0);
    for (QWidget* page : window.centralScreen()->pages()) {
        if (auto* analyse = qobject_cast<Gui::AnalyseDataWidget*>(page))
            analyse->plotsWidget()->setCurrentIndex(AnalyseDataPlotsWidget::Dotplot2D);
    }
    QTest::qWait(300);
}

// The screen over the window's area with the pop-up up.
QPixmap screenWith(Gui::MainWindow& window, LibLumetGui::PopUpWidget& popup)
{
    popup.show();
    if (!QTest::qWaitForWindowExposed(&popup))
        std::cerr << "the pop-up was not shown within the time allowed\n";
    QTest::qWait(400);
    const QRect area = window.geometry();
    QPixmap picture = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    popup.hide();
    return picture;
}

const Screens::RegisterShot question(QStringLiteral("screen_zoning_switch_question"), [](Gui::MainWindow& window) {
    if (!onADisplay("screen_zoning_switch_question"))
        return QPixmap();
    showTwoDimensionalPlots(window);
    auto popup = LibLumetGui::PopUpWidget::makeQuestion(
        &window, QCoreApplication::translate("Korvan::Gui::ZoningWidget", "Are you sure?"), false,
        QCoreApplication::translate("PopUpWidget", "Yes"), QCoreApplication::translate("PopUpWidget", "No"), QString(),
        QPixmap(QStringLiteral(":/images/Global_Help_1.png")));
    return screenWith(window, *popup);
});

const Screens::RegisterShot login(QStringLiteral("screen_login_popup"), [](Gui::MainWindow& window) {
    if (!onADisplay("screen_login_popup"))
        return QPixmap();
    auto* form = new LibLumetGui::LoginPopup(QStringLiteral("jdoe"));
    form->findChild<QLineEdit*>(QStringLiteral("password_edit"))->setText(QStringLiteral("secret"));
    LibLumetGui::PopUpWidget popup(&window, form, QSize(450, 300), nullptr, true, true, true,
                                   QStringLiteral("LoginPopupWidget"), LibLumetQt::backgroundRect());
    return screenWith(window, popup);
});

// What the settings button of a 2D plot opens, through the plot's own road.
const Screens::RegisterShot settings(QStringLiteral("screen_plot_settings_popup"), [](Gui::MainWindow& window) {
    if (!onADisplay("screen_plot_settings_popup"))
        return QPixmap();
    showTwoDimensionalPlots(window);
    Gui::Visualization::Dotplots::AbstractDotplot2d* plot = nullptr;
    for (auto* candidate : window.findChildren<Gui::Visualization::Dotplots::AbstractDotplot2d*>()) {
        if (candidate->isVisible()) {
            plot = candidate;
            break;
        }
    }
    if (plot == nullptr) {
        std::cerr << "screen_plot_settings_popup: no 2D plot is shown\n";
        return QPixmap();
    }
    QPixmap picture;
    TestSupport::ScriptedDialogs dialogs;
    dialogs.queueModal([&](QDialog& dialog) {
        if (auto* popup = qobject_cast<LibLumetGui::PopUpWidget*>(&dialog))
            picture = screenWith(window, *popup);
        return 0;
    });
    plot->setupSettingsPopup();
    return picture;
});

// The waiting tile over a frozen window, as during an open or an export.
const Screens::RegisterShot waiting(QStringLiteral("screen_waiting_tile"), [](Gui::MainWindow& window) {
    if (!onADisplay("screen_waiting_tile"))
        return QPixmap();
    window.freeze();
    QTest::qWait(400);
    const QRect area = window.geometry();
    QPixmap picture = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    window.unfreeze();
    return picture;
});

} // namespace

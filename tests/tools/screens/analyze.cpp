// The five pages of the ANALYZE DATA section's "Plots And Populations" page, each as the user sees
// it inside the main window with every chamber of the demo experiment selected. The 3D page is
// drawn with OpenGL and needs a display: run the tool under xvfb-run for it.
#include "screens/extrashots.h"

#include "pages/analyze/analysedataplotswidget.h"
#include "pages/analyze/analysedatawidget.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <iostream>

namespace {

using namespace Korvan;
using Gui::AnalyseDataPlotsWidget;

Gui::AnalyseDataWidget* analysePage(Gui::MainWindow& window)
{
    for (QWidget* page : window.centralScreen()->pages()) {
        if (auto* analyse = qobject_cast<Gui::AnalyseDataWidget*>(page))
            return analyse;
    }
    return nullptr;
}

QPixmap shootTab(Gui::MainWindow& window, int tab)
{
    auto* page = analysePage(window);
    if (page == nullptr) {
        std::cerr << "analyze: the main window has no Plots And Populations page\n";
        return {};
    }
    const bool needsDisplay = tab == AnalyseDataPlotsWidget::Dotplot3D;
    if (needsDisplay && QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::cerr << "analyze_3d_dot_plot: the 3D view needs a display (run korvan_screens under xvfb-run)\n";
        return {};
    }
    window.centralScreen()->openTab(2, 0);
    page->plotsWidget()->setCurrentIndex(tab);
    QApplication::processEvents();
    if (needsDisplay) {
        // Software OpenGL takes a few frames to draw the first picture.
        QTest::qWait(2500);
        return window.screen()->grabWindow(window.winId());
    }
    QTest::qWait(100);
    return window.grab();
}

const Screens::RegisterShot histogram(QStringLiteral("analyze_1_histogram"),
                                      [](Gui::MainWindow& w) { return shootTab(w, AnalyseDataPlotsWidget::Histogram); });
const Screens::RegisterShot dotplot1d(QStringLiteral("analyze_2_1d_dot_plot"),
                                      [](Gui::MainWindow& w) { return shootTab(w, AnalyseDataPlotsWidget::Dotplot1D); });
const Screens::RegisterShot dotplot2d(QStringLiteral("analyze_3_2d_dot_plot"),
                                      [](Gui::MainWindow& w) { return shootTab(w, AnalyseDataPlotsWidget::Dotplot2D); });
const Screens::RegisterShot dotplot3d(QStringLiteral("analyze_4_3d_dot_plot"),
                                      [](Gui::MainWindow& w) { return shootTab(w, AnalyseDataPlotsWidget::Dotplot3D); });
const Screens::RegisterShot editor(QStringLiteral("analyze_5_population_editor"), [](Gui::MainWindow& w) {
    return shootTab(w, AnalyseDataPlotsWidget::PopulationEditor);
});

} // namespace

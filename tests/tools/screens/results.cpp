// Pictures of the VIEW RESULTS pages and of POST PROCESSING "Results" on the window's
// experiment: the result table, both tabs of the graphs page (all chambers on the concentration
// graphs, one chamber on the uncertainty curves) and the post-processing result table.

#include "extrashots.h"

#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "widgets/tabwidget.h"

#include "pages/results/viewresultsgraphs.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/sortedindex.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>

namespace Korvan::Screens {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150)
        QApplication::processEvents();
}

QPixmap sectionPage(Gui::MainWindow& window, std::size_t tab, std::size_t sub)
{
    window.centralScreen()->openTab(tab, sub);
    settle();
    return window.grab();
}

QPixmap graphsTab(Gui::MainWindow& window, int graphTab, const QList<SortedIndex>& selection)
{
    window.centralScreen()->openTab(3, 1);
    auto* page = window.findChild<Gui::ViewResultsGraphs*>();
    if (page == nullptr)
        return {};
    page->tabWidget()->setCurrentIndex(graphTab);
    page->setChamberSelection(selection);
    settle();
    return window.grab();
}

// Every top-level row, in the order of the chamber list.
QList<SortedIndex> allRows(const Gui::MainWindow& window)
{
    QList<SortedIndex> rows;
    const QAbstractItemModel* model = window.dataSet()->chamberNameFilterModel();
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row)
        rows.append(SortedIndex(static_cast<std::uint64_t>(row)));
    return rows;
}

const RegisterShot resultTable("results_result_table", [](Gui::MainWindow& window) { return sectionPage(window, 3, 0); });
const RegisterShot concentrations("results_graphs_concentrations",
                                  [](Gui::MainWindow& window) { return graphsTab(window, 0, allRows(window)); });
const RegisterShot uncertainty("results_graphs_uncertainty", [](Gui::MainWindow& window) {
    return graphsTab(window, 1, {window.dataSet()->sortedIndexOf(LibLumet::Index(0))});
});
const RegisterShot postProcessing("results_post_processing", [](Gui::MainWindow& window) { return sectionPage(window, 4, 1); });

} // namespace
} // namespace Korvan::Screens

// The chamber display panel on its own, with the first population of the experiment highlighted
// on the first chamber and its image stretched automatically.
#include "screens/extrashots.h"

#include "shell/mainwindow.h"
#include "visualization/chamberdisplay.h"
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>

namespace {

using namespace Korvan;

Screens::RegisterShot shot("chamber_display_population", [](Gui::MainWindow& window) {
    auto* dataSet = window.dataSet();
    Gui::ChamberDisplay display(dataSet);
    display.resize(1100, 800);
    display.show();
    QApplication::processEvents();
    display.onChamberSelectionChanged({LibLumet::Index(0)});
    if (dataSet->populationCount() > 0) {
        const auto& population = dataSet->population(LibLumetQt::Population::Index(0));
        display.onPopulationSelected(LibLumetQt::PopulationSelection(population.zones, population.color));
    }
    display.chamberImage()->autoAdjust();
    QApplication::processEvents();
    return display.grab();
});

} // namespace

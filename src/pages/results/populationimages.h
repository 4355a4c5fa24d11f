#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QwtPlot;
class QwtPlotRenderer;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class AbstractViewResultsPlot;

// One file-name component per population, in population order: the name with blanks turned into
// "_" and made safe for a path; a name left empty becomes "population_<n>", and a name that an
// earlier population already took gets "_<n>" (n counted from 1), so that no image overwrites
// another.
QStringList populationFileNames(const LibLumetQt::Data::ExperimentDataSet& dataSet);

// The export of the result graphs: shows each population in turn on the graph's first plot and
// writes it as a 150 by 100 mm PNG at 150 dpi into folder `folderName` inside `directory`, named
// by `fileName` from the population's file-name component. The exported chambers become the
// selection; the plot gets its population back, also when the export fails. Returns the folder.
// Throws LibUtils::RuntimeError when the folder or an image cannot be written.
struct PopulationImageExport
{
    AbstractViewResultsPlot* graph;
    QwtPlot* plot;
    // Shows the population (or none, for -1) at once.
    std::function<void(int population)> showPopulation;
    // The population the plot shows, -1 for none.
    std::function<int()> shownPopulation;
};
QString exportPopulationImages(const PopulationImageExport& target, const LibLumetQt::Data::ExperimentDataSet& dataSet,
                               QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                               const QString& folderName, const std::function<QString(const QString&)>& fileName);

} // namespace Korvan::Gui

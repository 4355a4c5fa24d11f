/*
 * Writes one PNG per population of the results graph into a new or existing folder.
 * populationFileNames turns population names into unique, case-insensitively distinct file-name
 * components. exportPopulationImages applies the chamber selection, then shows and renders each
 * population in turn. It puts the former population back on success and on any exception.
 */
#include "pages/results/populationimages.h"

#include "pages/results/abstractviewresultsplot.h"
#include "visualization/plotpagesupport.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libutils/filenamecomponent.h"
#include "libutils/runtimeerror.h"

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace Korvan::Gui {

namespace {

QString exportText(const char* text)
{
    // The context matches the QT_TRANSLATE_NOOP markers below, so the marked texts are found in
    // the translations.
    return QCoreApplication::translate("Korvan::Gui::PopulationImages", text);
}

} // namespace

QStringList populationFileNames(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    QStringList names;
    QSet<QString> taken;
    for (std::size_t population = 0; population < dataSet.populationCount(); ++population) {
        QString name = dataSet.population(LibLumetQt::Population::Index(population)).name;
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        name = QString::fromStdWString(LibUtils::fileNameComponent(name.toStdWString()));
        const QString number = QString::number(population + 1);
        if (name.isEmpty())
            name = QStringLiteral("population_") + number;
        // Case-insensitive, as the file systems of some users are.
        while (taken.contains(name.toLower()))
            name += QLatin1Char('_') + number;
        taken.insert(name.toLower());
        names.append(name);
    }
    return names;
}

QString exportPopulationImages(const PopulationImageExport& target, const LibLumetQt::Data::ExperimentDataSet& dataSet,
                               QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                               const QString& folderName, const std::function<QString(const QString&)>& fileName)
{
    // This is saved before anything changes so that every exit path can put it back.
    const int former = target.shownPopulation();
    QList<LibLumetQt::ExperimentMvc::SortedIndex> selection;
    for (const auto chamber : chambers)
        selection.append(dataSet.sortedIndexOf(chamber));
    // The chamber selection stays on the graph after the export. Only the population is restored.
    target.graph->applyChamberSelection(selection);

    const QString folder = directory + folderName;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw LibUtils::RuntimeError(exportText(QT_TRANSLATE_NOOP("Korvan::Gui::PopulationImages", "Unable to create directory %1")).arg(folder).toStdWString());
    const QStringList names = populationFileNames(dataSet);
    try {
        for (int population = 0; population < names.size(); ++population) {
            target.showPopulation(population);
            const QString path = folder + QDir::separator() + fileName(names[population]) + QStringLiteral(".png");
            // 150 by 100 millimetres at 150 dots per inch.
            PlotPages::ensureRenderableSize(*target.plot, QSize(886, 591));
            renderer->renderDocument(target.plot, path, QSizeF(150, 100), 150);
            // The renderer reports nothing: a file that is not there was not written.
            if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
                throw LibUtils::RuntimeError(exportText(QT_TRANSLATE_NOOP("Korvan::Gui::PopulationImages", "Unable to write the plot %1")).arg(path).toStdWString());
        }
    } catch (...) {
        // The population is restored before the error propagates, so the plot does not stay on the
        // failing population.
        target.showPopulation(former);
        throw;
    }
    target.showPopulation(former);
    return folder;
}

} // namespace Korvan::Gui

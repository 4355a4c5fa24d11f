/*
 * Runs registered plot-export callbacks with one shared Qwt renderer and the experiment data set.
 * Callbacks are kept in three maps from an int key to a list, and every export walks a map in
 * ascending key order and, within a key, in registration order. Per-chamber exports get a prefix
 * built from the data set and the chamber list; the all-chambers and chamberless exports get the
 * experiment name plus an underscore. The event loop is pumped after each callback so the window
 * keeps repainting during a long export.
 */
#include "visualization/plotexporter.h"

#include "liblumetgui/shell/filenamehelpers.h"

#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

#include <QCoreApplication>
#include <QDir>

#include <qwt_plot_renderer.h>

namespace Korvan::Gui {

PlotExporter::PlotExporter(LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
    , m_renderer(new QwtPlotRenderer())
{
    Expects(dataSet != nullptr);
}

PlotExporter::~PlotExporter()
{
    // The renderer is created in the constructor and owned here; copying is deleted, so this
    // single delete is all the cleanup it needs.
    delete m_renderer;
}

void PlotExporter::registerChamberExport(int key, ExportFunction function)
{
    // operator[] creates the key's list on first use; a second callback under the same key is
    // appended, not replaced.
    m_chamberRegistry[key].push_back(std::move(function));
}

void PlotExporter::registerAllChambersExport(int key, ExportFunction function)
{
    m_allChambersRegistry[key].push_back(std::move(function));
}

void PlotExporter::registerChamberlessExport(int key, ExportFunction function)
{
    m_chamberlessRegistry[key].push_back(std::move(function));
}

std::set<QString> PlotExporter::exportForChambers(const QList<LibLumet::Index>& chambers, const QString& directory,
                                                  std::optional<int> key)
{
    const QString target = directory + QDir::separator();
    const QString prefix = exportFileBaseName(m_dataSet, chambers);
    std::set<QString> results;
    for (const auto& [registered, functions] : m_chamberRegistry) {
        // With a key, only that key's callbacks run; a key with nothing registered yields an empty
        // set.
        if (key && *key != registered)
            continue;
        for (const auto& function : functions) {
            // Returned texts go into a set, so two callbacks returning the same text count once.
            results.insert(function(m_renderer, chambers, target, prefix));
            QCoreApplication::processEvents();
        }
    }
    return results;
}

void PlotExporter::exportWithRegistry(const QString& directory, const QList<LibLumet::Index>& chambers,
                                      const Registry& registry)
{
    const QString target = directory + QLatin1Char('/');
    // Cleaned like the per-chamber prefix: the experiment name comes from the opened file.
    const QString prefix = replaceForbiddenFileNameChars(LibLumetQt::cleanExperimentName(m_dataSet)) + QLatin1Char('_');
    for (const auto& [registered, functions] : registry) {
        for (const auto& function : functions) {
            function(m_renderer, chambers, target, prefix);
            QCoreApplication::processEvents();
        }
    }
}

void PlotExporter::exportAll(const QString& directory)
{
    const std::size_t count = LibLumetQt::Data::pipelineChamberCount(m_dataSet);
    QList<LibLumet::Index> all;
    // Each chamber is exported alone and also collected for the all-chambers callbacks; with a
    // count of zero only those (with an empty list) and the chamberless callbacks run.
    for (std::size_t position = 0; position < count; ++position) {
        const LibLumet::Index chamber(position);
        all.append(chamber);
        exportForChambers({chamber}, directory);
    }
    QCoreApplication::processEvents();
    exportWithRegistry(directory, all, m_allChambersRegistry);
    QCoreApplication::processEvents();
    exportWithRegistry(directory, {}, m_chamberlessRegistry);
    QCoreApplication::processEvents();
}

} // namespace Korvan::Gui

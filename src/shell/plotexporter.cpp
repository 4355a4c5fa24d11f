/*
 * Holds three maps of export callbacks keyed by an int, filled by the register methods, and runs
 * them with one QwtPlotRenderer. exportChamberPlots runs the one per-chamber callback of a key
 * over the given chambers. exportAll runs each per-chamber callback once per selected chamber,
 * then each callback of the other two maps over all selected chambers, with file names that start
 * with a prefix built from the experiment name.
 */
#include "shell/plotexporter.h"

#include "liblumetgui/shell/filenamehelpers.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QCoreApplication>
#include <QDir>

#include <qwt_plot_renderer.h>

namespace Korvan::Gui {

PlotExporter::PlotExporter(LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
{
}

void PlotExporter::registerChamberExport(int key, ExportFunction function)
{
    // Registering a key again replaces its earlier callback; std::map keeps the keys sorted, and
    // that order is the export order.
    m_chambers[key] = std::move(function);
}

void PlotExporter::registerAllChambersExport(int key, ExportFunction function)
{
    m_allChambers[key] = std::move(function);
}

void PlotExporter::registerThirdExport(int key, ExportFunction function)
{
    m_third[key] = std::move(function);
}

std::set<QString> PlotExporter::exportChamberPlots(int key, const QList<LibLumet::Index>& chambers, const QString& folder)
{
    const auto found = m_chambers.find(key);
    if (found == m_chambers.end())
        return {};
    QwtPlotRenderer renderer;
    found->second(&renderer, chambers, folder + QDir::separator(), exportFileBaseName(m_dataSet, chambers));
    return {folder};
}

void PlotExporter::exportAll(const QString& destination)
{
    QwtPlotRenderer renderer;
    const QList<LibLumet::Index> chambers = m_dataSet->selectedChambers();
    for (const auto chamber : chambers) {
        for (auto& [key, function] : m_chambers) {
            function(&renderer, {chamber}, destination + QDir::separator(), exportFileBaseName(m_dataSet, {chamber}));
            // Lets queued events run between plots so the window stays responsive during a long
            // export.
            QCoreApplication::processEvents();
        }
    }
    QString name = m_dataSet->experimentDisplayName();
    name.remove('*');
    const QString prefix = replaceForbiddenFileNameChars(name) + "_";
    for (auto* registry : {&m_allChambers, &m_third}) {
        for (auto& [key, function] : *registry) {
            function(&renderer, chambers, destination + "/", prefix);
            QCoreApplication::processEvents();
        }
    }
}

} // namespace Korvan::Gui

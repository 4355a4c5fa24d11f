#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QwtPlotRenderer;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The main window's registry of plot-export callbacks. Each plot page registers its callbacks
// under a fixed key while it is built; an export calls them by ascending key, and within a key
// in registration order, with one shared renderer, the chambers, a directory (ending with a
// separator) and a file-name prefix. GUI thread only: the callbacks render widgets.
//
// Nothing is caught here: an exception thrown by a callback ends the export and reaches the
// caller, which reports it.
class PlotExporter
{
public:
    using ExportFunction =
        std::function<QString(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                              const QString& directory, const QString& prefix)>;
    using Registry = std::map<int, std::vector<ExportFunction>>;

    // Contract: a data set (not owned) that outlives the exporter.
    explicit PlotExporter(LibLumetQt::Data::ExperimentDataSet* dataSet);
    virtual ~PlotExporter();
    PlotExporter(const PlotExporter&) = delete;
    PlotExporter& operator=(const PlotExporter&) = delete;

    void registerChamberExport(int key, ExportFunction function);
    void registerAllChambersExport(int key, ExportFunction function);
    // Callbacks run with an empty chamber list.
    void registerChamberlessExport(int key, ExportFunction function);

    // The per-chamber callbacks (of every key, or of the one key) for the chambers: the distinct
    // texts they returned. The directory gets the platform separator appended.
    std::set<QString> exportForChambers(const QList<LibLumet::Index>& chambers, const QString& directory,
                                        std::optional<int> key = std::nullopt);
    // Every callback of the registry, with the experiment's base name and "_" as prefix and "/"
    // appended to the directory; their texts are dropped.
    void exportWithRegistry(const QString& directory, const QList<LibLumet::Index>& chambers, const Registry& registry);
    // Every chamber of the pipeline in turn, then all chambers at once, then the chamberless
    // callbacks.
    void exportAll(const QString& directory);

    // The key's per-chamber export into the folder, as the report's chamber pages ask for it. The
    // report asks from its worker thread, which only key 0 allows: the 2D plots' callback draws
    // on the window's thread itself.
    std::set<QString> exportChamberPlots(int key, const QList<LibLumet::Index>& chambers, const QString& folder)
    {
        return exportForChambers(chambers, folder, key);
    }

    const Registry& chamberRegistry() const { return m_chamberRegistry; }
    const Registry& chamberlessRegistry() const { return m_chamberlessRegistry; }
    const Registry& allChambersRegistry() const { return m_allChambersRegistry; }

private:
    Registry m_chamberRegistry;
    Registry m_chamberlessRegistry;
    Registry m_allChambersRegistry;
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QwtPlotRenderer* m_renderer;
};

} // namespace Korvan::Gui

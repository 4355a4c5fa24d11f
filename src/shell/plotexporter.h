#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <set>

class QwtPlotRenderer;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// Writes every plot that registered itself: plots register an export function when they are
// shown, and the export walks the registries in order.
class PlotExporter
{
public:
    using ExportFunction = std::function<QString(QwtPlotRenderer*, const QList<LibLumet::Index>&, const QString&, const QString&)>;

    explicit PlotExporter(LibLumetQt::Data::ExperimentDataSet* dataSet);

    void registerChamberExport(int key, ExportFunction function);
    void registerAllChambersExport(int key, ExportFunction function);
    void registerThirdExport(int key, ExportFunction function);
    // Failures are RuntimeErrors.
    void exportAll(const QString& destination);

    // The per-chamber export registered under the key, for the given chambers, into the folder:
    // the folders written, none when no plot registered the key. On the GUI thread.
    std::set<QString> exportChamberPlots(int key, const QList<LibLumet::Index>& chambers, const QString& folder);

    std::size_t registeredCount() const { return m_chambers.size() + m_allChambers.size() + m_third.size(); }

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::map<int, ExportFunction> m_chambers;
    std::map<int, ExportFunction> m_allChambers;
    std::map<int, ExportFunction> m_third;
};

} // namespace Korvan::Gui

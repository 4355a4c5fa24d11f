#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>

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

    std::size_t registeredCount() const { return m_chambers.size() + m_allChambers.size() + m_third.size(); }

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::map<int, ExportFunction> m_chambers;
    std::map<int, ExportFunction> m_allChambers;
    std::map<int, ExportFunction> m_third;
};

} // namespace Korvan::Gui

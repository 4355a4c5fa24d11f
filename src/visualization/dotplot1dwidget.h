#pragma once

#include "visualization/multipledotplotholder.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"

#include <QList>
#include <QString>
#include <QWidget>

class QwtPlotRenderer;

namespace Korvan::Gui::Visualization::Dotplots {
class Dotplot1d;
}

namespace Korvan::Gui {

class PlotExporter;

// The "1D dot plot" page: three one-channel dot plots and the zoning panel in a two-by-two grid,
// with numbered plot pages stored in the experiment and a PNG per channel for the export.
class Dotplot1dWidget : public QWidget,
                        public MultipleDotplotHolder<Visualization::Dotplots::Dotplot1d, LibLumetQt::Data::Dotplot1DSet>
{
    Q_OBJECT

public:
    // Without an exporter the page registers no export.
    Dotplot1dWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent);
    ~Dotplot1dWidget() override;

    // Replaces the pages unless the list is empty (see MultipleDotplotHolder::loadPlotPages).
    void loadNewPlotSets(const PlotSets_t& sets);

    // The export callbacks: per chamber into "Dotplot1D", for all chambers into
    // "Dotplot1D_All_Chambers". Both throw LibUtils::RuntimeError when an image cannot be written.
    QString exportChamberImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                const QString& directory, const QString& baseName);
    QString exportAllChambersImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                    const QString& directory, const QString& baseName);

signals:
    void heavyProcessingStarted();
    void heavyProcessingFinished();

public slots:
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void updateAxis(const QList<LibLumetQt::AxisParameter>& parameters);
    void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters) override;
    // The zoning panel's edit controls, from the section's permission switch.
    void setZoningEditable(bool editable);

private:
    void setupPlotExporter(PlotExporter& plotExporter);
    void onPopulationSelected(const LibLumetQt::OptionalPopulation& population);
};

} // namespace Korvan::Gui

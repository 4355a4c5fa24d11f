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
class HistogramPlot;
}

namespace Korvan::Gui {

class PlotExporter;

// The "Histogram" page: three fluorescence histograms and the zoning panel in a two-by-two grid,
// with numbered plot pages (channel, bounds, linear or logarithmic counts) stored in the
// experiment and a PNG per channel for the export.
class HistogramPlotsWidget
    : public QWidget,
      public MultipleDotplotHolder<Visualization::Dotplots::HistogramPlot, LibLumetQt::Data::HistogramPlotSet>
{
    Q_OBJECT

public:
    // Without an exporter the page registers no export.
    HistogramPlotsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent);
    ~HistogramPlotsWidget() override;

    // Takes the histogram pages of the sets.
    void loadNewPlotSets(const LibLumetQt::Data::PlotSets& sets);

    // The export callbacks: per chamber into "Histogram", for all chambers into
    // "Histogram_All_Chambers". Both throw LibUtils::RuntimeError when an image cannot be written.
    QString exportChamberImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                const QString& directory, const QString& baseName);
    QString exportAllChambersImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                    const QString& directory, const QString& baseName);

public slots:
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void updateAxis(const QList<LibLumetQt::AxisParameter>& parameters);
    void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters) override;
    void setZoningEditable(bool editable);

private:
    void setupPlotExporter(PlotExporter& plotExporter);
};

} // namespace Korvan::Gui

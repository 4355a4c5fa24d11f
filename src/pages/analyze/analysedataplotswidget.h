#pragma once

#include "widgets/tabwidget.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"

#include <QList>

#include <functional>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class Dotplot1dWidget;
class Dotplot2dWidget;
class HistogramPlotsWidget;
class PlotExporter;

// The five pages of the ANALYZE DATA section: "Histogram", "1D dot plot", "2D dot plot",
// "3D dot plot" and "Population Editor", opening on the 1D dot plot. The selection, axis and
// channel-configuration calls reach every page through its Qt slot, found by signature, so that
// this widget does not depend on the pages' types; a page without the slot is skipped.
class AnalyseDataPlotsWidget : public TabWidget
{
    Q_OBJECT

public:
    enum Tab { Histogram = 0, Dotplot1D = 1, Dotplot2D = 2, Dotplot3D = 3, PopulationEditor = 4 };
    // Builds a page with the data set and a parent.
    using PageFactory = std::function<QWidget*(LibLumetQt::Data::ExperimentDataSet*, QWidget*)>;

    // Without a factory the 3D page is the real one, which needs OpenGL when shown, except under
    // the offscreen platform, where a stand-in holds its place.
    AnalyseDataPlotsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent,
                           PageFactory make3dPage = {});

    // Contract: a tab of the enumeration.
    QWidget* page(int tab) const;
    HistogramPlotsWidget* histogramPage() const { return m_histogram; }
    Dotplot1dWidget* dotplot1dPage() const { return m_dotplot1d; }
    Dotplot2dWidget* dotplot2dPage() const { return m_dotplot2d; }
    // The zoning panels' edit controls of the histogram, 1D and 2D pages and the population
    // editor's buttons; the plots stay visible and navigable.
    void setEditable(bool editable);

signals:
    void heavyProcessingStarted();
    void heavyProcessingFinished();

public slots:
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void onAxisUpdated(const QList<LibLumetQt::AxisParameter>& parameters);
    void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters);
    void loadNewPlotSets(const LibLumetQt::Data::PlotSets& sets);

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    Dotplot1dWidget* m_dotplot1d = nullptr;
    Dotplot2dWidget* m_dotplot2d = nullptr;
    HistogramPlotsWidget* m_histogram = nullptr;
    QWidget* m_populationEditor = nullptr;
};

} // namespace Korvan::Gui

#pragma once

#include "visualization/dotplot2dbasedwidget.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QwtPlotRenderer;

namespace Korvan::Gui::Visualization::Dotplots {
class Dotplot2d;
}

namespace Korvan::Gui {

class PlotExporter;

// The "2D dot plot" page: three channel-against-channel plots and the zoning panel in a two-by-two
// grid, with numbered plot pages of channel pairs stored in the experiment, the PNG export of
// every page (which may be asked from another thread) and a population made from a polygon just
// drawn when the polygons panel asks for it.
class Dotplot2dWidget : public QWidget, public Dotplot2DBasedWidget<Visualization::Dotplots::Dotplot2d>
{
    Q_OBJECT

public:
    // The name and colour of a new population, none when the user cancels. Until one is set, a
    // drawn polygon makes no population.
    using PopulationAsker = std::function<std::optional<std::pair<QString, QColor>>(QWidget* parent)>;

    // Without an exporter the page registers no export.
    Dotplot2dWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent);
    ~Dotplot2dWidget() override;

    void setPopulationAsker(PopulationAsker asker) { m_askPopulation = std::move(asker); }

    // The per-chamber export callback into "Dotplot2D"; from any thread. Asked from another
    // thread, it draws on this page's thread one image at a time, so that the window's events run
    // between images, and writes the PNG files on the asking thread. Throws
    // LibUtils::RuntimeError when an image cannot be written.
    QString exportChamberImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                const QString& directory, const QString& baseName);

signals:
    void heavyProcessingStarted();
    void heavyProcessingFinished();

public slots:
    void onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                   const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void updateAxis(const QList<LibLumetQt::AxisParameter>& parameters);
    void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters) override;
    // Every page's plots as PNG files in output_dir, named file_name + "_Channel" x + "_Channel" y.
    // True when every image was written. The colour mode and heat maps come back in every case.
    bool exportTwoD(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& selec, const QString& file_name,
                    const QString& output_dir);
    void setZoningEditable(bool editable);

private:
    void setupPlotExporter(PlotExporter& plotExporter);
    void connectPlot(Visualization::Dotplots::Dotplot2d* plot);
    void onPopulationSelected(const LibLumetQt::OptionalPopulation& population);
    void onNewPolygon();
    void onSetToDisplay(int set_index, int previous_index);
    void onAddSet();
    void onRemoveSet(int removed_index, int current_index);
    // One plot of the export, drawn: the image (null when its path was refused) and its path.
    struct RenderedImage;
    // The plots of the export in order: every page in turn, its cells in grid order.
    std::vector<std::pair<std::size_t, LibLumetQt::Data::GridCell>> exportCells() const;
    void showChambers(const QList<LibLumet::Index>& chambers);
    // The plot of the page's cell as the export draws it (duplex colours, no heat map) with that
    // page's channels and bounds; the plot looks as before afterwards, also on failure.
    RenderedImage renderExportImage(QwtPlotRenderer& renderer, std::size_t page, const LibLumetQt::Data::GridCell& cell,
                                    const QString& file_name, const QString& output_dir);
    bool writeExportImage(const RenderedImage& rendered) const;
    bool exportFromWorker(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& file_name,
                          const QString& output_dir);

    PopulationAsker m_askPopulation;
};

} // namespace Korvan::Gui

/*
 * Builds the 2D dot-plot page: three Dotplot2d plots in grid cells (0,0), (0,1) and (1,0) next to
 * a ZoningWidget. The zoning panel's signals (population choice, colour mode, polygon removal,
 * page switch, add and remove) are wired to the page-holder methods inherited from
 * Dotplot2DBasedWidget. Most handlers run their body through guardedCall, and after a page change
 * they call storeCurrentPlotSet so the experiment keeps what the plots show. The PNG export walks
 * every stored page and cell. On the widget's own thread it draws and writes each image directly.
 * From another thread it draws each image on the widget's thread through a blocking call and
 * writes the file on the calling thread.
 */
#include "visualization/dotplot2dwidget.h"

#include "visualization/zoningpanelsupport.h"
#include "visualization/plotexporter.h"
#include "visualization/dotplots/dotplot2d.h"
#include "visualization/dotplots/heatmapsettings.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <qwt_plot_renderer.h>

#include <QImage>
#include <QThread>

#include <gsl/util>

#include <exception>

namespace Korvan::Gui {

namespace {

using LibLumetQt::Data::GridCell;
using Visualization::Dotplots::Dotplot2d;
using Visualization::Dotplots::HeatmapSettings;

// Converts to the wide string LibUtils::log takes and logs at info severity. The export uses it
// for failures that are also reported through its return value or exception.
void logInfo(const QString& text)
{
    LibUtils::log(text.toStdWString(), LibUtils::Severity::info);
}

// Runs the work on the object's thread and waits for it. An exception comes back to the caller
// rather than unwinding through that thread's event loop.
template <typename Work>
void onThreadOf(QObject* object, Work&& work)
{
    // Filled inside the lambda. The blocking connection keeps the caller waiting until the lambda
    // has run, so capturing it and `work` by reference stays valid.
    std::exception_ptr failure;
    // The caller must not be on the object's own thread: a blocking queued call from there would
    // wait on itself. exportChamberImages takes this path only when the threads differ.
    QMetaObject::invokeMethod(
        object,
        [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    // The exception captured on the object's thread is rethrown on the calling thread, with its
    // original type.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

Dotplot2dWidget::Dotplot2dWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter* plotExporter, QWidget* parent)
    : QWidget(parent)
    , Dotplot2DBasedWidget(dataSet)
{
    // The export may be asked from a worker thread: its arguments cross as queued ones.
    qRegisterMetaType<QwtPlotRenderer*>("QwtPlotRenderer*");
    qRegisterMetaType<QList<LibLumet::Index>>("QList<LibLumet::Index>");
    setObjectName(QStringLiteral("Dotplot2dWidget"));
    // The panel starts in duplex colour mode, and setPlotsColorMode below puts the plots in the
    // same mode.
    zoningWidget = new ZoningWidget(dataSet, LibLumetQt::ColorModes::Duplex, this);
    connect(zoningWidget, &ZoningWidget::populationSelectionChanged, this,
            [this](LibLumetQt::OptionalPopulation population) { onPopulationSelected(population); });
    connect(zoningWidget, &ZoningWidget::colorModeChanged, this, [this](LibLumetQt::ColorMode mode) {
        LibLumetGui::guardedCall(this, [&] { setPlotsColorMode(mode); });
    });
    connect(zoningWidget, &ZoningWidget::removeCurrentPolygons, this, [this] {
        LibLumetGui::guardedCall(this, [this] {
            for (auto& [cell, plot] : plots)
                plot->removeCurrentPolygons();
        });
    });
    // The fourth cell of the grid gets no plot. setupGridLayout places these three plots together
    // with the zoning panel.
    plots[GridCell{0, 0}] = new Dotplot2d(dataSet, 0, 1, this, true);
    plots[GridCell{0, 1}] = new Dotplot2d(dataSet, 2, 1, this, true);
    plots[GridCell{1, 0}] = new Dotplot2d(dataSet, 0, 2, this, true);
    setupGridLayout(this, zoningWidget);
    setPlotsColorMode(LibLumetQt::ColorModes::Duplex);
    if (plotExporter != nullptr)
        setupPlotExporter(*plotExporter);
    // Runs only once all three plots are in `plots`, because connectPlot links each plot to every
    // other plot already stored. Connecting earlier would leave some pairs unlinked.
    for (auto& [cell, plot] : plots)
        connectPlot(plot);

    connect(zoningWidget, &ZoningWidget::heavyProcessingStarted, this, &Dotplot2dWidget::heavyProcessingStarted);
    connect(zoningWidget, &ZoningWidget::heavyProcessingFinished, this, &Dotplot2dWidget::heavyProcessingFinished);
    connect(zoningWidget, &ZoningWidget::setToDisplayChanged, this, &Dotplot2dWidget::onSetToDisplay);
    connect(zoningWidget, &ZoningWidget::addSet, this, &Dotplot2dWidget::onAddSet);
    connect(zoningWidget, &ZoningWidget::removeCurrentSet, this, &Dotplot2dWidget::onRemoveSet);
}

Dotplot2dWidget::~Dotplot2dWidget() = default;

void Dotplot2dWidget::connectPlot(Dotplot2d* plot)
{
    // Entering a plot updates the zoning panel's rosace image, and leaving it resets that image.
    connect(plot, &Dotplot2d::enteredPlot, zoningWidget, &ZoningWidget::updateRosaceImage);
    connect(plot, &Dotplot2d::leavedPlot, zoningWidget, &ZoningWidget::resetRosaceImage);
    connect(plot, &Dotplot2d::heavyProcessingStarted, this, &Dotplot2dWidget::heavyProcessingStarted);
    connect(plot, &Dotplot2d::heavyProcessingFinished, this, &Dotplot2dWidget::heavyProcessingFinished);
    connect(plot, &Dotplot2d::newPolygonCreated, this, &Dotplot2dWidget::onNewPolygon);
    // The plot asks for the current page to be rewritten from what the plots show. Like the other
    // handlers, this goes through guardedCall.
    connect(plot, &Dotplot2d::plotSetShouldUpdate, this,
            [this] { LibLumetGui::guardedCall(this, [this] { storeCurrentPlotSet(); }); });
    // One plot's item selection at a time.
    for (auto& [cell, other] : plots) {
        // A plot is not linked to itself, so a selection in one plot clears the selection in the
        // other two only.
        if (other != plot)
            connect(plot, &Dotplot2d::itemSelectionModified, other, &Dotplot2d::clearItemSelection);
    }
}

void Dotplot2dWidget::onPopulationSelected(const LibLumetQt::OptionalPopulation& population)
{
    LibLumetGui::guardedCall(this, [&] {
        // With a population chosen, the highlight takes that population's colour from the data
        // set. With none, a fixed default colour is used and the polygon fill is not faint.
        const QColor color = population ? dataSet->population(*population).color : QColor(QStringLiteral("#f78c3e"));
        for (auto& [cell, plot] : plots) {
            plot->setHighlightColor(color);
            plot->setFaintPolygonFill(population.has_value());
            plot->forceRedraw();
        }
    });
}

void Dotplot2dWidget::onNewPolygon()
{
    LibLumetGui::guardedCall(this, [this] {
        // The name and colour pop-up comes with the population editor; without it nothing is asked.
        if (!m_askPopulation || !zoningWidget->isPopulationAutocreationActivated() ||
            !requireAnalysePermission(this, dataSet))
            return;
        // The drawn polygon is taken as the last zone of the temporary zoning. With no zones there
        // is nothing to name, and `zones - 1` would wrap around.
        const std::size_t zones = LibLumetQt::Zoning::zoneCount(dataSet->experiment().temporaryZoning());
        if (zones == 0)
            return;
        const auto answer = m_askPopulation(this);
        if (!answer)
            return;
        // addPopulation creates the entry first, which is then overwritten in place. For example,
        // with 3 zones the population holds zone 2 under the name and colour from the answer.
        // onPopulationUpdated is then called for that index.
        const auto index = dataSet->addPopulation();
        dataSet->experiment().population(index) =
            LibLumetQt::Population::Population({zones - 1}, answer->first, answer->second);
        dataSet->onPopulationUpdated(index);
    });
}

void Dotplot2dWidget::onSetToDisplay(int set_index, int previous_index)
{
    LibLumetGui::guardedCall(this, [&] {
        // changeDisplayedPlotSet returns false for page numbers outside the pages. Only a real
        // switch is written back to the experiment.
        if (changeDisplayedPlotSet(set_index, previous_index))
            storeCurrentPlotSet();
    });
}

void Dotplot2dWidget::onAddSet()
{
    LibLumetGui::guardedCall(this, [this] {
        // The new page copies every plot's current cell. Storing afterwards hands the longer page
        // list to the experiment before the audit entry is written.
        addPlotSet();
        storeCurrentPlotSet();
        addPagesAudit(QStringLiteral("2D-Dotplot page: new plot page added on page "));
    });
}

void Dotplot2dWidget::onRemoveSet(int removed_index, int current_index)
{
    LibLumetGui::guardedCall(this, [&] {
        // A false result leaves the pages as they were, so nothing is stored or audited.
        if (!removePage(removed_index, current_index))
            return;
        storeCurrentPlotSet();
        addPagesAudit(QStringLiteral("2D-Dotplot page: plot page removed on page "));
    });
}

void Dotplot2dWidget::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    LibLumetGui::guardedCall(this, [&] { selectChambers(chamber_indexes, row_indexes); });
}

void Dotplot2dWidget::updateAxis(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] { updateAxisOfAllPlots(parameters); });
}

void Dotplot2dWidget::processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        auto channels = dataSet->channelIds();
        // Sorting makes the pairing independent of the order the data set lists channels; ids {7,
        // 3, 5} become {3, 5, 7}. With {4, 9}, all three plots get (4, 9); with {4}, they get (4,
        // 4).
        std::sort(channels.begin(), channels.end());
        assignChannelPairs(channels);
        updateAxisOfAllPlots(parameters);
        // The panel returns to duplex mode, and full colour mode is offered only when the data set
        // reports standard channels.
        zoningWidget->setColorMode(LibLumetQt::ColorModes::Duplex);
        zoningWidget->updateWidgetsVisbility();
        zoningWidget->enableFullColorMode(dataSet->hasStandardChannels());
    });
}

void Dotplot2dWidget::setZoningEditable(bool editable)
{
    zoningWidget->setEditControlsEnabled(editable);
}

struct Dotplot2dWidget::RenderedImage
{
    QImage image;
    QString path;
};

bool Dotplot2dWidget::exportTwoD(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& selec, const QString& file_name,
                                 const QString& output_dir)
{
    bool written = false;
    // `written` starts false for a null renderer, so the loop stops at once and nothing is drawn.
    // Otherwise the loop stops at the first image that fails. The chambers stay selected
    // afterwards.
    LibLumetGui::guardedCall(this, [&] {
        showChambers(selec);
        written = renderer != nullptr;
        for (const auto& [page, cell] : exportCells()) {
            if (!written)
                break;
            written = writeExportImage(renderExportImage(*renderer, page, cell, file_name, output_dir));
        }
    });
    return written;
}

std::vector<std::pair<std::size_t, GridCell>> Dotplot2dWidget::exportCells() const
{
    std::vector<std::pair<std::size_t, GridCell>> cells;
    // Example: two pages of three cells give six entries, (0, c) for page 0's cells followed by
    // (1, c) for page 1's, each in the order the page holds them.
    for (std::size_t page = 0; page < plotSets.size(); ++page) {
        for (const auto& [cell, entry] : plotSets[page])
            cells.emplace_back(page, cell);
    }
    return cells;
}

void Dotplot2dWidget::showChambers(const QList<LibLumet::Index>& chambers)
{
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
    // Each chamber index becomes its own RowId, so selectChambers gets both lists in the same
    // order.
    for (const auto chamber : chambers)
        rows.append(LibLumetQt::ExperimentMvc::RowId(chamber));
    selectChambers(chambers, rows);
}

Dotplot2dWidget::RenderedImage Dotplot2dWidget::renderExportImage(QwtPlotRenderer& renderer, std::size_t page,
                                                                  const GridCell& cell, const QString& file_name,
                                                                  const QString& output_dir)
{
    const auto& entry = plotSets.at(page).at(cell);
    // This plain path appears only in the failure log and in the returned entry when
    // channelPairImagePath throws.
    QString path = output_dir + QLatin1Char('/') + file_name;
    try {
        path = PlotPages::channelPairImagePath(output_dir, file_name, QStringLiteral("_Channel"), entry.xChannel,
                                               entry.yChannel, QString());
    } catch (const LibUtils::RuntimeError&) {
        logInfo(QStringLiteral("Failed to export 2D-dotplot using the following path:") + path);
        // A null image makes writeExportImage report failure without touching the disk.
        return {QImage(), path};
    }
    Dotplot2d* plot = plotAt(cell);
    const HeatmapSettings noHeatmap{false, 1};
    const auto heatmap = plot->heatmapSettings();
    // The export draws with HeatmapSettings{false, 1}. A plot already on those settings, or with
    // none, is left alone, which avoids two redraws.
    const bool hideHeatmap = heatmap && *heatmap != noHeatmap;
    // The navigation page is numbered from 1. It is remembered because apply below puts another
    // page's channels on the plot.
    const int shownPage = navigationPage();
    // Whatever happens to the image, the plot looks as it did.
    const auto restore = gsl::finally([&] {
        plot->setColorMode(zoningWidget->getCurrentColorMode());
        if (hideHeatmap)
            plot->updateHeatmapSettings(*heatmap);
        if (isPageNumber(shownPage))
            showPlotSet(shownPage - 1);
    });
    plot->setColorMode(LibLumetQt::ColorModes::Duplex);
    // Each heat-map change redraws the plot: an unchanged one is left alone.
    if (hideHeatmap)
        plot->updateHeatmapSettings(noHeatmap);
    // Puts the page's channels and bounds on the plot. An empty result from axisFor leaves the
    // axes as they are.
    PlotPages::apply(*plot, entry);
    const auto axis = PlotPages::axisFor(entry, axisParameters);
    if (!axis.isEmpty())
        plot->updateAxis(axis);
    plot->forceRedraw();
    return {PlotPages::renderPlotPicture(renderer, *plot), path};
}

bool Dotplot2dWidget::writeExportImage(const RenderedImage& rendered) const
{
    // Covers a refused path. That failure was already logged, so only a failed write is logged
    // here.
    if (rendered.image.isNull())
        return false;
    if (!PlotPages::writePlotPicture(rendered.image, rendered.path)) {
        logInfo(QStringLiteral("Failed to export 2D-dotplot, nothing has been generated in: ") + rendered.path);
        return false;
    }
    return true;
}

bool Dotplot2dWidget::exportFromWorker(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                       const QString& file_name, const QString& output_dir)
{
    std::vector<std::pair<std::size_t, GridCell>> cells;
    // Selecting chambers and reading the page list touch widgets and plot state, so both run on
    // the widget's thread.
    onThreadOf(this, [&] {
        showChambers(chambers);
        cells = exportCells();
    });
    // The null check comes after the selection, so the chambers end up selected even when nothing
    // is drawn, as in exportTwoD.
    if (renderer == nullptr)
        return false;
    for (const auto& plot : cells) {
        RenderedImage rendered;
        onThreadOf(this,
                   [&] { rendered = renderExportImage(*renderer, plot.first, plot.second, file_name, output_dir); });
        if (!writeExportImage(rendered))
            return false;
    }
    return true;
}

void Dotplot2dWidget::setupPlotExporter(PlotExporter& plotExporter)
{
    // The callback captures `this`, so the exporter must not call it once the page is destroyed.
    plotExporter.registerChamberExport(
        0, [this](QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                  const QString& baseName) { return exportChamberImages(renderer, chambers, directory, baseName); });
}

QString Dotplot2dWidget::exportChamberImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                             const QString& directory, const QString& baseName)
{
    // The folder is made before any image is drawn, even when the export then fails.
    const QString folder = PlotPages::makeExportFolder(directory, QStringLiteral("Dotplot2D"));
    // Comparing threads picks the path. The direct path would touch widgets from another thread,
    // and exportFromWorker called from this thread would block on itself.
    const bool written = QThread::currentThread() == thread() ? exportTwoD(renderer, chambers, baseName, folder)
                                                             : exportFromWorker(renderer, chambers, baseName, folder);
    if (!written) {
        logInfo(QStringLiteral("An image has failed to be saved into the Temp directory when writing: ") + baseName);
        throw LibUtils::RuntimeError(tr("An error has occured during 2D dot plot export. ").toStdWString());
    }
    return folder;
}

} // namespace Korvan::Gui

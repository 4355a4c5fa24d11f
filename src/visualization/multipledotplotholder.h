#pragma once

#include "visualization/plotnavigationwidget.h"
#include "visualization/dotplots/abstractplot.h"
#include "visualization/plotpageaccess.h"
#include "visualization/plotpagesupport.h"
#include "visualization/zoningwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/display/colormode.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/plotsets.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/fittingscrollarea.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QList>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <gsl/assert>
#include <gsl/narrow>

#include <exception>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace Korvan::Gui {

// A page of plots in a fixed grid around a centre widget (the zoning panel, when there is one),
// with numbered plot pages: every page remembers, per grid cell, what the plot there shows
// (channel or channel pair, bounds, and the histogram's count scale). The pages are the
// experiment's plot sets of the holder's kind; the navigation announces page switches, additions
// and removals, the holder carries them out.
//
// `Plot` is any plot class that offers what `PlotPages::capture` and `PlotPages::apply` use for
// `PlotSet`, plus `setColorMode`, `updateAxis` and `onChamberSelectionChanged`; when it has the
// signals `enteredPlot` and `leavedPlot` the zoning panel's legend follows the pointer.
//
// Page numbers from the navigation count from 1; the page vector and `currentPlotSet` from 0.
template <typename Plot, typename PlotSet>
class MultipleDotplotHolder
{
public:
    using Cell = LibLumetQt::Data::GridCell;
    using PlotPage = LibLumetQt::Data::PlotPage<PlotSet>;
    using PlotSets_t = std::vector<PlotPage>;
    using PlotMap = std::map<Cell, Plot*, LibLumetQt::Data::DummyPointCompare>;

    explicit MultipleDotplotHolder(LibLumetQt::Data::ExperimentDataSet* data_set)
        : dataSet(data_set)
    {
    }
    MultipleDotplotHolder(const MultipleDotplotHolder&) = delete;
    MultipleDotplotHolder& operator=(const MultipleDotplotHolder&) = delete;
    virtual ~MultipleDotplotHolder() = default;

    virtual void processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters) = 0;

    const PlotSets_t& pages() const { return plotSets; }
    int currentPageIndex() const { return currentPlotSet; }
    const PlotMap& plotMap() const { return plots; }
    ZoningWidget* zoningPanel() const { return zoningWidget; }
    const QList<LibLumetQt::AxisParameter>& heldAxisParameters() const { return axisParameters; }

    // Contract: a cell of the grid.
    Plot* plotAt(const Cell& cell) const
    {
        const auto found = plots.find(cell);
        Expects(found != plots.end());
        return found->second;
    }

    void setPlotsColorMode(LibLumetQt::ColorMode mode)
    {
        for (auto& [cell, plot] : plots)
            plot->setColorMode(mode);
    }

    void setControlsEnabled(bool enabled)
    {
        if (zoningWidget != nullptr)
            zoningWidget->setZoningControlsEnabled(enabled);
    }

    // Shows page `index`. Throws gsl::narrowing_error for a negative index; contract: an existing
    // page whose cells all hold a plot.
    void showPlotSet(int index)
    {
        const auto page = gsl::narrow<std::size_t>(index);
        Expects(page < plotSets.size());
        for (const auto& [cell, entry] : plotSets[page]) {
            Plot* plot = plotAt(cell);
            PlotPages::apply(*plot, entry);
            const auto axis = PlotPages::axisFor(entry, axisParameters);
            if (!axis.isEmpty())
                plot->updateAxis(axis);
        }
        currentPlotSet = index;
    }

    // The navigation's requests on a page of one-channel plots (see connectChannelPageNavigation):
    // a new page with channels the first page does not show, the removal of a page, the switch to
    // another. Errors are reported over the page.
    void handleNewPlotSet()
    {
        LibLumetGui::guardedCall(m_page, [&] {
            appendPageWithNewChannels();
            addPagesAudit(m_auditName + QStringLiteral(": new plot page added on page "));
        });
    }

    void handlePlotSetRemoved(int set_index, int current_index)
    {
        LibLumetGui::guardedCall(m_page, [&] {
            if (removePage(set_index, current_index))
                addPagesAudit(m_auditName + QStringLiteral(": plot page removed on page "));
        });
    }

    void handleSetToDisplay(int set_index, int previous_index)
    {
        LibLumetGui::guardedCall(m_page, [&] {
            if (changePage(set_index, previous_index))
                storeCurrentPlotSet();
        });
    }

protected:
    // The grid: margins 20, spacing 30, the centre at (1, 1) and every plot at its cell.
    void setupGridLayout(QWidget* page, QWidget* centre)
    {
        m_page = page;
        auto* grid = new QGridLayout;
        grid->setContentsMargins(20, 20, 20, 20);
        grid->setSpacing(30);
        if (centre != nullptr)
            grid->addWidget(centre, 1, 1);
        for (auto& [cell, plot] : plots) {
            // A plot may be shorter than it asks, down to its own minimum, so that on a short
            // window the zoning panel beside it keeps the height its controls need.
            if (centre != nullptr)
                plot->setMinimumHeight(plot->minimumSizeHint().height());
            grid->addWidget(plot, gsl::narrow<int>(cell.x), gsl::narrow<int>(cell.y));
            connectToPanel(plot);
        }
        // The plot columns share the width alike, so that the plots beside the panel are not
        // squeezed.
        for (int line = 0; line < 2; ++line) {
            grid->setColumnStretch(line, 1);
            grid->setRowStretch(line, 1);
        }
        // The plots and the panel keep their minimum height; a window too short for them scrolls
        // the page rather than squeezing the panel's controls over each other.
        auto* content = new QWidget;
        content->setLayout(grid);
        auto* outer = new QVBoxLayout(page);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new LibLumetGui::FittingScrollArea(content));
        if (zoningWidget != nullptr && m_navigation == nullptr)
            m_navigation = zoningWidget->plotNavigation();
    }

    // After setupGridLayout: the zoning panel's page navigation drives the handlers above, whose
    // audit lines begin with `auditName`.
    void connectChannelPageNavigation(const QString& auditName)
    {
        Expects(zoningWidget != nullptr && m_page != nullptr);
        m_auditName = auditName;
        QObject::connect(zoningWidget, &ZoningWidget::setToDisplayChanged, m_page,
                         [this](int set_index, int previous_index) { handleSetToDisplay(set_index, previous_index); });
        QObject::connect(zoningWidget, &ZoningWidget::addSet, m_page, [this] { handleNewPlotSet(); });
        QObject::connect(zoningWidget, &ZoningWidget::removeCurrentSet, m_page,
                         [this](int removed_index, int current_index) { handlePlotSetRemoved(removed_index, current_index); });
    }

    // For a holder without zoning panel, the navigation that numbers its pages.
    void setNavigation(PlotNavigationWidget* navigation) { m_navigation = navigation; }

    // The navigation's current page (from 1); 0 without navigation.
    int navigationPage() const { return m_navigation == nullptr ? 0 : m_navigation->currentPage(); }

    bool isPageNumber(int number) const
    {
        return number >= 1 && static_cast<std::size_t>(number) <= plotSets.size();
    }

    // The plots' bounds and channels into the entries of page `index` (from 0).
    void capturePage(std::size_t index)
    {
        Expects(index < plotSets.size());
        for (auto& [cell, entry] : plotSets[index])
            PlotPages::capture(*plotAt(cell), entry);
    }

    // The shown page from the plots, then every page into the experiment. The navigation may be
    // ahead of the pages (before the first load, or on a page the holder could not add): then
    // nothing is stored.
    void storeCurrentPlotSet()
    {
        const int page = navigationPage();
        if (!isPageNumber(page))
            return;
        capturePage(static_cast<std::size_t>(page - 1));
        PlotPages::storePages(dataSet, plotSets);
    }

    // Keeps what the plots show in the page left, then shows the new one (both from 1).
    // Numbers outside the pages are logged and change nothing.
    bool changePage(int set_index, int previous_index)
    {
        if (!isPageNumber(set_index) || !isPageNumber(previous_index)) {
            logUnknownPage(set_index);
            return false;
        }
        capturePage(static_cast<std::size_t>(previous_index - 1));
        showPlotSet(set_index - 1);
        return true;
    }

    // Erases page `removed_index` (from 1) and shows page `current_index` (from 0).
    bool removePage(int removed_index, int current_index)
    {
        if (!isPageNumber(removed_index)) {
            logUnknownPage(removed_index);
            return false;
        }
        plotSets.erase(plotSets.begin() + (removed_index - 1));
        if (current_index >= 0 && static_cast<std::size_t>(current_index) < plotSets.size())
            showPlotSet(current_index);
        return true;
    }

    // A page with what every plot shows now; an empty page when there was none yet.
    void appendPlotPage()
    {
        PlotPage page;
        if (!plotSets.empty()) {
            for (auto& [cell, plot] : plots)
                PlotPages::capture(*plot, page[cell]);
        }
        plotSets.push_back(std::move(page));
    }

    // For one-channel plots: each plot, in cell order, gets the lowest channel that the first
    // page does not show yet, over x 0 to 65000 and the channel's range; once every channel is
    // used, what the plot shows now.
    void appendPageWithNewChannels()
    {
        const auto parameters = LibLumetQt::Data::axisParametersOf(dataSet);
        auto channels = dataSet->channelIds();
        std::sort(channels.begin(), channels.end());
        std::vector<std::uint64_t> used;
        if (!plotSets.empty()) {
            for (const auto& [cell, entry] : plotSets.front())
                used.push_back(entry.channel);
        }
        PlotPage page;
        for (auto& [cell, plot] : plots) {
            PlotSet entry{};
            const auto unused = std::find_if(channels.begin(), channels.end(), [&used](std::uint64_t channel) {
                return std::find(used.begin(), used.end(), channel) == used.end();
            });
            if (unused != channels.end()) {
                used.push_back(*unused);
                entry.channel = *unused;
                const auto parameter = PlotPages::parameterOf(parameters, *unused);
                entry.bounds = LibLumetQt::Data::PlotBounds{
                    0.0, PlotPages::newPageRange, parameter ? static_cast<double>(parameter->min) : 0.0,
                    parameter ? static_cast<double>(parameter->max) : PlotPages::newPageRange};
            } else {
                PlotPages::capture(*plot, entry);
            }
            if constexpr (std::is_same_v<PlotSet, LibLumetQt::Data::HistogramPlotSet>)
                entry.linearScale = true;
            page[cell] = entry;
        }
        plotSets.push_back(std::move(page));
    }

    // Pages read with the experiment or from a plot-settings file: an empty list keeps the pages
    // held (the experiment's default pages when there are none). A list the holder cannot show is refused with a warning for the experiment's default
    // pages. Pages without bounds are completed and then handed to the experiment at once. Shows
    // the first page and tells the navigation. Throws gsl::narrowing_error for a page count
    // beyond int.
    void loadPlotPages(const PlotSets_t& sets, const QString& pageName)
    {
        (void)gsl::narrow<int>(sets.size());
        bool store = false;
        if (!sets.empty() && &sets != &plotSets) {
            const QString problem = problemOf(sets);
            if (problem.isEmpty()) {
                plotSets = sets;
            } else {
                PlotPages::warnRefusedPages(pageName, problem);
                PlotPages::defaultPages(plotSets, dataSet->channelIds());
                store = true;
            }
        }
        // A holder never stays without pages while the experiment has channels: the navigation
        // always counts at least one.
        if (plotSets.empty() && !dataSet->channelIds().empty()) {
            PlotPages::defaultPages(plotSets, dataSet->channelIds());
            store = true;
        }
        const auto parameters = LibLumetQt::Data::axisParametersOf(dataSet);
        for (auto& page : plotSets) {
            for (auto& [cell, entry] : page)
                store = PlotPages::completeBounds(entry, parameters) || store;
        }
        if (store) {
            // Bounds taken from the channels' ranges, or default pages in place of refused ones,
            // are what every opening of the file gives again: the user has changed nothing.
            const bool modified = dataSet->isModified();
            PlotPages::storePages(dataSet, plotSets);
            if (!modified)
                dataSet->setModified(false);
        }
        if (!plotSets.empty())
            showPlotSet(0);
        // The pages held, which are those handed in unless the list was empty.
        if (!plotSets.empty() && zoningWidget != nullptr)
            zoningWidget->numberOfPlotPagesChanged(gsl::narrow<int>(plotSets.size()), 1);
    }

    // Keeps the list, hands it to every plot, then shows the current page again so that its
    // bounds win over the plots' defaults.
    void updateAxisOfAllPlots(const QList<LibLumetQt::AxisParameter>& parameters)
    {
        axisParameters = parameters;
        for (auto& [cell, plot] : plots)
            plot->updateAxis(parameters);
        if (static_cast<std::size_t>(currentPlotSet) < plotSets.size())
            showPlotSet(currentPlotSet);
    }

    // For one-channel plots: the experiment's channels handed to the plots in turn, the axes and
    // the single-colour mode. Without channels there is nothing to show and the plots keep what
    // they had: answers false.
    bool showChannelsInTurn(const QList<LibLumetQt::AxisParameter>& parameters)
    {
        const auto channels = dataSet->channelIds();
        if (channels.empty())
            return false;
        std::size_t k = 0;
        for (auto& [cell, plot] : plots)
            plot->setChannel(channels[k++ % channels.size()]);
        updateAxisOfAllPlots(parameters);
        zoningWidget->setColorMode(LibLumetQt::ColorModes::Simplex);
        zoningWidget->updateWidgetsVisbility();
        return true;
    }

    void selectChambers(const QList<LibLumet::Index>& chambers,
                        const QList<LibLumetQt::ExperimentMvc::RowId>& rows)
    {
        if (zoningWidget != nullptr)
            zoningWidget->onChamberSelectionChanged(chambers);
        for (auto& [cell, plot] : plots)
            plot->onChamberSelectionChanged(chambers, rows);
    }

    // `start` followed by the navigation's page, ", total of pages is now: " and the page count.
    void addPagesAudit(const QString& start)
    {
        dataSet->addAuditTrailEntry((start + QString::number(navigationPage()) +
                                     QStringLiteral(", total of pages is now: ") + QString::number(plotSets.size()))
                                        .toStdWString());
    }

    // The image export of one-channel pages: the page shows the chambers, then the plot of the
    // first cell takes every channel of the experiment in turn and is rendered into the sub-folder
    // `folderName` of `directory` as base name + `stem` + channel number + ".png", with events
    // processed between images. The page shown before is shown again, also when an image fails
    // (LibUtils::RuntimeError with `failureMessage`). Returns the sub-folder.
    //
    // The plots redraw once per image and once more at the end instead of after every change, and
    // each picture is written while the next one renders.
    QString exportChannelImages(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers,
                                const QString& directory, const QString& baseName, const QString& folderName,
                                const QString& stem, const QString& failureMessage)
    {
        Expects(renderer != nullptr);
        // Released last, after the shown page is back: the plots then redraw once, as shown.
        const auto held = holdPlotRedraws();
        const auto ordered = PlotPages::inDisplayOrder(*dataSet, chambers);
        QList<LibLumetQt::ExperimentMvc::RowId> rows;
        for (const auto chamber : ordered)
            rows.append(LibLumetQt::ExperimentMvc::RowId(chamber));
        selectChambers(ordered, rows);
        const QString folder = PlotPages::makeExportFolder(directory, folderName);
        const int shownPage = navigationPage();
        const auto restore = [this, shownPage] {
            if (isPageNumber(shownPage))
                showPlotSet(shownPage - 1);
        };
        try {
            Plot* plot = plotAt(Cell{0, 0});
            const auto parameters = LibLumetQt::Data::axisParametersOf(dataSet);
            PlotPages::PictureWriter writer;
            for (const auto& parameter : parameters) {
                plot->setChannel(parameter.channelId);
                plot->updateAxis(parameters);
                plot->forceRedraw();
                const QString path =
                    PlotPages::channelImagePath(folder, baseName, stem, parameter.channelId, failureMessage);
                if (!writer.write(PlotPages::renderPlotPicture(*renderer, *plot), path).isEmpty())
                    throw LibUtils::RuntimeError(failureMessage.toStdWString());
                QCoreApplication::processEvents();
            }
            if (!writer.finish().isEmpty())
                throw LibUtils::RuntimeError(failureMessage.toStdWString());
        } catch (...) {
            restore();
            throw;
        }
        restore();
        return folder;
    }

    // Holds the redraws of every plot until the result goes (Visualization::Dotplots::RedrawHold);
    // plots without the redraw protocol redraw as they always do.
    [[nodiscard]] std::unique_ptr<Visualization::Dotplots::RedrawHold> holdPlotRedraws()
    {
        std::vector<Visualization::Dotplots::AbstractPlot*> held;
        if constexpr (std::is_base_of_v<Visualization::Dotplots::AbstractPlot, Plot>) {
            for (auto& [cell, plot] : plots)
                held.push_back(plot);
        }
        return std::make_unique<Visualization::Dotplots::RedrawHold>(std::move(held));
    }

    PlotMap plots;
    ZoningWidget* zoningWidget = nullptr;
    QList<LibLumetQt::AxisParameter> axisParameters;
    LibLumetQt::Data::ExperimentDataSet* dataSet;
    PlotSets_t plotSets;
    int currentPlotSet = 0;

private:
    void connectToPanel(Plot* plot)
    {
        if (zoningWidget == nullptr)
            return;
        if constexpr (requires { &Plot::enteredPlot; })
            QObject::connect(plot, &Plot::enteredPlot, zoningWidget, &ZoningWidget::updateRosaceImageOneChannel);
        if constexpr (requires { &Plot::leavedPlot; })
            QObject::connect(plot, &Plot::leavedPlot, zoningWidget, &ZoningWidget::resetRosaceImage);
        if constexpr (requires { &Plot::onZoningSwitched; })
            QObject::connect(zoningWidget, &ZoningWidget::zoningSwitched, plot, &Plot::onZoningSwitched);
        else
            QObject::connect(zoningWidget, &ZoningWidget::zoningSwitched, plot, &Plot::forceRedraw);
    }

    QString problemOf(const PlotSets_t& sets) const
    {
        PlotPages::CellSet cells;
        for (const auto& [cell, plot] : plots)
            cells.insert(cell);
        const auto channels = dataSet->channelIds();
        for (const auto& page : sets) {
            if (auto problem = PlotPages::pageProblem(page, cells, channels); !problem.isEmpty())
                return problem;
        }
        return {};
    }

    static void logUnknownPage(int number)
    {
        LibUtils::log(L"Plot page " + std::to_wstring(number) + L" does not exist; the page shown stays",
                      LibUtils::Severity::error);
    }

    PlotNavigationWidget* m_navigation = nullptr;
    // The widget the grid is laid on, over which errors are reported.
    QWidget* m_page = nullptr;
    QString m_auditName;
};

} // namespace Korvan::Gui

#pragma once

#include "pages/results/abstractviewresultsplot.h"
#include "pages/results/linearlogwidget.h"
#include "pages/results/populationimages.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Korvan::Gui {

// The result graph base over one plot type, which offers changePopulationId, changeAxisScale,
// populationId and the plot base's onChamberSelectionChanged. The plots, made without parent by
// the concrete class, become children of the widget with its layout.
template <typename Plot>
class ViewResultsPlot : public AbstractViewResultsPlot
{
public:
    ViewResultsPlot(std::vector<Plot*> plotList, LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
        : AbstractViewResultsPlot(dataSet, parent)
        , m_plots(std::move(plotList))
    {
    }

    // New plots on the data set, without parent, named in order.
    static std::vector<Plot*> createPlots(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                          std::initializer_list<const char*> objectNames)
    {
        std::vector<Plot*> plots;
        for (const char* name : objectNames) {
            auto* plot = new Plot(dataSet);
            plot->setObjectName(QString::fromLatin1(name));
            plots.push_back(plot);
        }
        return plots;
    }

    std::vector<QWidget*> plots() const override { return {m_plots.begin(), m_plots.end()}; }
    const std::vector<Plot*>& typedPlots() const { return m_plots; }

    // Keeps two plots from showing the same population: a plot whose population an earlier plot
    // already shows moves to the lowest population no earlier plot uses, through its box of the
    // scale panel; it keeps its own when every population is used.
    void ensureDistinctPopulations()
    {
        std::vector<std::size_t> used;
        const std::size_t count = m_dataSet->populationCount();
        for (std::size_t i = 0; i < m_plots.size(); ++i) {
            const auto population = m_plots[i]->populationId();
            if (!population)
                continue;
            if (std::find(used.begin(), used.end(), population->position) == used.end()) {
                used.push_back(population->position);
                continue;
            }
            for (std::size_t candidate = 0; candidate < count; ++candidate) {
                if (std::find(used.begin(), used.end(), candidate) == used.end()) {
                    m_scalePanel->setPopulationSelection(i, LibLumetQt::Population::Index(candidate));
                    used.push_back(candidate);
                    break;
                }
            }
        }
    }

    void applyChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes) override
    {
        m_dataSet->onChamberSelectionChanged(indexes);
        const auto chambers = m_dataSet->selectedChambers();
        const auto rows = m_dataSet->selectedRows();
        for (auto* plot : m_plots)
            plot->onChamberSelectionChanged(chambers, rows);
    }

    void setPlotPopulation(std::size_t plot, boost::optional<LibLumetQt::Population::Index> population) override
    {
        Expects(plot < m_plots.size());
        m_plots[plot]->changePopulationId(population);
    }

    void setPlotScale(std::size_t plot, bool is_linear) override
    {
        Expects(plot < m_plots.size());
        m_plots[plot]->changeAxisScale(is_linear);
    }

protected:
    // The image export of the first plot, one image per population (see exportPopulationImages).
    QString exportFirstPlot(QwtPlotRenderer* renderer, const QList<LibLumet::Index>& chambers, const QString& directory,
                            const QString& folderName, const std::function<QString(const QString&)>& fileName)
    {
        auto* plot = m_plots.front();
        const PopulationImageExport target{
            this, plot,
            // Both plot types redraw at once when their population changes.
            [plot](int population) {
                if (population < 0)
                    plot->changePopulationId(boost::none);
                else
                    plot->changePopulationId(LibLumetQt::Population::Index(static_cast<std::size_t>(population)));
            },
            [plot] { return plot->populationId() ? static_cast<int>(plot->populationId()->position) : -1; }};
        return exportPopulationImages(target, *m_dataSet, renderer, chambers, directory, folderName, fileName);
    }

private:
    std::vector<Plot*> m_plots;
};

} // namespace Korvan::Gui

#pragma once

#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/populationindex.h"

#include <boost/optional.hpp>

#include <QList>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class LinearLogWidget;

// The part of the result graph tabs that does not depend on the plot type: the plots in a
// two-column grid, the scale panel (one box per plot) in the last cell with an optional side
// panel beside it, and the slots through which the pages reach them. What the user picks in box
// i goes to plot i; a chamber selection goes to every plot.
class AbstractViewResultsPlot : public QWidget
{
    Q_OBJECT

public:
    AbstractViewResultsPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    virtual std::vector<QWidget*> plots() const = 0;
    virtual void applyChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes) = 0;
    virtual void setPlotPopulation(std::size_t plot, boost::optional<LibLumetQt::Population::Index> population) = 0;
    virtual void setPlotScale(std::size_t plot, bool is_linear) = 0;
    LinearLogWidget* scalePanel() const { return m_scalePanel; }

public slots:
    void onChamberSelectionChanged(const QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void setPopulationSelection(std::size_t channel_id, Korvan::LibLumetQt::Population::Index population_index);

protected:
    // Asked once, by buildLayout: the widget right of the scale panel, or null.
    virtual QWidget* sidePanel() = 0;

    // Called once by the concrete constructor, once the plots are in place.
    void buildLayout(LibLumetQt::Data::ExperimentDataSet* dataSet);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LinearLogWidget* m_scalePanel = nullptr;
};

} // namespace Korvan::Gui

/*
 * Lays out the result graph tabs and routes selection and scale panel choices to the concrete
 * plots. buildLayout asks the subclass for its plots and side panel, and puts the plots in a
 * two-column grid. It creates the scale panel and wires each box to the plot with the same index.
 * The public slots run the matching virtual or panel call under guardedCall. buildLayout must have
 * run before setPopulationSelection, because that slot goes through m_scalePanel.
 */
#include "pages/results/abstractviewresultsplot.h"

#include "pages/results/linearlogwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Korvan::Gui {

AbstractViewResultsPlot::AbstractViewResultsPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
}

void AbstractViewResultsPlot::onChamberSelectionChanged(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    // This slot and setChamberSelection both end in the same subclass applyChamberSelection, so
    // callers of either see the same effect.
    LibLumetGui::guardedCall(this, [&] { applyChamberSelection(indexes); });
}

void AbstractViewResultsPlot::setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    LibLumetGui::guardedCall(this, [&] { applyChamberSelection(indexes); });
}

void AbstractViewResultsPlot::setPopulationSelection(std::size_t channel_id, LibLumetQt::Population::Index population_index)
{
    LibLumetGui::guardedCall(this, [&] { m_scalePanel->setPopulationSelection(channel_id, population_index); });
}

void AbstractViewResultsPlot::buildLayout(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    auto* outer = new QHBoxLayout();
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(30);
    const auto widgets = plots();
    for (std::size_t i = 0; i < widgets.size(); ++i)
        grid->addWidget(widgets[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    // setPopulationSelection goes through this pointer, so that slot can only be used from here
    // on.
    m_scalePanel = new LinearLogWidget(dataSet);
    connect(m_scalePanel, &LinearLogWidget::populationSelectionChanged, this,
            [this](std::size_t box, boost::optional<LibLumetQt::Population::Index> population) {
                LibLumetGui::guardedCall(this, [&] { setPlotPopulation(box, population); });
            });
    connect(m_scalePanel, &LinearLogWidget::scaleChanged, this, [this](std::size_t box, bool isLinear) {
        LibLumetGui::guardedCall(this, [&] { setPlotScale(box, isLinear); });
    });
    // A panel built on a loaded experiment already shows populations: the plots take them now.
    for (std::size_t i = 0; i < widgets.size() && i < LinearLogWidget::rowCount; ++i)
        setPlotPopulation(i, m_scalePanel->currentPopulation(i));
    // Asked only here. A null side panel leaves the scale panel alone in the column.
    QWidget* side = sidePanel();
    // The side panel goes under the scale panel rather than beside it: side by side they made the
    // last column so wide that the plots of the first one were squeezed and their titles wrapped.
    auto* panels = new QVBoxLayout();
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(30);
    panels->addWidget(m_scalePanel);
    if (side != nullptr)
        panels->addWidget(side);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(30);
    row->addStretch(1);
    // The stretches of 1, 2 and 1 give the panels about half the cell's width, centred between two
    // equal gaps.
    row->addLayout(panels, 2);
    row->addStretch(1);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(30);
    column->addStretch(0);
    column->addLayout(row);
    column->addStretch(0);
    // This fills the cell left free by the plot loop.
    grid->addLayout(column, 1, 1);
    outer->addLayout(grid, 1);
    // Equal stretch lets both plot columns share the width evenly, whatever the panels in column 1
    // ask for.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setLayout(outer);
}

} // namespace Korvan::Gui

#include "visualization/dotplots/abstractplot.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

AbstractPlot::AbstractPlot(LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

AbstractPlot::~AbstractPlot() = default;

int AbstractPlot::currentSelectionSize() const
{
    return gsl::narrow<int>(m_chambers.size());
}

void AbstractPlot::requestRedraw()
{
    m_dirty = true;
    if (m_holds == 0 && isVisible())
        redraw();
}

void AbstractPlot::releaseRedraws()
{
    Expects(m_holds > 0);
    if (--m_holds == 0 && m_dirty && isVisible())
        redraw();
}

void AbstractPlot::onChamberSelectionChanged(const QList<LibLumet::Index>& chambers,
                                             const QList<LibLumetQt::ExperimentMvc::RowId>& rows)
{
    m_chambers.assign(chambers.begin(), chambers.end());
    m_rows.assign(rows.begin(), rows.end());
    requestRedraw();
}

void AbstractPlot::setSelection(std::vector<LibLumet::Index> chambers, std::vector<LibLumetQt::ExperimentMvc::RowId> rows)
{
    m_chambers = std::move(chambers);
    m_rows = std::move(rows);
    m_dirty = true;
}

RedrawHold::RedrawHold(std::vector<AbstractPlot*> plots)
    : m_plots(std::move(plots))
{
    for (auto* plot : m_plots)
        plot->holdRedraws();
}

RedrawHold::~RedrawHold()
{
    for (auto* plot : m_plots) {
        // The plots log what fails in a redraw and stay dirty; nothing may leave a destructor.
        try {
            plot->releaseRedraws();
        } catch (...) { // NOLINT(bugprone-empty-catch)
        }
    }
}

} // namespace Korvan::Gui::Visualization::Dotplots

#include "visualization/dotplots/abstractplot.h"

#include <gsl/assert>
#include <gsl/narrow>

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
    if (isVisible())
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

} // namespace Korvan::Gui::Visualization::Dotplots

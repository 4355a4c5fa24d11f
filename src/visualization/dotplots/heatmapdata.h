#pragma once

#include "libutils/memberfunctionbinder.h"
#include "libzavcore/image.h"

#include <qwt_raster_data.h>

#include <QPointF>

#include <cstddef>
#include <utility>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots {

// The droplet density of a two-channel plot: droplets counted in square cells of 10 fluorescence
// units over a grid reaching 1.1 times the largest coordinates, smoothed by a Gaussian kernel of 5
// cells and scaled into [0, 1]. Points left of or below the origin are not counted.
//
// Qwt 6.1 cannot override the raster's intervals: the Z interval is set to [0, 1] and X and Y stay
// invalid, so that the raster covers the whole canvas.
class HeatmapData : public QwtRasterData, private LibUtils::MemberFunctionBinder<HeatmapData>
{
public:
    // Throws gsl::narrowing_error when more than 2^24 points share one cell (a float count would
    // no longer be exact).
    HeatmapData(const std::vector<QPointF>& points, std::size_t colorScale);
    ~HeatmapData() override;

    // At a plot position: the cell's density, capped at 1 - (g - 1) / 100 and multiplied by g,
    // g being 10 times the colour scale. 0 outside the grid.
    double value(double x, double y) const override;

    // The normalised density of a cell (column, row); contract: inside the grid.
    double density(std::size_t column, std::size_t row) const;
    std::size_t columns() const { return m_density.cols(); }
    std::size_t rows() const { return m_density.rows(); }

    static constexpr double cellWidth = 10.0;

private:
    // Contract: both coordinates >= 0.
    std::pair<std::size_t, std::size_t> cellOf(QPointF point) const;

    std::size_t m_colorScale;
    LibImageProcessing::Image m_density;
};

} // namespace Korvan::Gui::Visualization::Dotplots

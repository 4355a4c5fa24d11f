#include "visualization/dotplots/heatmapdata.h"

#include "liblumetqt/display/channelpairs.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

constexpr double gridMargin = 1.1;
constexpr std::size_t kernelSize = 31;
constexpr double kernelSigma = 5.0;
// The largest count a float holds exactly.
constexpr float largestExactCount = 16777216.0F;

bool isCounted(QPointF point)
{
    return point.x() >= 0 && point.y() >= 0;
}

} // namespace

HeatmapData::HeatmapData(const std::vector<QPointF>& points, std::size_t colorScale)
    : m_colorScale(colorScale)
{
    setInterval(Qt::ZAxis, QwtInterval(0.0, 1.0));
    double largestX = -1;
    double largestY = -1;
    bool anyCounted = false;
    for (const auto& point : points) {
        largestX = std::max(largestX, point.x());
        largestY = std::max(largestY, point.y());
        anyCounted = anyCounted || isCounted(point);
    }
    if (!anyCounted)
        return;

    const auto columns = LibLumetQt::roundNarrowToSize(std::floor(gridMargin * largestX / cellWidth)) + 1;
    const auto rows = LibLumetQt::roundNarrowToSize(std::floor(gridMargin * largestY / cellWidth)) + 1;
    auto counts = LibImageProcessing::filledImage({columns, rows}, 0.0);
    const auto cell = bindToInstance(this, &HeatmapData::cellOf);
    for (const auto& point : points) {
        if (!isCounted(point))
            continue;
        const auto [column, row] = cell(point);
        const auto count = static_cast<float>(counts.value({column, row}));
        if (count >= largestExactCount)
            throw gsl::narrowing_error();
        counts.setValue({column, row}, count + 1.0F);
    }
    // One matrix less at the peak: the counts go as soon as they are blurred.
    auto blurred = LibImageProcessing::gaussianBlur(counts, kernelSize, kernelSigma);
    counts = LibImageProcessing::Image();
    m_density = LibImageProcessing::normalize(blurred, 0.0, 1.0);
}

HeatmapData::~HeatmapData() = default;

std::pair<std::size_t, std::size_t> HeatmapData::cellOf(QPointF point) const
{
    Expects(isCounted(point));
    return {LibLumetQt::roundNarrowToSize(std::floor(point.x() / cellWidth)),
            LibLumetQt::roundNarrowToSize(std::floor(point.y() / cellWidth))};
}

double HeatmapData::value(double x, double y) const
{
    if (!(x >= 0) || !(y >= 0) || m_density.empty())
        return 0.0;
    // Beyond the grid (and beyond any size a cell index can take).
    if (x / cellWidth >= static_cast<double>(columns()) || y / cellWidth >= static_cast<double>(rows()))
        return 0.0;
    const auto [column, row] = cellOf(QPointF(x, y));
    if (column >= columns() || row >= rows())
        return 0.0;
    const double g = 10.0 * static_cast<double>(m_colorScale);
    return std::min(1.0 - (g - 1.0) * 0.01, density(column, row)) * g;
}

double HeatmapData::density(std::size_t column, std::size_t row) const
{
    Expects(column < columns() && row < rows());
    return m_density.value({column, row});
}

} // namespace Korvan::Gui::Visualization::Dotplots

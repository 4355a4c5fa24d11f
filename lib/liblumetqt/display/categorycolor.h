#pragma once

#include <QColor>

#include <cstddef>

namespace Korvan::LibLumetQt {

namespace Data {
class ExperimentDataSet;
}

// The colour of a one-channel plot's droplet category: the highlight for the selected population,
// the zone colours for blue-green-red experiments, else dark grey or the plotted channel's colour.
QColor categoryColor1d(const Data::ExperimentDataSet& dataSet, std::size_t category, std::size_t channel,
                       const QColor& highlight);
// The same for a two-channel plot: for other channels dark grey, the x or the y channel's colour,
// or pale grey when both are positive.
QColor categoryColor2d(const Data::ExperimentDataSet& dataSet, std::size_t category, std::size_t xChannel,
                       std::size_t yChannel, const QColor& highlight);

} // namespace Korvan::LibLumetQt

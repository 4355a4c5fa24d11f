/*
 * Picks a plot colour for a droplet category: category 0 is the caller's highlight, experiments
 * with standard channels read the zone colour table from category 1 on, and other experiments use
 * dark grey for category 1 and channel colours above it.
 */
#include "liblumetqt/display/categorycolor.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>
#include <gsl/narrow>

namespace Korvan::LibLumetQt {

namespace {

const QColor& zoneColor(std::size_t category)
{
    // Example: category 3 reads zoneColors[2]; category 0 wraps to the largest size_t, which
    // gsl::narrow rejects by throwing.
    const auto position = gsl::narrow<int>(category - 1);
    Expects(position >= 0 && static_cast<std::size_t>(position) < zoneColors.size());
    return zoneColors[static_cast<std::size_t>(position)];
}

} // namespace

QColor categoryColor1d(const Data::ExperimentDataSet& dataSet, std::size_t category, std::size_t channel,
                       const QColor& highlight)
{
    if (category == 0)
        return highlight;
    if (dataSet.hasStandardChannels())
        return zoneColor(category);
    if (category == 1)
        return QColor(InterfaceColors::darkGrey);
    // Every category above 1 takes the plotted channel's colour.
    return dataSet.channelColor(channel);
}

QColor categoryColor2d(const Data::ExperimentDataSet& dataSet, std::size_t category, std::size_t xChannel,
                       std::size_t yChannel, const QColor& highlight)
{
    if (category == 0)
        return highlight;
    if (dataSet.hasStandardChannels())
        return zoneColor(category);
    switch (category) {
    case 1:
        return QColor(InterfaceColors::darkGrey);
    case 2:
        return dataSet.channelColor(xChannel);
    case 3:
        return dataSet.channelColor(yChannel);
    // Any category above 3 is pale grey.
    default:
        return InterfaceColors::paleGreyColor;
    }
}

} // namespace Korvan::LibLumetQt

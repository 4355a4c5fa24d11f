/*
 * Categorises a droplet for a one-channel plot by visiting the zoning variant. Polygon zonings
 * only mark membership of the selected zones. Threshold zonings decode the droplet's zone into
 * channel states with the shared rules and map it to a colour index. That index depends on the
 * colour mode and on whether the data set has standard channels.
 */
#include "liblumetqt/display/dropletcategory1d.h"

#include "liblumetqt/display/dropletcategoryrules.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt {

using namespace DropletCategoryRules;

DropletCategory1d::DropletCategory1d(const Data::ExperimentDataSet* dataSet, ColorMode colorMode,
                                     std::vector<std::uint64_t> dropletZones, std::uint64_t channel,
                                     std::vector<std::uint64_t> selectedZones)
    : dataSet(dataSet)
    , colorMode(colorMode)
    , dropletZones(std::move(dropletZones))
    , channel(channel)
    , selectedZones(std::move(selectedZones))
{
    Expects(dataSet != nullptr);
}

std::size_t DropletCategory1d::operator()(const Zoning::Polygons&) const
{
    // Category 0 when any of the droplet's zones is selected; an empty zone list gives 1.
    return containsAny(dropletZones, selectedZones) ? 0 : 1;
}

std::size_t DropletCategory1d::operator()(const Zoning::PosNegThreshold&) const
{
    const auto channels = dataSet->channelIds();
    const auto position = channelPosition(channels, channel);
    const auto zone = thresholdZone(dropletZones);
    // A channel absent from the data set, or a droplet without a threshold zone, falls back to 1.
    if (!position || !zone)
        return 1;
    if (colorMode == ColorModes::PopulationSelection)
        return contains(selectedZones, *zone) ? 0 : 1;
    // Example with standard channels outside Full mode: a positive plotted channel at position 1
    // gives 2^1 + 1 = 3.
    const bool positive = isPositiveIn(*zone, channels, channel);
    if (dataSet->hasStandardChannels()) {
        if (colorMode == ColorModes::Full)
            return *zone + 1;
        // The category of the one zone where only the plotted channel is positive.
        return positive ? powerOfTwo(*position) + 1 : 1;
    }
    // Without standard channels only two colours remain: 2 for positive, 1 for negative.
    return positive ? 2 : 1;
}

std::size_t DropletCategory1d::operator()(const Zoning::Zoning& zoning) const
{
    // std::visit calls the overload matching the alternative the zoning holds.
    return std::visit(*this, zoning);
}

} // namespace Korvan::LibLumetQt

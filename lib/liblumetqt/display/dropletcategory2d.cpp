/*
 * Categorises a droplet for a two-channel plot, visiting the zoning variant like its one-channel
 * counterpart. For thresholds, population mode tests the droplet's zone against the selection, and
 * with standard channels every mode but Duplex uses the zone directly. Duplex keeps only the
 * positivity of the two plotted channels. Data sets without standard channels get four fixed
 * colours from the two positivities.
 */
#include "liblumetqt/display/dropletcategory2d.h"

#include "liblumetqt/display/dropletcategoryrules.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt {

using namespace DropletCategoryRules;

DropletCategory2d::DropletCategory2d(const Data::ExperimentDataSet* dataSet, ColorMode colorMode,
                                     std::vector<std::uint64_t> dropletZones, std::uint64_t xChannel,
                                     std::uint64_t yChannel, std::vector<std::uint64_t> selectedZones)
    : dataSet(dataSet)
    , colorMode(colorMode)
    , dropletZones(std::move(dropletZones))
    , xChannel(xChannel)
    , yChannel(yChannel)
    , selectedZones(std::move(selectedZones))
{
    Expects(dataSet != nullptr);
}

std::size_t DropletCategory2d::operator()(const Zoning::Polygons&) const
{
    return containsAny(dropletZones, selectedZones) ? 0 : 1;
}

std::size_t DropletCategory2d::operator()(const Zoning::PosNegThreshold&) const
{
    const auto zone = thresholdZone(dropletZones);
    // Droplets zoned by polygons carry no threshold zone and get 1.
    if (!zone)
        return 1;
    if (colorMode == ColorModes::PopulationSelection)
        return contains(selectedZones, *zone) ? 0 : 1;
    // The channel list is only read once the selection case is ruled out.
    const auto channels = dataSet->channelIds();
    if (!dataSet->hasStandardChannels()) {
        if (!channelPosition(channels, xChannel) || !channelPosition(channels, yChannel))
            return 1;
        const bool x = isPositiveIn(*zone, channels, xChannel);
        const bool y = isPositiveIn(*zone, channels, yChannel);
        // Both positive gives 4, x only 2, y only 3, neither 1.
        return x && y ? 4 : x ? 2 : y ? 3 : 1;
    }
    if (colorMode != ColorModes::Duplex)
        return *zone + 1;
    // The zone restricted to the two plotted channels; a channel plotted on both axes counts once,
    // so the category stays one of the eight zone colours.
    std::vector<std::uint64_t> plotted{xChannel};
    if (yChannel != xChannel)
        plotted.push_back(yChannel);
    // Starts from 1, the zone with no plotted channel positive. Example: x at position 0 and y at
    // position 2, both positive, give 1 + 1 + 4 = 6. The same positive channel at position 1 on
    // both axes gives 1 + 2 = 3.
    std::size_t category = 1;
    for (const auto channel : plotted) {
        const auto position = channelPosition(channels, channel);
        // A plotted channel missing from the list adds nothing.
        if (position && isPositiveIn(*zone, channels, channel))
            category += powerOfTwo(*position);
    }
    return category;
}

std::size_t DropletCategory2d::operator()(const Zoning::Zoning& zoning) const
{
    return std::visit(*this, zoning);
}

} // namespace Korvan::LibLumetQt

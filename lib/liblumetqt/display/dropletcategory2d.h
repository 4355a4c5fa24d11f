#pragma once

#include "liblumetqt/display/colormode.h"
#include "liblumetqt/zoning/zoning.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt {

namespace Data {
class ExperimentDataSet;
}

// The colour category of one droplet in a two-channel plot, applied to the temporary zoning
// (see categoryColor2d).
struct DropletCategory2d
{
    DropletCategory2d(const Data::ExperimentDataSet* dataSet, ColorMode colorMode, std::vector<std::uint64_t> dropletZones,
                      std::uint64_t xChannel, std::uint64_t yChannel, std::vector<std::uint64_t> selectedZones);

    std::size_t operator()(const Zoning::PosNegThreshold& zoning) const;
    std::size_t operator()(const Zoning::Polygons& zoning) const;
    std::size_t operator()(const Zoning::Zoning& zoning) const;

    const Data::ExperimentDataSet* dataSet;
    ColorMode colorMode;
    std::vector<std::uint64_t> dropletZones;
    std::uint64_t xChannel;
    std::uint64_t yChannel;
    std::vector<std::uint64_t> selectedZones;
};

} // namespace Korvan::LibLumetQt

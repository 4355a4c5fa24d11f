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

// The colour category of one droplet in a one-channel plot, applied to the temporary zoning:
// 0 the selected population, 1 nothing in particular, 2 and up the droplet's zone under
// thresholds (see categoryColor1d).
struct DropletCategory1d
{
    DropletCategory1d(const Data::ExperimentDataSet* dataSet, ColorMode colorMode, std::vector<std::uint64_t> dropletZones,
                      std::uint64_t channel, std::vector<std::uint64_t> selectedZones);

    std::size_t operator()(const Zoning::PosNegThreshold& zoning) const;
    std::size_t operator()(const Zoning::Polygons& zoning) const;
    std::size_t operator()(const Zoning::Zoning& zoning) const;

    const Data::ExperimentDataSet* dataSet;
    ColorMode colorMode;
    std::vector<std::uint64_t> dropletZones;
    std::uint64_t channel;
    std::vector<std::uint64_t> selectedZones;
};

} // namespace Korvan::LibLumetQt

#pragma once

#include "liblumetqt/dataset/experimentdataset.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Korvan::TestSupport {

// The data set behind the plot tests: a run "E" whose chambers C1-A1, C1-A2, ... hold droplets
// of known patterns, under thresholds of 1000 in every channel or one polygon zone.
struct PlotFixture
{
    enum class Zoning { Thresholds, Polygon };

    std::vector<std::uint64_t> channels{0, 2, 4};
    // One entry per chamber: the pattern of each droplet, in pipeline order. Bit b of a pattern
    // means bright in the b-th channel (ascending ids). Droplet d of a chamber reads 5000 + d mod
    // 10000 in its bright channels and 100 + d mod 800 in its dark ones, so under thresholds the
    // pattern is the droplet's zone.
    std::vector<std::vector<unsigned>> chambers;
    // Polygon: one zone (0) on the first two channels, the square 1000 to 20000 on both axes,
    // holding the droplets bright in both.
    Zoning zoning = Zoning::Thresholds;
    // The zones of a population "Selected", selected in the population table.
    std::optional<std::vector<std::size_t>> selectedPopulationZones;
};

// `count` droplets of one pattern.
std::vector<unsigned> dropletsOfPattern(unsigned pattern, std::size_t count);

// The loaded data set, in the research edition; makes a Qt application when there is none.
std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> plotDataSet(const PlotFixture& fixture);

} // namespace Korvan::TestSupport

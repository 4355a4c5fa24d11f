#pragma once

#include <cstdint>

namespace Korvan::LibLumetQt::Data {

// Counts and Poisson concentrations of one population in one chamber (copies per microlitre).
struct PopulationStatistics
{
    std::uint64_t positives = 0;
    std::uint64_t negatives = 0;
    double concentration = 0;
    double concentrationMin = 0;
    double concentrationMax = 0;
    double relativeUncertainty = 0;
    double dilutedConcentration = 0;
    double dilutedConcentrationMin = 0;
    double dilutedConcentrationMax = 0;
    double dilutedRelativeUncertainty = 0;
    double separability = 0;
};

} // namespace Korvan::LibLumetQt::Data

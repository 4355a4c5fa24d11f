#pragma once

#include "liblumetqt/statistics/concentrationstatistics.h"

#include <vector>

namespace Korvan::LibLumetQt::PostProcessors {

// What a CNV, MAF or GEX value is computed from: concentrations in copies per microlitre with the
// dilution applied, positive droplet counts, and the droplet count N the fractions are taken of.
struct RatioInput
{
    double targetConcentration = 0;
    double targetPositives = 0;
    double dropletCount = 0;
    // The n-th root of the product of the n reference concentrations.
    double referenceGeometricMean = 0;
    std::vector<double> referencePositives;
};

// The n-th root of the product of the n values (the product first, then the root).
double geometricMean(const std::vector<double>& values);

// Copy number target / reference x cnRef, with log-normal bounds of a ratio of Poisson
// concentrations. Contract: exactly one reference.
Data::ConcentrationStatistics cnvStatistics(const RatioInput& input, double cnRef);
// Target / geometric mean of the references, with the same bounds. Contract: a reference.
Data::ConcentrationStatistics gexStatistics(const RatioInput& input);
// Mutant fraction target / (target + reference), with log-normal bounds of that fraction.
// Contract: a reference.
Data::ConcentrationStatistics mafStatistics(const RatioInput& input);

} // namespace Korvan::LibLumetQt::PostProcessors

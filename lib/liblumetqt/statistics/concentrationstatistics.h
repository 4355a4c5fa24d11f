#pragma once

namespace Korvan::LibLumetQt::Data {

// A post-processing result: the copy number, fraction, ratio or linkage concentration with its
// 95 % bounds and relative uncertainty, (upperBound - lowerBound) / (2 * value). Degenerate
// inputs give infinities or NaN, which the tables show as such.
struct ConcentrationStatistics
{
    double value = 0;
    double lowerBound = 0;
    double upperBound = 0;
    double relativeUncertainty = 0;
};

} // namespace Korvan::LibLumetQt::Data

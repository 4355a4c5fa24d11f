/*
 * Turns a RatioInput into a value with 95 % log-normal bounds. CNV and GEX share ratioStatistics,
 * which adds the target's log-rate variance to the mean of the references' variances divided by
 * their count. MAF computes its own variance of the fraction before calling the same bounds
 * helper.
 */
#include "liblumetqt/postprocessing/ratioinput.h"

#include <gsl/assert>

#include <cmath>

namespace Korvan::LibLumetQt::PostProcessors {

namespace {

// The two-sided 95 % quantile of the standard normal distribution.
constexpr double kConfidence = 1.96;

// Variance of ln(lambda) for a fraction p of N droplets positive, lambda = -ln(1 - p).
double logRateVariance(double p, double n)
{
    const double l = std::log(1.0 - p);
    // Example: p = 0.5 and n = 1000 give l = -0.693 and l² = 0.480, so 0.5 / (0.480 × 500) ≈
    // 0.00208.
    return p / (l * l * ((1.0 - p) * n));
}

Data::ConcentrationStatistics logNormalBounds(double value, double variance)
{
    const double h = kConfidence * std::sqrt(variance);
    Data::ConcentrationStatistics result;
    result.value = value;
    result.lowerBound = std::exp(std::log(value) - h);
    result.upperBound = std::exp(std::log(value) + h);
    // Half the interval's width as a fraction of the value; the interval is asymmetric around the
    // value.
    result.relativeUncertainty = (result.upperBound - result.lowerBound) / (2.0 * value);
    return result;
}

Data::ConcentrationStatistics ratioStatistics(const RatioInput& input, double value)
{
    Expects(!input.referencePositives.empty());
    const double n = input.dropletCount;
    double references = 0.0;
    for (const double positives : input.referencePositives)
        references += logRateVariance(positives / n, n);
    const auto count = static_cast<double>(input.referencePositives.size());
    // The log of a geometric mean is the mean of the logs, so with two references each reference
    // variance counts a quarter.
    const double variance = references / (count * count) + logRateVariance(input.targetPositives / n, n);
    return logNormalBounds(value, variance);
}

} // namespace

double geometricMean(const std::vector<double>& values)
{
    Expects(!values.empty());
    double product = 1.0;
    for (const double value : values)
        product *= value;
    // Example: 2 and 8 give a product of 16, whose square root is 4.
    return std::pow(product, 1.0 / static_cast<double>(values.size()));
}

Data::ConcentrationStatistics cnvStatistics(const RatioInput& input, double cnRef)
{
    Expects(input.referencePositives.size() == 1);
    // Example: a target at 300, a reference at 150 and cnRef 2 give a copy number of 4.
    return ratioStatistics(input, input.targetConcentration / input.referenceGeometricMean * cnRef);
}

Data::ConcentrationStatistics gexStatistics(const RatioInput& input)
{
    return ratioStatistics(input, input.targetConcentration / input.referenceGeometricMean);
}

Data::ConcentrationStatistics mafStatistics(const RatioInput& input)
{
    Expects(!input.referencePositives.empty());
    const double ct = input.targetConcentration;
    // Example: a target at 30 and a reference mean of 70 give a mutant fraction of 0.3.
    const double value = ct / (ct + input.referenceGeometricMean);
    const double n = input.dropletCount;
    const double pt = input.targetPositives / n;
    // Reference positives are averaged geometrically, like their concentrations, before being
    // turned into a fraction of N.
    const double pr = geometricMean(input.referencePositives) / n;
    const double lt = std::log(1.0 - pt);
    const double lr = std::log(1.0 - pr);
    const double ratio = lr / lt;
    const double variance =
        (1.0 / ((lt + lr) * (lt + lr))) * (ratio * ratio * pt / (1.0 - pt) + pr / (1.0 - pr)) / n;
    return logNormalBounds(value, variance);
}

} // namespace Korvan::LibLumetQt::PostProcessors

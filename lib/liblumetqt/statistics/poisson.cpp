#include "liblumetqt/statistics/poisson.h"

#include <cmath>
#include <limits>

namespace Korvan::LibLumet {

namespace {

// The two-sided 95 % normal quantile.
constexpr double kZ = 1.96;

// The value when it is positive, else 0 (NaN included).
double clamp(double value)
{
    return value > 0.0 ? value : 0.0;
}

// -ln(1 - x), through log1p so that a fraction of one in a million keeps its full precision
// instead of losing it in 1 - x.
double copiesPerDroplet(double fraction)
{
    return -std::log1p(-fraction);
}

struct Fraction
{
    double p;
    double halfWidth;
};

Fraction fraction(double positives, double total)
{
    const double p = positives / total;
    const double s = std::sqrt(((1.0 - p) * p) / total);
    return {p, kZ * s};
}

} // namespace

double poissonConcentration(double volume, double positives, double total)
{
    return clamp(copiesPerDroplet(positives / total) / volume);
}

double poissonConcentrationLower(double volume, double positives, double total)
{
    if (positives == 0.0 && total != 0.0)
        return 0.0;
    const auto f = fraction(positives, total);
    return copiesPerDroplet(f.p - f.halfWidth) / volume;
}

double poissonConcentrationUpper(double volume, double positives, double total)
{
    const auto f = fraction(positives, total);
    const double u = f.halfWidth + f.p;
    if (u >= 1.0)
        return std::numeric_limits<double>::infinity();
    return clamp(copiesPerDroplet(u) / volume);
}

double poissonRelativeUncertainty(double volume, double positives, double total)
{
    if (total == 0.0)
        return 0.0;
    const double c = poissonConcentration(volume, positives, total);
    if (c == 0.0 || std::isinf(c))
        return std::numeric_limits<double>::infinity();
    // With droplets present, the bounds are exactly those of the two functions above.
    return (poissonConcentrationUpper(volume, positives, total) - poissonConcentrationLower(volume, positives, total))
        / (c + c);
}

double dropletVolumeFromDiameter(double diameter)
{
    return std::pow(diameter * 0.5, 3) * 12.566370614359172 / 3 * 1000000 / 1e15;
}

} // namespace Korvan::LibLumet

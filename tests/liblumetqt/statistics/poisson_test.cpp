#include "liblumetqt/statistics/poisson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Korvan::LibLumet;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// The volume of a 126 micrometre droplet, (63 um)^3 * 4 pi / 3 in microlitres, to 20 digits.
constexpr double v126 = 0.0010473944243362227065;

void expectClose(double actual, double expected, const char* what, double relative = 1e-12)
{
    if (std::isinf(expected) || expected == 0.0)
        EXPECT_EQ(actual, expected) << what;
    else
        EXPECT_NEAR(actual, expected, std::abs(expected) * relative) << what;
}

} // namespace

TEST(Poisson, DropletVolumeIsTheSphereOfTheDiameter)
{
    expectClose(dropletVolumeFromDiameter(126), v126, "126 um");
    expectClose(dropletVolumeFromDiameter(50), 0.000065449846949787359135, "50 um");
    EXPECT_EQ(dropletVolumeFromDiameter(0), 0.0);
}

// Expected values from the formulas evaluated by hand in 50-digit arithmetic:
// p = k/n, s = sqrt(p(1-p)/n), C = -ln(1-p)/v, bounds -ln(1-(p -/+ 1.96 s))/v,
// uncertainty (upper - lower) / 2C.
TEST(Poisson, ConcentrationsBoundsAndUncertaintyAgainstTheFormula)
{
    const struct
    {
        double k, n, concentration, lower, upper, uncertainty;
        // Near p = 1 the fraction k/n itself, rounded to a double, carries a relative error of
        // about 1e-16 / (1 - p) into the logarithm; elsewhere 1e-12 separates log1p from the
        // plain log(1 - p), which loses digits for small fractions.
        double tolerance = 1e-12;
    } cases[] = {
        {100, 400, 274.6645062905476, 222.11736210693213, 330.27302686593851, 0.19688686066447254},
        {1, 400, 2.3898639900674169, -2.282817596254659, 7.0855268569564314, 1.9600162377748564},
        {0, 400, 0, 0, 0, inf},
        {399, 400, 5720.3517680600807, 4685.0582059481745, inf, inf},
        {400, 400, inf, inf, inf, inf},
        // A million droplets: a single positive keeps its full precision.
        {1, 1e6, 0.00095475064289565522, -0.00091655878329635144, 0.0028260637368595655, 1.9600000000025915},
        {37, 1e6, 0.035326409666858472, 0.023943530612136048, 0.046709424434026993, 0.32222201515214841},
        {500000, 1e6, 661.78238536950531, 659.91290653644531, 663.65553197784625, 0.0028276859010921302},
        {999000, 1e6, 6595.1804959816051, 6537.7937998468824, 6656.2383415908319, 0.0089796285193496103},
        {999999, 1e6, 13190.36099196321, 12154.276674498489, inf, inf, 1e-10},
        {1e6, 1e6, inf, inf, inf, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "k = " << c.k << ", n = " << c.n);
        expectClose(poissonConcentration(v126, c.k, c.n), c.concentration, "concentration", c.tolerance);
        expectClose(poissonConcentrationLower(v126, c.k, c.n), c.lower, "lower", c.tolerance);
        expectClose(poissonConcentrationUpper(v126, c.k, c.n), c.upper, "upper", c.tolerance);
        expectClose(poissonRelativeUncertainty(v126, c.k, c.n), c.uncertainty, "relative uncertainty", c.tolerance);
    }
}

TEST(Poisson, DegenerateInputs)
{
    // No droplets at all.
    EXPECT_EQ(poissonConcentration(v126, 0, 0), 0.0);
    EXPECT_TRUE(std::isnan(poissonConcentrationLower(v126, 0, 0)));
    EXPECT_EQ(poissonConcentrationUpper(v126, 0, 0), 0.0);
    EXPECT_EQ(poissonRelativeUncertainty(v126, 0, 0), 0.0);

    // No positives: the Wald interval has no width, the bound collapses; 0 is never -0.
    EXPECT_FALSE(std::signbit(poissonConcentration(v126, 0, 400)));
    EXPECT_FALSE(std::signbit(poissonConcentrationUpper(v126, 0, 400)));

    // A volume of 0.
    EXPECT_EQ(poissonConcentration(0, 10, 400), inf);
    EXPECT_EQ(poissonConcentration(0, 0, 400), 0.0);
    EXPECT_EQ(poissonRelativeUncertainty(0, 10, 400), inf);
}

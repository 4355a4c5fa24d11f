/*
 * Tests the CNV, GEX and MAF ratio statistics, both as standalone formulas and as read through the
 * experiment data set. The first three tests call the formula functions directly on RatioInput
 * values. They check the results against an independent delta-method computation and against
 * hand-worked cases. The fixture tests load synthetic chambers whose droplets are counted per
 * positivity pattern, apply a post-processor set-up, then read chamber values, pooled values,
 * PooledConcentration objects and the results table. The last two tests remove a population after
 * a set-up is applied and check which rows keep their values, which are renumbered and which read
 * as undefined.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/statistics/poisson.h"
#include "liblumetqt/statistics/pooledconcentration.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/io/experimentfile/postprocessorrecord.h"
#include "liblumetqt/postprocessing/ratioinput.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <cmath>
#include <functional>
#include <vector>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::Data::ConcentrationStatistics;
using LibLumetQt::Data::ExperimentDataSet;
using LibLumetQt::Data::PooledConcentration;
using LibLumetQt::Population::Population;
using LibLumetQt::PostProcessors::RatioInput;
namespace PP = LibLumetQt::PostProcessors;
using PopIndex = LibLumetQt::Population::Index;

namespace {

// Poisson mean copies per droplet from the positive fraction: 350 of 2000 gives -ln(0.825), about
// 0.192. Zero positives give 0, and positives equal to the total give infinity.
double lambda(double positives, double total)
{
    return -std::log(1.0 - positives / total);
}

// Independent 95 % bounds by the delta method: the variance of ln f over independent binomial
// fractions p_i (variance p_i (1 - p_i) / N), with derivatives taken numerically.
ConcentrationStatistics deltaMethod(const std::function<double(const std::vector<double>&)>& f, const std::vector<double>& p,
                                    double n)
{
    // Sums the squared derivative of ln f times each binomial variance; the fractions are treated
    // as independent, so there are no cross terms.
    double variance = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        auto up = p;
        auto down = p;
        // The step scales with p[i], so each fraction must be nonzero for the central difference
        // to be finite.
        const double step = 1e-6 * p[i];
        up[i] += step;
        down[i] -= step;
        const double derivative = (std::log(f(up)) - std::log(f(down))) / (2 * step);
        variance += derivative * derivative * p[i] * (1 - p[i]) / n;
    }
    const double value = f(p);
    // 1.96 standard deviations of ln f give the 95 % half-width in log space, so lower times upper
    // equals value squared, which the first test checks for every formula.
    const double h = 1.96 * std::sqrt(variance);
    const double lower = value * std::exp(-h);
    const double upper = value * std::exp(h);
    // The relative uncertainty is the half-width of the interval divided by the value.
    return {value, lower, upper, (upper - lower) / (2 * value)};
}

// The tolerance is relative to each expected field, so an expected zero must be matched exactly.
void expectClose(const ConcentrationStatistics& actual, const ConcentrationStatistics& expected, double relative = 1e-6)
{
    EXPECT_NEAR(actual.value, expected.value, relative * std::abs(expected.value));
    EXPECT_NEAR(actual.lowerBound, expected.lowerBound, relative * std::abs(expected.lowerBound));
    EXPECT_NEAR(actual.upperBound, expected.upperBound, relative * std::abs(expected.upperBound));
    EXPECT_NEAR(actual.relativeUncertainty, expected.relativeUncertainty, relative * std::abs(expected.relativeUncertainty));
}

// Builds the formula input from counts: each concentration is λ over the droplet volume, and the
// geometric mean is taken over the reference concentrations. Target and references share one N and
// one volume, so the volume cancels out of every ratio tested with this input.
RatioInput input(double targetPositives, const std::vector<double>& referencePositives, double n, double volume)
{
    RatioInput in;
    in.targetPositives = targetPositives;
    in.targetConcentration = lambda(targetPositives, n) / volume;
    in.dropletCount = n;
    std::vector<double> concentrations;
    for (const double k : referencePositives)
        concentrations.push_back(lambda(k, n) / volume);
    in.referencePositives = referencePositives;
    in.referenceGeometricMean = PP::geometricMean(concentrations);
    return in;
}

} // namespace

TEST(RatioFormulas, MatchTheDeltaMethodOfTheirPublishedDefinitions)
{
    // Because the volume cancels in each ratio, the delta-method lambdas below work on the
    // positive fractions alone.
    const double n = 20000;
    const double v = 0.00085;
    // CNV: ratio of two Poisson rates times the reference copy number.
    const auto cnv = PP::cnvStatistics(input(3000, {1500}, n, v), 2.0);
    expectClose(cnv, deltaMethod([](const auto& p) { return 2.0 * -std::log(1 - p[0]) / -std::log(1 - p[1]); },
                                 {3000 / n, 1500 / n}, n));
    // GEX: the target against the geometric mean of its references.
    const auto gex = PP::gexStatistics(input(5000, {800, 3200}, n, v));
    expectClose(gex, deltaMethod(
                         [](const auto& p) {
                             // The two logarithms are both negative, so their product is positive
                             // and its square root is defined.
                             return -std::log(1 - p[0]) / std::sqrt(std::log(1 - p[1]) * std::log(1 - p[2]));
                         },
                         {5000 / n, 800 / n, 3200 / n}, n));
    // MAF: mutant / (mutant + wild type).
    const auto maf = PP::mafStatistics(input(120, {9000}, n, v));
    expectClose(maf, deltaMethod(
                         [](const auto& p) {
                             const double mutant = -std::log(1 - p[0]);
                             return mutant / (mutant - std::log(1 - p[1]));
                         },
                         {120 / n, 9000 / n}, n));
    // Checks the log-symmetric interval for all three formulas.
    for (const auto& statistics : {cnv, gex, maf})
        EXPECT_NEAR(statistics.lowerBound * statistics.upperBound, statistics.value * statistics.value, 1e-9 * statistics.value);
}

TEST(RatioFormulas, ValuesOfTheWorkedCases)
{
    // Fields in order: target concentration, target positives, droplet count, reference geometric
    // mean, reference positives. Equal target and reference concentrations give a CNV of 1 times
    // the copy number and a MAF of 10 / (10 + 10) = 0.5.
    RatioInput equal{10.0, 100, 1000, 10.0, {100}};
    EXPECT_DOUBLE_EQ(PP::cnvStatistics(equal, 1.0).value, 1.0);
    EXPECT_DOUBLE_EQ(PP::cnvStatistics(equal, 2.0).value, 2.0);
    EXPECT_DOUBLE_EQ(PP::mafStatistics(equal).value, 0.5);
    // The geometric mean of 4 and 9 is sqrt(36) = 6, so GEX is 12 / 6 = 2.
    RatioInput gex{12.0, 100, 1000, PP::geometricMean({4.0, 9.0}), {50, 80}};
    EXPECT_NEAR(gex.referenceGeometricMean, 6.0, 1e-12);
    EXPECT_NEAR(PP::gexStatistics(gex).value, 2.0, 1e-12);
}

TEST(RatioFormulas, DegenerateCountsGiveNonFiniteValuesNotACrash)
{
    // No reference droplet: an infinite ratio; no target droplet: a zero value with NaN bounds.
    const auto noReference = PP::cnvStatistics(RatioInput{10.0, 100, 1000, 0.0, {0}}, 1.0);
    EXPECT_TRUE(std::isinf(noReference.value));
    // A MAF with zero target concentration is 0 / (0 + 10) = 0, while zero target positives make
    // the uncertainty non-finite.
    const auto noTarget = PP::mafStatistics(RatioInput{0.0, 0, 1000, 10.0, {100}});
    EXPECT_EQ(noTarget.value, 0.0);
    EXPECT_FALSE(std::isfinite(noTarget.relativeUncertainty));
}

namespace {

class PostProcessingTest : public ::testing::Test
{
protected:
    // The data set uses Qt GUI types such as colours, so the GUI application is ensured before any
    // test loads data.
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    // Channels 0 and 2; pattern bit 0 is channel 0, bit 1 channel 2.
    static Population named(const char* name, std::vector<std::size_t> zones, std::vector<std::size_t> negatives = {},
                            bool specific = false)
    {
        Population population(std::move(zones), name, Qt::red);
        population.specificNegativeZones = specific;
        population.negativeZones = std::move(negatives);
        return population;
    }

    // Four populations over channels 0 and 2: population 0 is zones {1, 3}, 1 is {2, 3}, 2 is {3},
    // and 3 is zone 1 with zone 0 as its own negatives.
    void load(const std::vector<TestSupport::PatternChamber>& chambers)
    {
        dataSet.loadExperiment(TestSupport::patternRun(chambers, {0, 2},
                                                       {named("FAM-target", {1, 3}), named("HEX-ref", {2, 3}),
                                                        named("VIC-ref", {3}), named("FAM-only", {1}, {0}, true)}));
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
};

// Droplet counts per pattern zone. Chamber A has 2000 droplets, so population 0 has 300 + 50 = 350
// positives and population 1 has 150 + 50 = 200; chamber B has 1000 droplets, giving 120 and 200.
const TestSupport::PatternChamber chamberA{{{0, 1500}, {1, 300}, {2, 150}, {3, 50}}, std::nullopt, 1.0};
const TestSupport::PatternChamber chamberB{{{0, 700}, {1, 100}, {2, 180}, {3, 20}}, std::nullopt, 1.0};

} // namespace

TEST_F(PostProcessingTest, NoAnalysisGivesZeros)
{
    load({chamberA});
    // With no set-up applied there are zero rows, yet the reads below must still return zeroed
    // statistics rather than fail.
    EXPECT_EQ(PP::targetCount(dataSet.postProcessorManager().appliedPostProcessor()), 0u);
    const auto none = dataSet.totalFragment(Index(0));
    EXPECT_EQ(none.value, 0.0);
    EXPECT_EQ(none.upperBound, 0.0);
    // A table cell may still ask for a row while it follows the change to None.
    for (const auto& value : {dataSet.postProcessingValue(0, Index(0)), dataSet.postProcessingValueForChambers(3, {Index(0)}),
                              dataSet.relativeAbundance(0, Index(0))}) {
        EXPECT_EQ(value.value, 0.0);
        EXPECT_EQ(value.lowerBound, 0.0);
        EXPECT_EQ(value.upperBound, 0.0);
        EXPECT_EQ(value.relativeUncertainty, 0.0);
    }
}

TEST_F(PostProcessingTest, ChamberAndPoolingValuesFollowTheStatistics)
{
    load({chamberA, chamberB});
    PP::Cnv cnv;
    // Row 0: reference population 1 with copy number 2, target population 0.
    cnv.targets.push_back({{PopIndex(1), 2.0}, Qt::blue, PopIndex(0)});
    dataSet.setPostProcessor(cnv);
    EXPECT_EQ(dataSet.postProcessorTargetLabel(0), "CNV (FAM-target / HEX-ref)");

    // Chamber A: target 350 of 2000, reference 200 of 2000.
    const auto chamber = dataSet.postProcessingValue(0, Index(0));
    // The two minus signs of λ cancel in the ratio, so plain logarithms give the same value.
    expectClose(chamber, deltaMethod([](const auto& p) { return 2.0 * std::log(1 - p[0]) / std::log(1 - p[1]); },
                                     {350 / 2000.0, 200 / 2000.0}, 2000));
    // Both chambers: 470 and 400 of 3000 droplets, one volume.
    const auto pooled = dataSet.postProcessingValueForChambers(0, {Index(0), Index(1)});
    // Pooling sums positives and droplets over both chambers: 350 + 120 = 470 and 200 + 200 = 400
    // of 3000, with the common volume cancelling.
    expectClose(pooled, deltaMethod([](const auto& p) { return 2.0 * std::log(1 - p[0]) / std::log(1 - p[1]); },
                                    {470 / 3000.0, 400 / 3000.0}, 3000));

    PP::Gex gex;
    gex.targets.push_back({{{PopIndex(1), PopIndex(2)}}, Qt::blue, PopIndex(0)});
    dataSet.setPostProcessor(gex);
    EXPECT_EQ(dataSet.postProcessorTargetLabel(0), "GEX (FAM-target / HEX-ref, VIC-ref)");
    const auto& target = dataSet.populationStatistics(Index(0), PopIndex(0));
    // GEX divides the target's diluted concentration by the geometric mean of its two references'
    // diluted concentrations.
    const double g = std::sqrt(dataSet.populationStatistics(Index(0), PopIndex(1)).dilutedConcentration *
                               dataSet.populationStatistics(Index(0), PopIndex(2)).dilutedConcentration);
    EXPECT_NEAR(dataSet.postProcessingValue(0, Index(0)).value, target.dilutedConcentration / g, 1e-12);

    PP::Maf maf;
    maf.targets.push_back({{PopIndex(1)}, Qt::blue, PopIndex(0)});
    dataSet.setPostProcessor(maf);
    // With a single chamber the volume cancels, so MAF is the λ of the target over the sum of
    // target and reference λ.
    EXPECT_NEAR(dataSet.postProcessingValue(0, Index(0)).value, lambda(350, 2000) / (lambda(350, 2000) + lambda(200, 2000)), 1e-12);
}

TEST_F(PostProcessingTest, PooledNIsEveryDropletWhenNegativesAreSpecific)
{
    load({chamberA, chamberB});
    PP::Maf maf;
    maf.targets.push_back({{PopIndex(1)}, Qt::blue, PopIndex(3)});
    dataSet.setPostProcessor(maf);
    // In one chamber N is what the population classifies (300 + 1500); pooled, all 3000 droplets.
    const auto single = dataSet.postProcessingValue(0, Index(0));
    const double ct = dataSet.populationStatistics(Index(0), PopIndex(3)).dilutedConcentration;
    const double cr = dataSet.populationStatistics(Index(0), PopIndex(1)).dilutedConcentration;
    // Population 3 has 300 positives among its 300 + 1500 classified droplets, so the chamber
    // value uses N = 1800, not 2000.
    RatioInput expected{ct, 300, 1800, cr, {200}};
    expectClose(single, PP::mafStatistics(expected), 1e-12);

    const std::vector<Index> both{Index(0), Index(1)};
    const PooledConcentration target(&dataSet, PopIndex(3), &both);
    const PooledConcentration reference(&dataSet, PopIndex(1), &both);
    // Pooled, the target has 300 + 100 = 400 positives and N is every one of the 3000 droplets,
    // not only those the population classifies; the reference also has 200 + 200 = 400.
    RatioInput pooledInput{target.concentration(), 400, 3000, reference.concentration(), {400}};
    expectClose(dataSet.postProcessingValueForChambers(0, both), PP::mafStatistics(pooledInput), 1e-12);
}

TEST_F(PostProcessingTest, OneChamberPoolingEqualsItsChamber)
{
    TestSupport::PatternChamber diluted = chamberA;
    diluted.dilution = 3.0;
    diluted.dropletVolume = 0.0009;
    load({diluted});
    const std::vector<Index> one{Index(0)};
    // Population 3 has its own negative zones: 300 positives, 1500 negatives, 200 droplets in neither.
    for (std::size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const auto& chamber = dataSet.populationStatistics(Index(0), PopIndex(p));
        // Pooling one chamber must reproduce that chamber's dilution, volume and diluted
        // statistics exactly, including for population 3 with its own negatives.
        const PooledConcentration pooled(&dataSet, PopIndex(p), &one);
        EXPECT_DOUBLE_EQ(pooled.dilution(), 3.0);
        EXPECT_DOUBLE_EQ(pooled.meanDropletVolume(), 0.0009);
        EXPECT_DOUBLE_EQ(pooled.concentration(), chamber.dilutedConcentration);
        EXPECT_DOUBLE_EQ(pooled.concentrationMin(), chamber.dilutedConcentrationMin);
        EXPECT_DOUBLE_EQ(pooled.concentrationMax(), chamber.dilutedConcentrationMax);
        EXPECT_DOUBLE_EQ(pooled.relativeUncertainty(), chamber.relativeUncertainty);
    }
}

TEST_F(PostProcessingTest, PooledVolumeDilutionAndCurrentCounts)
{
    TestSupport::PatternChamber first{{{0, 300}, {1, 100}}, 0.001, 2.0};
    TestSupport::PatternChamber second{{{0, 60}, {1, 40}}, 0.002, 5.0};
    load({first, second});
    const std::vector<Index> both{Index(0), Index(1)};
    PooledConcentration pooled(&dataSet, PopIndex(0), &both);
    // The mean volume is weighted by droplet count: (400 × 0.001 + 100 × 0.002) / 500 = 0.0012.
    EXPECT_NEAR(pooled.meanDropletVolume(), (400 * 0.001 + 100 * 0.002) / 500, 1e-15);
    // The second chamber's dilution is not consulted.
    EXPECT_DOUBLE_EQ(pooled.dilution(), 2.0);
    // Population 0 (zones 1 and 3) has 100 + 40 = 140 positives of 500, scaled by the first
    // chamber's dilution of 2.
    EXPECT_NEAR(pooled.concentration(), 2.0 * LibLumet::poissonConcentration(0.0012, 140, 500), 1e-9);
    EXPECT_EQ(pooled.dropletCount(), 500u);

    const double before = pooled.concentration();
    // Zones 2 and 3 hold no droplets in these chambers, so only zone 1 counts: 100 + 40.
    dataSet.experiment().population(PopIndex(0)).zones = {1, 2, 3};
    dataSet.onPopulationUpdated(PopIndex(0));
    EXPECT_EQ(pooled.positiveCount(), 140u + 0u);
    // Zone 0 alone gives 300 + 60 = 360; the counts follow the edited population, while the
    // concentration still equals the value read before the edits.
    dataSet.experiment().population(PopIndex(0)).zones = {0};
    dataSet.onPopulationUpdated(PopIndex(0));
    EXPECT_EQ(pooled.positiveCount(), 360u);
    EXPECT_EQ(pooled.concentration(), before);
}

// A row naming a removed population reads as an undefined result, never an abort, while the rows
// that still name existing populations keep their values.
TEST_F(PostProcessingTest, AppliedRowsNamingARemovedPopulationReadEmptyAndNaN)
{
    PP::Cnv cnv;
    cnv.targets.push_back({{PopIndex(1), 2.0}, Qt::blue, PopIndex(0)});
    // Rows 1 and 2 name population 3, once as reference and once as target. It is the last
    // population, so removing it renumbers nothing, and row 0 stays valid.
    cnv.targets.push_back({{PopIndex(3), std::nullopt}, Qt::green, PopIndex(0)});
    cnv.targets.push_back({{PopIndex(1), std::nullopt}, Qt::green, PopIndex(3)});
    PP::Maf maf;
    maf.targets.push_back({{PopIndex(1)}, Qt::blue, PopIndex(0)});
    maf.targets.push_back({{PopIndex(3)}, Qt::blue, PopIndex(0)});
    PP::Gex gex;
    gex.targets.push_back({{{PopIndex(1)}}, Qt::blue, PopIndex(0)});
    gex.targets.push_back({{{PopIndex(1), PopIndex(3)}}, Qt::blue, PopIndex(0)});
    struct Case
    {
        const char* kind;
        PP::PostProcessor configuration;
        QString validLabel;
    };
    const std::vector<Case> cases{
        {"CNV: removed reference, removed target", cnv, "CNV (FAM-target / HEX-ref)"},
        {"MAF: removed reference", maf, "MAF (FAM-target / HEX-ref)"},
        {"GEX: one of the references removed", gex, "GEX (FAM-target / HEX-ref)"},
    };
    const std::vector<Index> both{Index(0), Index(1)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Reloading per case restores the population the previous case removed.
        load({chamberA, chamberB});
        dataSet.setPostProcessor(c.configuration);
        // Read before the removal so the value can be compared afterwards.
        const auto validBefore = dataSet.postProcessingValue(0, Index(0));
        dataSet.removePopulation(PopIndex(3));
        ASSERT_EQ(dataSet.populationCount(), 3u);

        EXPECT_EQ(dataSet.postProcessorTargetLabel(0), c.validLabel);
        EXPECT_EQ(dataSet.postProcessingValue(0, Index(0)).value, validBefore.value);
        EXPECT_TRUE(std::isfinite(dataSet.postProcessingValueForChambers(0, both).value));
        const auto rows = PP::targetCount(dataSet.postProcessorManager().appliedPostProcessor());
        // Every row after row 0 names population 3 in each configuration, so each row must give an
        // empty label and NaN in all four fields, both for one chamber and for the pooling.
        for (PP::TargetIndex row = 1; row < rows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(dataSet.postProcessorTargetLabel(row).isEmpty());
            for (const auto& result : {dataSet.postProcessingValue(row, Index(1)), dataSet.postProcessingValueForChambers(row, both)}) {
                EXPECT_TRUE(std::isnan(result.value));
                EXPECT_TRUE(std::isnan(result.lowerBound));
                EXPECT_TRUE(std::isnan(result.upperBound));
                EXPECT_TRUE(std::isnan(result.relativeUncertainty));
            }
        }

        // The results table reads the same path for every cell and group caption, chamber rows
        // and pooling rows alike.
        dataSet.createPooling(both);
        auto* table = dataSet.modelSet().experimentModel();
        const int columns = table->columnCount();
        ASSERT_GT(columns, 0);
        // Return values are not checked: the test only needs every header and cell read to
        // complete while rows name the removed population.
        for (int column = 0; column < columns; ++column) {
            table->headerData(column, Qt::Horizontal, LibLumetQt::ExperimentMvc::GroupCaptionRole);
            table->headerData(column, Qt::Horizontal, Qt::ForegroundRole);
            for (int row = 0; row < table->rowCount(); ++row)
                table->data(table->index(row, column));
        }
    }
}

// Removing a population in the middle shifts the later ones down: the set-ups follow, so every row
// still names the populations it named before, and a row naming the removed one reads as undefined
// instead of naming the population that took its place.
TEST_F(PostProcessingTest, RemovingAMiddlePopulationRenumbersBothSetUps)
{
    PP::Cnv cnv;
    cnv.targets.push_back({{PopIndex(0), 2.0}, Qt::blue, PopIndex(1)});
    cnv.targets.push_back({{PopIndex(0), std::nullopt}, Qt::green, PopIndex(3)});
    cnv.targets.push_back({{PopIndex(2), std::nullopt}, Qt::green, PopIndex(0)});
    PP::Cnv cnvAfter;
    cnvAfter.targets.push_back({{PopIndex(0), 2.0}, Qt::blue, PopIndex(1)});
    cnvAfter.targets.push_back({{PopIndex(0), std::nullopt}, Qt::green, PopIndex(2)});
    // After population 2 is removed, population 3 becomes 2, and the reference that named
    // population 2 becomes the removedPopulation mark rather than a shifted index.
    cnvAfter.targets.push_back({{PP::removedPopulation, std::nullopt}, Qt::green, PopIndex(0)});
    PP::Gex gex;
    gex.targets.push_back({{{PopIndex(0), PopIndex(3)}}, Qt::blue, PopIndex(1)});
    gex.targets.push_back({{{PopIndex(0)}}, Qt::blue, PopIndex(3)});
    gex.targets.push_back({{{PopIndex(0), PopIndex(2)}}, Qt::blue, PopIndex(3)});
    PP::Gex gexAfter;
    gexAfter.targets.push_back({{{PopIndex(0), PopIndex(2)}}, Qt::blue, PopIndex(1)});
    gexAfter.targets.push_back({{{PopIndex(0)}}, Qt::blue, PopIndex(2)});
    // Only the reference that named the removed population gets the mark; population 0 in the same
    // row stays as it is.
    gexAfter.targets.push_back({{{PopIndex(0), PP::removedPopulation}}, Qt::blue, PopIndex(2)});
    struct Case
    {
        const char* kind;
        PP::PostProcessor configuration;
        PP::PostProcessor expected;
    };
    const std::vector<Case> cases{{"CNV", cnv, cnvAfter}, {"GEX", gex, gexAfter}};
    const std::vector<Index> both{Index(0), Index(1)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        load({chamberA, chamberB});
        dataSet.setPostProcessor(c.configuration);
        const QString labels[] = {dataSet.postProcessorTargetLabel(0), dataSet.postProcessorTargetLabel(1)};
        const double values[] = {dataSet.postProcessingValue(0, Index(0)).value, dataSet.postProcessingValueForChambers(1, both).value};
        // Row 1 must have a label before the removal, or the equality check after it would prove
        // nothing.
        ASSERT_FALSE(labels[1].isEmpty());

        dataSet.removePopulation(PopIndex(2));
        ASSERT_EQ(dataSet.populationCount(), 3u);
        const auto& manager = dataSet.postProcessorManager();
        // Both the applied and the temporary set-up must be renumbered alike.
        EXPECT_EQ(manager.appliedPostProcessor(), c.expected);
        EXPECT_EQ(manager.temporaryPostProcessor(), c.expected);
        EXPECT_EQ(dataSet.postProcessorTargetLabel(0), labels[0]);
        EXPECT_EQ(dataSet.postProcessorTargetLabel(1), labels[1]);
        EXPECT_EQ(dataSet.postProcessingValue(0, Index(0)).value, values[0]);
        EXPECT_EQ(dataSet.postProcessingValueForChambers(1, both).value, values[1]);
        EXPECT_TRUE(dataSet.postProcessorTargetLabel(2).isEmpty());
        EXPECT_TRUE(std::isnan(dataSet.postProcessingValue(2, Index(0)).value));

        // A population added later does not take the removed one's place in a row.
        dataSet.addPopulation();
        // Row 2 still holds the removed mark, so it stays empty and NaN.
        EXPECT_TRUE(dataSet.postProcessorTargetLabel(2).isEmpty());
        EXPECT_TRUE(std::isnan(dataSet.postProcessingValue(2, Index(0)).value));

        // The experiment file keeps the mark as it is.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            LibLumetQt::IO::setLmrStreamFormat(out);
            LibLumetQt::IO::writePostProcessor(out, manager.appliedPostProcessor());
        }
        QDataStream in(bytes);
        LibLumetQt::IO::setLmrStreamFormat(in);
        // Reading the bytes back must give the renumbered set-up with the mark in row 2 unchanged.
        EXPECT_EQ(LibLumetQt::IO::readPostProcessor(in, 26, {0, 2}), c.expected);
    }
}

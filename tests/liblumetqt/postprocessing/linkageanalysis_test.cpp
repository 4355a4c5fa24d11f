/*
 * Tests linkage analysis, which estimates how many copies of each fragment type sit in droplets
 * from how often each on/off pattern of channels is seen. LinkageAnalysisHelper orders the 2^n
 * patterns by falling count of positive channels, and a target index is a position in that order.
 * LinkageAnalysisComputer reads pattern counts through an IDataFetcher and gives per-type
 * estimates, concentrations with intervals, relative abundances and the total. Fixed counts check
 * worked numbers and edge cases, simulated droplets check the reported spread, and
 * ExperimentDataSet tests run APPLY end to end. Those tests check the created populations, cell
 * caching, and the threads that emit model signals and compute statistics.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/postprocessing/linkageanalysiscomputer.h"
#include "liblumetqt/postprocessing/linkageanalysishelper.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::Data::ExperimentDataSet;
using LibLumetQt::PostProcessors::LinkageAnalysis;
using LibLumetQt::PostProcessors::LinkageAnalysisComputer;
using LibLumetQt::PostProcessors::LinkageAnalysisHelper;
using LibLumetQt::PostProcessors::TargetIndex;
using PopIndex = LibLumetQt::Population::Index;

namespace {

// Counts per combination index for one chamber; lists of chambers add them up.
class CountFetcher : public LinkageAnalysisComputer::IDataFetcher
{
public:
    // The map key is the target index in allCombinations order, not the raw bit pattern.
    explicit CountFetcher(std::map<TargetIndex, std::uint64_t> counts)
        : m_counts(std::move(counts))
    {
    }
    std::uint64_t totalDroplets(const LinkageAnalysisComputer::Chambers& chambers) const override
    {
        // Every chamber is given the same counts, so a list of N chambers is N times one chamber.
        return chambers.size() * totalDroplets(Index(0));
    }
    std::uint64_t totalDroplets(Index) const override
    {
        std::uint64_t total = 0;
        for (const auto& [k, count] : m_counts)
            total += count;
        return total;
    }
    // A missing index stays missing for any chamber list. A present one scales with the number of
    // chambers.
    std::optional<std::uint64_t> combinationPositives(const LinkageAnalysisComputer::Chambers& chambers, TargetIndex k) const override
    {
        const auto one = combinationPositives(Index(0), k);
        return one ? std::optional<std::uint64_t>(*one * chambers.size()) : std::nullopt;
    }
    std::optional<std::uint64_t> combinationPositives(Index, TargetIndex k) const override
    {
        const auto found = m_counts.find(k);
        // An index absent from the map stands for a pattern without a population. Its nullopt
        // makes the estimates that depend on it NaN.
        return found == m_counts.end() ? std::optional<std::uint64_t>() : found->second;
    }

private:
    std::map<TargetIndex, std::uint64_t> m_counts;
};

LinkageAnalysisComputer computerOver(std::map<TargetIndex, std::uint64_t> counts, std::size_t channels)
{
    // Channel ids are simply 0 to channels-1. The fetcher ignores them and counts only by target
    // index.
    std::vector<std::uint64_t> ids;
    for (std::size_t c = 0; c < channels; ++c)
        ids.push_back(c);
    return LinkageAnalysisComputer(std::make_unique<CountFetcher>(std::move(counts)), ids);
}

// Droplets receive each fragment type independently with probability 1 - exp(-lambda); the
// pattern shown is the union of the types held. Counts by combination index.
std::map<TargetIndex, std::uint64_t> simulate(const std::vector<double>& lambdaByIndex, std::size_t n, std::size_t droplets,
                                              std::mt19937_64& engine)
{
    // indexOf maps a bit pattern back to its target index, so each droplet's union of bits can be
    // counted under its index.
    const auto patterns = LinkageAnalysisHelper::allCombinations(n);
    std::map<std::uint64_t, TargetIndex> indexOf;
    for (TargetIndex k = 0; k < patterns.size(); ++k)
        indexOf[patterns[k]] = k;
    std::vector<std::bernoulli_distribution> present;
    for (const double lambda : lambdaByIndex)
        present.emplace_back(1.0 - std::exp(-lambda));
    std::map<TargetIndex, std::uint64_t> counts;
    // Every index is seeded with zero, so no pattern is ever missing from the result, even if no
    // droplet shows it.
    for (TargetIndex k = 0; k < patterns.size(); ++k)
        counts[k] = 0;
    for (std::size_t d = 0; d < droplets; ++d) {
        std::uint64_t shown = 0;
        // patterns[k] is the bit set of fragment type k. A droplet with no type present keeps
        // shown at 0, the last index.
        for (std::size_t k = 0; k < present.size(); ++k) {
            if (present[k](engine))
                shown |= patterns[k];
        }
        ++counts[indexOf[shown]];
    }
    return counts;
}

// Dividing by V turns copies per droplet into the concentrations the computer reports.
const double V = LinkageAnalysisComputer::dropletVolume();

TestSupport::PatternChamber chamber(std::map<std::uint64_t, std::size_t> counts)
{
    // The pattern-keyed droplet counts, with no second member and a factor of 1.0. Keys here are
    // raw bit patterns, unlike CountFetcher's target indices.
    return {std::move(counts), std::nullopt, 1.0};
}

} // namespace

TEST(LinkageCombinations, OrderSubPatternsAndCounts)
{
    // Written bit 0 first: 111, 110, 101, 011, 100, 010, 001, 000.
    EXPECT_EQ(LinkageAnalysisHelper::allCombinations(3), (std::vector<std::uint64_t>{7, 3, 5, 6, 1, 2, 4, 0}));
    // With two channels, index 0 is both on, index 1 is bit 0 alone, index 2 is bit 1 alone, and
    // index 3 is neither.
    EXPECT_EQ(LinkageAnalysisHelper::allCombinations(2), (std::vector<std::uint64_t>{3, 1, 2, 0}));
    // Pattern 6 (011) sits at index 3 in the three-channel order.
    EXPECT_EQ(LinkageAnalysisHelper::combinationIndex(6, 3), 3u);
    // Index 4 holds pattern 1, which has a single positive bit.
    EXPECT_EQ(LinkageAnalysisHelper::combinationBits(4, 3), 1u);
    // Index 1 holds pattern 3 (110), which leaves one of three channels negative.
    EXPECT_EQ(LinkageAnalysisHelper::negativeChannelCount(1, 3), 1u);
    // Index 0 is 111. Its sub-patterns are every non-empty proper subset, which are indices 1 to
    // 6.
    EXPECT_EQ(LinkageAnalysisHelper::subCombinations(0, 3), (std::set<TargetIndex>{1, 2, 3, 4, 5, 6}));
    // Index 2 is 101, whose non-empty proper subsets are 100 (index 4) and 001 (index 6).
    EXPECT_EQ(LinkageAnalysisHelper::subCombinations(2, 3), (std::set<TargetIndex>{4, 6}));
    // Index 6 is 001, a single bit, so it has no non-empty proper subset.
    EXPECT_TRUE(LinkageAnalysisHelper::subCombinations(6, 3).empty());
    // Seven channels give 2^7 = 128 patterns, the empty one included.
    EXPECT_EQ(LinkageAnalysisHelper::allCombinations(7).size(), 128u);
}

TEST(LinkageComputer, WorkedTwoChannelExample)
{
    // p_empty = 0.5, only A 0.1, only B 0.1, both 0.3.
    auto computer = computerOver({{0, 300000}, {1, 100000}, {2, 100000}, {3, 500000}}, 2);
    // Droplets without B are empty or A alone, 0.6 in all. A alone is 0.1 of that 0.6, so the
    // chance of A is 1/6.
    EXPECT_NEAR(computer.estimate(Index(0), 1).x, 1.0 / 6, 1e-12);
    // The empty fraction is (5/6)(5/6)(1 - x) = 0.5, so 1 - x = 0.72 and x = 0.28.
    EXPECT_NEAR(computer.estimate(Index(0), 0).x, 0.28, 1e-12);
    const auto intact = computer.concentration(Index(0), 0);
    // A concentration is -ln(1 - x)/V, here -ln(0.72)/V, which is about 1487.2.
    EXPECT_NEAR(intact.value, -std::log(0.72) / V, 1e-9);
    EXPECT_NEAR(intact.value, 1487.2, 0.1);
    // A alone gives -ln(5/6)/V, about 825.4.
    EXPECT_NEAR(computer.concentration(Index(0), 1).value, 825.4, 0.1);
    // An abundance is a concentration over the total: 1487.2/3137.9 is about 0.4739, and
    // 825.4/3137.9 is about 0.2630.
    EXPECT_NEAR(computer.relativeAbundance(Index(0), 0).value, 0.4739, 1e-4);
    EXPECT_NEAR(computer.relativeAbundance(Index(0), 2).value, 0.2630, 1e-4);
    const auto total = computer.totalFragment(Index(0));
    // The total of all types is -ln(p_empty)/V, since the empty fraction is the product of every
    // type's absence.
    EXPECT_NEAR(total.value, -std::log(0.5) / V, 1e-6);
    EXPECT_NEAR(total.value, 3137.9, 0.1);
    // Concentration and total bounds are symmetric around the value, abundance bounds on the log scale.
    EXPECT_NEAR(intact.upperBound - intact.value, intact.value - intact.lowerBound, 1e-9);
    const auto abundance = computer.relativeAbundance(Index(0), 0);
    EXPECT_NEAR(abundance.lowerBound * abundance.upperBound, abundance.value * abundance.value, 1e-12);
    // A list of chambers is their sum: the same fractions, narrower intervals.
    const auto pooled = computer.concentration({Index(0), Index(1)}, 0);
    EXPECT_NEAR(pooled.value, intact.value, 1e-9);
    // Two identical chambers double every count, so the half-width shrinks by a factor of sqrt(2).
    EXPECT_NEAR((pooled.upperBound - pooled.value) * std::sqrt(2.0), intact.upperBound - intact.value, 1e-9);
}

TEST(LinkageComputer, IntervalUsesTheMultinomialCovariance)
{
    const auto k = LibLumetQt::PostProcessors::multinomialCovariance({0.2, 0.3}, 10);
    // Diagonal entries are n p(1 - p): 10·0.2·0.8 = 1.6 and 10·0.3·0.7 = 2.1. The off-diagonal
    // entries are -n p_i p_j = -0.6.
    EXPECT_NEAR(k[0][0], 1.6, 1e-12);
    EXPECT_NEAR(k[1][1], 2.1, 1e-12);
    EXPECT_NEAR(k[0][1], -0.6, 1e-12);
    EXPECT_NEAR(k[1][0], -0.6, 1e-12);

    const std::map<TargetIndex, std::uint64_t> counts{{0, 3000}, {1, 700}, {2, 1300}, {3, 5000}};
    auto computer = computerOver(counts, 2);
    const auto estimate = computer.estimate(Index(0), 0);
    std::vector<double> p;
    std::vector<double> g;
    // p is filled in the gradient's own key order, so the covariance rows line up with the
    // gradient entries.
    for (const auto& [key, derivative] : estimate.gradient) {
        p.push_back(static_cast<double>(counts.at(key)) / 10000);
        g.push_back(derivative);
    }
    const auto cov = LibLumetQt::PostProcessors::multinomialCovariance(p, 10000);
    double quadratic = 0;
    for (std::size_t i = 0; i < g.size(); ++i)
        for (std::size_t j = 0; j < g.size(); ++j)
            quadratic += g[i] * cov[i][j] * g[j];
    const auto intact = computer.concentration(Index(0), 0);
    // The covariance is of counts over n = 10000 droplets. Dividing by n² = 1e8 gives it for
    // fractions, and the 1.96 half-width is then converted to a concentration by dividing by V.
    EXPECT_NEAR(intact.upperBound - intact.value, 1.96 * std::sqrt(quadratic / 1e8) / V, 1e-9);
}

TEST(LinkageComputer, SimulationRecoversTheLinkedFractionWithTheReportedSpread)
{
    // Two channels: intact 0.4, A alone 0.2, B alone 0.1 copies per droplet. Over replicate runs
    // the estimates centre on the truth and spread as the reported intervals say.
    std::mt19937_64 engine(20240611);
    const std::vector<double> truth{0.4, 0.2, 0.1};
    // Intact over the sum of all lambdas: 0.4 / (0.4 + 0.2 + 0.1).
    const double linked = 0.4 / 0.7;
    const int runs = 150;
    double sum = 0, sumSquares = 0, reported = 0, abundanceSum = 0;
    for (int run = 0; run < runs; ++run) {
        auto computer = computerOver(simulate(truth, 2, 20000, engine), 2);
        const auto intact = computer.concentration(Index(0), 0);
        const double lambda = intact.value * V;
        sum += lambda;
        sumSquares += lambda * lambda;
        // Each run's half-width, converted back to copies per droplet and divided by 1.96, is that
        // run's reported standard deviation.
        reported += (intact.upperBound - intact.value) * V / 1.96;
        abundanceSum += computer.relativeAbundance(Index(0), 0).value;
    }
    const double mean = sum / runs;
    const double spread = std::sqrt(sumSquares / runs - mean * mean);
    const double sigma = reported / runs;
    // The mean of 150 runs must lie within four standard errors of the truth.
    EXPECT_NEAR(mean, 0.4, 4 * sigma / std::sqrt(runs));
    // The observed spread across runs must match the reported sigma to within 20%.
    EXPECT_NEAR(spread / sigma, 1.0, 0.2);
    EXPECT_NEAR(abundanceSum / runs, linked, 0.01);

    // Three channels: every fragment type and the linked fraction within their intervals.
    const std::vector<double> three{0.3, 0.05, 0.1, 0.02, 0.15, 0.1, 0.2};
    // 400000 droplets keep the intervals narrow enough for a 2-half-width check on each type.
    auto computer = computerOver(simulate(three, 3, 400000, engine), 3);
    double all = 0;
    for (const double lambda : three)
        all += lambda;
    for (TargetIndex k = 0; k < three.size(); ++k) {
        SCOPED_TRACE(k);
        const auto c = computer.concentration(Index(0), k);
        // Each estimate must fall within two of its own half-widths of its true lambda.
        EXPECT_NEAR(c.value * V, three[k], 2 * (c.upperBound - c.value) * V);
    }
    const auto fraction = computer.relativeAbundance(Index(0), 0);
    // The lower and upper checks use their own half-widths, because abundance intervals are not
    // symmetric.
    EXPECT_GT(0.3 / all, fraction.value - 2 * (fraction.value - fraction.lowerBound));
    EXPECT_LT(0.3 / all, fraction.value + 2 * (fraction.upperBound - fraction.value));
    // The total must match the sum of the lambdas, 0.92 copies per droplet, to within 0.01.
    EXPECT_NEAR(computer.totalFragment(Index(0)).value * V, all, 0.01);
}

TEST(LinkageComputer, AbsentTypesAndMissingPopulations)
{
    // No droplet shows B alone: B is below the detection threshold yet stays in the denominator.
    auto computer = computerOver({{0, 3000}, {1, 1000}, {2, 0}, {3, 6000}}, 2);
    const auto b = computer.concentration(Index(0), 2);
    EXPECT_EQ(b.value, 0.0);
    EXPECT_EQ(b.lowerBound, 0.0);
    EXPECT_EQ(b.upperBound, 0.0);
    const auto abundance = computer.relativeAbundance(Index(0), 2);
    EXPECT_EQ(abundance.value, 0.0);
    EXPECT_EQ(abundance.upperBound, 0.0);
    // With B at zero, only the intact type and A alone share the total, so their abundances sum to
    // 1.
    EXPECT_NEAR(computer.relativeAbundance(Index(0), 0).value + computer.relativeAbundance(Index(0), 1).value, 1.0, 1e-12);

    // A pattern without a population makes what depends on it not a number.
    auto missing = computerOver({{0, 3000}, {1, 1000}, {3, 6000}}, 2);
    // Index 2 is absent. Its own estimate and the intact one both read it, so both are NaN.
    EXPECT_TRUE(std::isnan(missing.concentration(Index(0), 2).value));
    EXPECT_TRUE(std::isnan(missing.concentration(Index(0), 0).value));
    // A alone depends only on indices 1 and 3, so it stays a number.
    EXPECT_FALSE(std::isnan(missing.concentration(Index(0), 1).value));
    // No droplet at all: degenerate, never a crash.
    auto none = computerOver({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2);
    // Zero droplets make the empty fraction undefined, so the total cannot be finite.
    EXPECT_FALSE(std::isfinite(none.totalFragment(Index(0)).value));
}

namespace {

class LinkageDataSetTest : public ::testing::Test
{
protected:
    // The data set's models are Qt objects, so a GUI application has to exist before any test
    // builds one.
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    QStringList populationNames() const
    {
        QStringList names;
        // Population names in their current order. The APPLY tests compare them against the
        // combination order.
        for (std::size_t p = 0; p < dataSet.populationCount(); ++p)
            names << dataSet.population(PopIndex(p)).name;
        return names;
    }

    // APPLY as the set-up page runs it: on another thread, the event loop turning meanwhile.
    void applyOnAWorker()
    {
        // Atomic because the worker sets it while this thread polls it.
        std::atomic<bool> done{false};
        QThread* worker = QThread::create([&] {
            dataSet.applyTemporaryPostProcessor();
            done = true;
        });
        worker->start();
        // The event loop is turned while waiting, so anything the worker posts to this thread is
        // handled while it runs.
        while (!done)
            QCoreApplication::processEvents();
        worker->wait();
        delete worker;
        // Delivers whatever the worker posted just before it finished.
        QCoreApplication::processEvents();
    }

    // A stub in unregulated mode, installed for every test in this fixture.
    LibElectronicRecords::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
};

} // namespace

TEST_F(LinkageDataSetTest, ApplyCreatesTheCombinationPopulationsOnce)
{
    // Blue, Green, Red; an existing population with the zones of B+ G- R+ keeps its name.
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 10}, {5, 10}})}, {0, 2, 4}, {}));
    const LinkageAnalysisHelper helper(dataSet, {0, 2, 4});
    // Index 2 in the three-channel order is 101, which is covered by zone 5.
    EXPECT_EQ(helper.combinationZones(2), (std::vector<std::size_t>{5}));
    // Index 7 is the all-negative pattern, which is covered by zone 0.
    EXPECT_EQ(helper.combinationZones(7), (std::vector<std::size_t>{0}));
    dataSet.addPopulation();
    // The user's population already covers zone 5, the zone of index 2, so APPLY must reuse it
    // instead of creating "B+ G- R+".
    dataSet.experiment().population(PopIndex(0)) = LibLumetQt::Population::Population({5}, "mine", Qt::red);
    dataSet.onPopulationUpdated(PopIndex(0));

    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2, 4}});
    dataSet.applyTemporaryPostProcessor();
    // The second APPLY finds every pattern covered and adds nothing, leaving exactly 8
    // populations.
    dataSet.applyTemporaryPostProcessor();
    EXPECT_EQ(populationNames(), (QStringList{"mine", "B+ G+ R+", "B+ G+ R-", "B- G+ R+", "B+ G- R-", "B- G+ R-", "B- G- R+",
                                              "B- G- R-"}));
    QStringList labels;
    for (TargetIndex row = 0; row < 7; ++row)
        labels << dataSet.postProcessorTargetLabel(row);
    // Row 0 is the intact fragment. The other rows name the positive channels of their pattern.
    EXPECT_EQ(labels, (QStringList{"Intact Fragment", "BG", "BR", "GR", "B", "G", "R"}));
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());
    // The reused population kept its place and its statistics: the 10 droplets of pattern 5.
    EXPECT_EQ(dataSet.populationStatistics(Index(0), PopIndex(0)).positives, 10u);
}

TEST_F(LinkageDataSetTest, ResultsFromDropletsAndADeletedPopulation)
{
    // The first chamber repeats the worked example at 10000 droplets. The second chamber is one
    // tenth of it, so both have the same fractions.
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{3, 3000}, {1, 1000}, {2, 1000}, {0, 5000}}),
                                                    chamber({{3, 300}, {1, 100}, {2, 100}, {0, 500}})},
                                                   {0, 2}, {}));
    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2}});
    dataSet.applyTemporaryPostProcessor();
    EXPECT_NEAR(dataSet.postProcessingValue(0, Index(0)).value, 1487.2, 0.1);
    // Chamber 1 has the same fractions as chamber 0, so it gives the same abundance.
    EXPECT_NEAR(dataSet.relativeAbundance(0, Index(1)).value, 0.4739, 1e-4);
    EXPECT_NEAR(dataSet.totalFragmentForChambers({Index(0), Index(1)}).value, 3137.9, 0.1);
    // Pooling the chambers keeps the fractions, so row 1 (B alone) is still 825.4.
    EXPECT_NEAR(dataSet.postProcessingValueForChambers(1, {Index(0), Index(1)}).value, 825.4, 0.1);

    // Pattern "B alone" (index 1) loses its population: the intact estimate needs it.
    const auto helper = LinkageAnalysisHelper(dataSet, {0, 2});
    // Removing the population of index 1 drops that pattern's count, so the data set sees it as
    // missing.
    dataSet.removePopulation(*helper.populationOfCombination(1));
    EXPECT_TRUE(std::isnan(dataSet.postProcessingValue(0, Index(0)).value));
    EXPECT_TRUE(std::isnan(dataSet.postProcessingValue(1, Index(0)).value));
    // Row 2 needs only indices 2 and 3, so it keeps its value.
    EXPECT_NEAR(dataSet.postProcessingValue(2, Index(0)).value, 825.4, 0.1);
}

TEST_F(LinkageDataSetTest, ApplyOnAWorkerThreadTellsTheModelsOnTheGuiThread)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{3, 30}, {0, 50}})}, {0, 2}, {}));
    QCoreApplication::processEvents();
    auto* experimentModel = dataSet.modelSet().experimentModel();
    auto* populationModel = dataSet.modelSet().populationModel();
    std::atomic<int> offThread{0};
    std::atomic<int> announcements{0};
    // DirectConnection runs each handler in the emitting thread, so a reset or insert signalled
    // from the worker would raise offThread.
    const auto watch = [&](QAbstractItemModel* model) {
        for (auto signal : {&QAbstractItemModel::modelAboutToBeReset, &QAbstractItemModel::modelReset}) {
            QObject::connect(model, signal, model, [&, model] {
                ++announcements;
                if (QThread::currentThread() != model->thread())
                    ++offThread;
            }, Qt::DirectConnection);
        }
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, [&, model] {
            ++announcements;
            if (QThread::currentThread() != model->thread())
                ++offThread;
        }, Qt::DirectConnection);
        QObject::connect(model, &QAbstractItemModel::columnsInserted, model, [&, model] {
            ++announcements;
            if (QThread::currentThread() != model->thread())
                ++offThread;
        }, Qt::DirectConnection);
    };
    watch(experimentModel);
    watch(populationModel);
    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2}});
    applyOnAWorker();
    EXPECT_EQ(offThread.load(), 0);
    // A lower bound on how many resets and inserts the two models announce for the new rows. It
    // makes sure the handlers really ran, so that offThread = 0 means something.
    EXPECT_GE(announcements.load(), 4 * 2 + 2);
    // Two channels give four patterns, so APPLY creates four populations.
    EXPECT_EQ(populationModel->rowCount(), 4);
    // Only the intact pattern and the empty one have droplets, so the intact type holds the whole
    // total.
    EXPECT_NEAR(dataSet.relativeAbundance(0, Index(0)).value, 1.0, 1e-12);
}

// The statistics of the new populations are the long part of APPLY: on a worker they are computed
// there, never on the models' thread the window runs on, and they hold the pattern's droplets.
TEST_F(LinkageDataSetTest, ApplyOnAWorkerThreadComputesTheNewStatisticsOffTheGuiThread)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{3, 30}, {1, 7}, {0, 50}})}, {0, 2}, {}));
    QCoreApplication::processEvents();
    std::atomic<int> onGuiThread{0};
    std::atomic<int> updates{0};
    QThread* gui = QThread::currentThread();
    // DirectConnection again: the handler runs in the thread that computes and emits each update.
    QObject::connect(&dataSet.populationStatisticsComputer(), &LibLumetQt::Data::PopulationStatisticsComputer::populationUpdated,
                     &dataSet, [&] {
                         ++updates;
                         if (QThread::currentThread() == gui)
                             ++onGuiThread;
                     }, Qt::DirectConnection);
    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2}});
    applyOnAWorker();
    EXPECT_EQ(onGuiThread.load(), 0);
    // One update for each of the four new populations.
    EXPECT_EQ(updates.load(), 4);
    ASSERT_EQ(dataSet.populationCount(), 4u);
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());
    std::uint64_t positives = 0;
    for (std::size_t p = 0; p < 4; ++p) {
        const auto& statistics = dataSet.populationStatistics(Index(0), PopIndex(p));
        // Cached statistics must equal a fresh computation for the same population and chamber.
        EXPECT_EQ(statistics.positives, dataSet.populationStatisticsComputer().computeStatistics(Index(0), PopIndex(p)).positives);
        positives += statistics.positives;
    }
    // Each droplet shows exactly one pattern.
    EXPECT_EQ(positives, 87u);
    const LinkageAnalysisHelper helper(dataSet, {0, 2});
    // Index 0 (both on) is pattern 3, which has 30 droplets.
    EXPECT_EQ(dataSet.populationStatistics(Index(0), *helper.populationOfCombination(0)).positives, 30u);
}

TEST_F(LinkageDataSetTest, PolygonZoningIsRefused)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{3, 30}, {0, 50}})}, {0, 2}, {}));
    dataSet.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(dataSet.experiment().appliedZoning()));
    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2}});
    // With polygon zoning, APPLY throws before it creates any population or installs the new
    // configuration.
    EXPECT_THROW(dataSet.applyTemporaryPostProcessor(), LibUtils::RuntimeError);
    EXPECT_EQ(dataSet.populationCount(), 0u);
    // The applied configuration stays kind 0, the None kind.
    EXPECT_EQ(dataSet.postProcessorManager().appliedPostProcessor().index(), 0u);
}

// The table's cells are kept per chamber between requests: every change of what they are
// computed from must show in the next request, as a computer built afresh gives it.
TEST_F(LinkageDataSetTest, CellsFollowChangesOfTheStatisticsAndThePopulations)
{
    const auto expectFreshValues = [this](const char* when) {
        SCOPED_TRACE(when);
        // A computer built from the data set's current state, with no cache. It is the reference
        // value for each cell.
        LinkageAnalysisComputer fresh(&dataSet);
        // NaN never equals NaN, so two NaNs count as the same here. A cell is expected to stay NaN
        // exactly when the fresh value is NaN.
        const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        for (std::size_t c = 0; c < dataSet.chamberCount(); ++c) {
            for (TargetIndex row = 0; row < 3; ++row) {
                EXPECT_PRED2(same, dataSet.postProcessingValue(row, Index(c)).value, fresh.concentration(Index(c), row).value);
                EXPECT_PRED2(same, dataSet.relativeAbundance(row, Index(c)).upperBound, fresh.relativeAbundance(Index(c), row).upperBound);
            }
            EXPECT_PRED2(same, dataSet.totalFragment(Index(c)).lowerBound, fresh.totalFragment(Index(c)).lowerBound);
        }
    };
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{3, 3000}, {1, 1000}, {2, 400}, {0, 5000}}),
                                                    chamber({{3, 300}, {1, 100}, {2, 250}, {0, 500}})},
                                                   {0, 2}, {}));
    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2}});
    dataSet.applyTemporaryPostProcessor();
    expectFreshValues("first reading");

    // The population of "B alone" takes the zones of "G alone": pattern B has none left.
    const LinkageAnalysisHelper helper(dataSet, {0, 2});
    const auto blue = *helper.populationOfCombination(1);
    const auto green = *helper.populationOfCombination(2);
    // Now two populations hold G-alone's zones, and no population holds B alone's zones. The
    // cached cells must notice this.
    dataSet.experiment().population(blue).zones = dataSet.experiment().population(green).zones;
    dataSet.onPopulationUpdated(blue);
    expectFreshValues("after a population changed its zones");

    // Loading a run replaces the chamber count and every count, so the cache must not survive a
    // reload.
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{3, 100}, {1, 2000}, {2, 40}, {0, 900}})}, {0, 2}, {}));
    dataSet.setTemporaryPostProcessor(LinkageAnalysis{{0, 2}});
    dataSet.applyTemporaryPostProcessor();
    expectFreshValues("after another run was loaded");
}

/*
 * Tests ExperimentDataSet operations on experiments built by the dataset fixtures: zoning edits
 * that renumber populations, compensation and the order of its signals, comments and target ids,
 * audited poolings, refused analyses and post-processors, default channel populations, and the
 * modified flag. Each test loads a pattern run, changes it through the data set's methods, and
 * checks the experiment, the signals caught by QSignalSpy or by the recorder, and isModified.
 * Members are built in declaration order, so the records stub, which is not regulated, is
 * installed before the data set exists.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"
#include "liblumetqt/zoning/zoning.h"
#include "libutils/runtimeerror.h"
#include "support/datasetfixtures.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::Data::ExperimentDataSet;
using PopIndex = LibLumetQt::Population::Index;
namespace Records = LibElectronicRecords;

namespace {

class DataSetOperationsTest : public ::testing::Test
{
protected:
    // Makes sure a GUI application exists before each test body runs.
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    static TestSupport::PatternChamber chamber(std::map<std::uint64_t, std::size_t> counts)
    {
        return {std::move(counts), std::nullopt, 1.0};
    }

    // Connects a lambda per signal that appends a tag to m_order through a captured pointer, and
    // returns an empty vector, so tests read m_order instead. The connections last as long as
    // dataSet.
    std::vector<std::string> record()
    {
        std::vector<std::string>* order = &m_order;
        QObject::connect(&dataSet, &ExperimentDataSet::experimentNameChanged, [order](const QString&) { order->push_back("name"); });
        QObject::connect(&dataSet, &ExperimentDataSet::zoningApplied, [order] { order->push_back("applied"); });
        QObject::connect(&dataSet, &ExperimentDataSet::zoningModified, [order] { order->push_back("modified"); });
        QObject::connect(&dataSet, &ExperimentDataSet::compensationApplied, [order](bool) { order->push_back("compensation"); });
        QObject::connect(&dataSet, &ExperimentDataSet::axisUpdated, [order](const auto&) { order->push_back("axis"); });
        return {};
    }

    Records::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
    std::vector<std::string> m_order;
};

// A 50 by 50 square with its corner at (at, at); squares 100 apart do not overlap.
QPolygonF square(double at)
{
    return QPolygonF({QPointF(at, at), QPointF(at + 50, at), QPointF(at + 50, at + 50), QPointF(at, at + 50)});
}

} // namespace

TEST_F(DataSetOperationsTest, ApplyingEmptiedPolygonSlotsRenumbersAndDropsPopulations)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 10}})}, {0, 2}, {}));
    // Replaces the zoning with an empty polygon zoning of the same kind as the applied one, then
    // adds four squares on channels 0 and 2.
    dataSet.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(dataSet.experiment().appliedZoning()));
    for (int zone = 0; zone < 4; ++zone)
        dataSet.addPolygonZone(0, 2, square(100.0 * zone));
    ASSERT_EQ(dataSet.zoneCount(), 4u);
    const auto onlyOne = dataSet.addPopulation();
    dataSet.experiment().population(onlyOne).zones = {1};
    const auto mixed = dataSet.addPopulation();
    dataSet.experiment().population(mixed).zones = {0, 1, 3};
    dataSet.experiment().population(mixed).negativeZones = {2, 1};
    dataSet.experiment().population(mixed).specificNegativeZones = true;

    // Removing zone 1 drops the population whose only zone it was. The mixed population's zones 0,
    // 1 and 3 become 0 and 2, because 1 is gone and 3 shifts down, and its negative zones 2 and 1
    // become 1.
    LibLumetQt::Zoning::polygonZoning(dataSet.experiment().temporaryZoning())->removeZone(1);
    QSignalSpy populations(&dataSet, &ExperimentDataSet::populationsChanged);
    dataSet.applyTemporaryZoning();

    ASSERT_EQ(dataSet.populationCount(), 1u);
    EXPECT_EQ(dataSet.population(PopIndex(0)).zones, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(dataSet.population(PopIndex(0)).negativeZones, (std::vector<std::size_t>{1}));
    EXPECT_EQ(dataSet.zoneCount(), 3u);
    EXPECT_TRUE(LibLumetQt::Zoning::undefinedZoneIds(dataSet.experiment().appliedZoning()).empty());
    // The whole apply emits populationsChanged exactly once.
    EXPECT_EQ(populations.count(), 1);
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());
}

TEST_F(DataSetOperationsTest, CompensationWithThresholdResetSignalsInOrder)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 30}, {1, 10}, {2, 10}})}, {0, 2}, {}));
    record();
    // Passing true also resets the thresholds, which adds the zoning applied and modified signals
    // after the first name signal and before the compensation and axis signals.
    dataSet.setCompensation({L"spill.lmm", LibLumet::Compensation(std::vector<double>{1, 0.01, 0, 1, 0, 0})}, true);
    EXPECT_EQ(m_order, (std::vector<std::string>{"name", "applied", "modified", "name", "compensation", "axis"}));
    EXPECT_TRUE(dataSet.isCompensated());
    EXPECT_TRUE(dataSet.isModified());

    m_order.clear();
    // The identity with an empty name emits no zoning signals and leaves the data set
    // uncompensated.
    dataSet.setCompensation({L"", LibLumet::Compensation(2)});
    EXPECT_EQ(m_order, (std::vector<std::string>{"name", "compensation", "axis"}));
    EXPECT_FALSE(dataSet.isCompensated());
}

TEST_F(DataSetOperationsTest, TextsAndTargets)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 3}})}, {0, 2}, {}));
    QSignalSpy names(&dataSet, &ExperimentDataSet::experimentNameChanged);
    // Setting the comment it already has emits nothing and leaves the experiment unmodified.
    dataSet.setComment(QString::fromStdWString(dataSet.experiment().comment));
    EXPECT_EQ(names.count(), 0);
    EXPECT_FALSE(dataSet.isModified());
    dataSet.setComment("checked twice");
    EXPECT_EQ(dataSet.experiment().comment, L"checked twice");
    EXPECT_EQ(names.count(), 1);

    QSignalSpy axis(&dataSet, &ExperimentDataSet::axisUpdated);
    dataSet.setTargetId(2, "EGFR");
    EXPECT_EQ(dataSet.experiment().channels().at(2).targetId, L"EGFR");
    EXPECT_EQ(axis.count(), 1);
    // A negative channel cannot be narrowed to an unsigned index, so gsl::narrow throws.
    EXPECT_THROW(dataSet.setTargetId(-1, "x"), gsl::narrowing_error);

    // A data set with no experiment loaded ignores setComment.
    ExperimentDataSet empty;
    QSignalSpy none(&empty, &ExperimentDataSet::experimentNameChanged);
    empty.setComment("anything");
    EXPECT_EQ(none.count(), 0);
}

TEST_F(DataSetOperationsTest, PoolingsAreAuditedAndMarkTheExperimentModified)
{
    // A regulated stub with a logged-in user is installed for this test so that pooling changes
    // are written to the audit trail.
    Records::Testing::InstalledStub regulated(true);
    regulated.logIn(Records::User{L"erin", L"Erin Analyst", {}, L"Analyst"});
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 3}}), chamber({{1, 3}}), chamber({{0, 2}})}, {0, 2}, {},
                                                   Records::RegulatoryData(std::nullopt, {})));
    dataSet.createPooling({Index(0), Index(1)});
    EXPECT_TRUE(dataSet.isModified());
    // Chamber 1 already belongs to the pooling just created, so this second pooling is refused.
    EXPECT_THROW(dataSet.createPooling({Index(2), Index(1)}), LibUtils::RuntimeError);
    dataSet.removePooling(LibLumetQt::PoolingIndex(0));
    const auto trail = dataSet.experiment().auditTrail();
    // The refused pooling leaves no entry, so there is one entry for the creation and one for the
    // removal.
    ASSERT_EQ(trail.size(), 2u);
    EXPECT_EQ(trail[0].message, L"New pooling has been created with chambers:\n-C1-A1_S\n-C1-A2_S");
    EXPECT_EQ(trail[1].message, L"Pooling has been deleted for chambers:\n-C1-A1_S\n-C1-A2_S");
    EXPECT_TRUE(dataSet.experiment().poolings().empty());
}

TEST_F(DataSetOperationsTest, RefusedAnalysisFileAndPostProcessingChangeNothing)
{
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 3}})}, {0, 2},
                                                   {LibLumetQt::Population::Population({1, 3}, "P", Qt::red)}));
    LibLumetQt::ZoningAndPopulations other{LibLumetQt::Zoning::PosNegThreshold({0, 1}, 1, true), {}};
    // The refused analysis leaves the single population in place.
    EXPECT_THROW(dataSet.loadAnalysis(other), LibUtils::RuntimeError);
    EXPECT_EQ(dataSet.populationCount(), 1u);
    // The zonings are still followed after the refusal.
    QSignalSpy modified(&dataSet, &ExperimentDataSet::zoningModified);
    LibLumetQt::Zoning::setZoningThreshold(dataSet.experiment().temporaryZoning(), 0, Index(0), 1200);
    EXPECT_GE(modified.count(), 1);

    // A CNV target whose reference does not exist is not applied.
    LibLumetQt::PostProcessors::Cnv cnv;
    // Population 4 does not exist. The applied post-processor stays at variant index 0, and the
    // Maf set-up accepts a target.
    cnv.targets.push_back({{PopIndex(4), std::nullopt}, Qt::blue, PopIndex(0)});
    dataSet.setTemporaryPostProcessor(cnv);
    EXPECT_THROW(dataSet.applyTemporaryPostProcessor(), LibUtils::RuntimeError);
    EXPECT_EQ(dataSet.postProcessorManager().appliedPostProcessor().index(), 0u);
    // The target list only grows for analyses that have one.
    dataSet.setTemporaryPostProcessor(LibLumetQt::PostProcessors::Maf{});
    dataSet.addTemporaryTarget(PopIndex(0));
    EXPECT_EQ(dataSet.targetListModel()->rowCount(), 1);
    dataSet.setTemporaryPostProcessor(LibLumetQt::PostProcessors::LinkageAnalysis{{0, 2}});
    dataSet.addTemporaryTarget(PopIndex(0));
    dataSet.removeTemporaryTarget(0);
    dataSet.resetTemporaryPostProcessor();
    EXPECT_EQ(dataSet.temporaryPostProcessor().index(), 0u);
}

TEST_F(DataSetOperationsTest, DefaultChannelPopulations)
{
    // Channels 0, 2 and 4: zones 2, 3, 6, 7 are "channel 2 positive".
    dataSet.loadExperiment(TestSupport::patternRun({chamber({{0, 3}})}, {0, 2, 4},
                                                   {LibLumetQt::Population::Population({1, 3, 5, 7}, "B", Qt::red),
                                                    LibLumetQt::Population::Population({2, 3, 6, 7}, "G", Qt::red),
                                                    LibLumetQt::Population::Population({3, 7}, "BG", Qt::red)}));
    // Zone numbers here carry one bit per channel in channel order, so {1, 3, 5, 7} is every zone
    // with channel 0 positive. "BG" needs two channels, so it is not a default population.
    EXPECT_EQ(dataSet.singlePositiveChannel(PopIndex(1)), 2u);
    EXPECT_TRUE(dataSet.isDefaultChannelPopulation(PopIndex(0)));
    EXPECT_TRUE(dataSet.isDefaultChannelPopulation(PopIndex(1)));
    EXPECT_FALSE(dataSet.isDefaultChannelPopulation(PopIndex(2)));
    EXPECT_TRUE(dataSet.hasStandardChannels());
}

// Every operation that changes what the experiment file holds leaves the experiment modified and
// says so with the display name, so that closing offers to save; edits of the set-up being
// prepared, recounts and a renumbering that changes no position are not saved and change neither.
TEST_F(DataSetOperationsTest, EveryChangeToSavedContentMarksTheExperimentModified)
{
    using Operation = std::function<void(ExperimentDataSet&)>;
    // Resets to an empty polygon zoning, which is used both as a change and as the set-up for
    // adding a polygon zone.
    const auto polygons = [](ExperimentDataSet& set) {
        set.resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(set.experiment().appliedZoning()));
    };
    const auto cnvOf = [] {
        LibLumetQt::PostProcessors::Cnv cnv;
        cnv.targets.push_back({{PopIndex(1), std::nullopt}, Qt::blue, PopIndex(0)});
        return cnv;
    };
    struct Case
    {
        const char* name;
        Operation setUp;
        Operation change;
        bool saved;
    };
    // Each case names an optional set-up, the change itself, and whether the change must mark the
    // experiment modified.
    const std::vector<Case> cases{
        {"threshold applied", nullptr,
         [](auto& set) {
             LibLumetQt::Zoning::setZoningThreshold(set.experiment().temporaryZoning(), 0, Index(0), 1200);
             set.applyTemporaryZoning();
         },
         true},
        {"zoning reset", nullptr, polygons, true},
        {"automatic thresholds", nullptr, [](auto& set) { set.applyAutomaticThresholds(LibLumet::Compensation(2), {0, 2}); }, true},
        {"polygon zone", polygons, [](auto& set) { set.addPolygonZone(0, 2, square(0)); }, true},
        {"analysis settings",
         nullptr,
         [](auto& set) {
             set.loadAnalysis({set.experiment().appliedZoning(), {LibLumetQt::Population::Population({2}, "Q", Qt::blue)}});
         },
         true},
        {"population added", nullptr, [](auto& set) { set.addPopulation(); }, true},
        {"population removed", nullptr, [](auto& set) { set.removePopulation(PopIndex(1)); }, true},
        {"population edited",
         nullptr,
         [](auto& set) {
             set.experiment().population(PopIndex(0)).zones = {3};
             set.onPopulationUpdated(PopIndex(0));
         },
         true},
        {"pooling created", nullptr, [](auto& set) { set.createPooling({Index(0), Index(1)}); }, true},
        {"pooling removed", [](auto& set) { set.createPooling({Index(0), Index(1)}); },
         [](auto& set) { set.removePooling(LibLumetQt::PoolingIndex(0)); }, true},
        {"compensation", nullptr,
         [](auto& set) { set.setCompensation({L"spill.lmm", LibLumet::Compensation(std::vector<double>{1, 0.01, 0, 1, 0, 0})}); },
         true},
        {"compensation name", nullptr, [](auto& set) { set.setCompensationName(L"renamed.lmm"); }, true},
        {"exclusion polygons", nullptr,
         [](auto& set) {
             set.setExlusionPolygons(Index(0), {LibUtils::Polygon(std::vector<LibUtils::Polygon::Point>{{0, 0}, {5, 0}, {5, 5}})});
         },
         true},
        {"comment", nullptr, [](auto& set) { set.setComment("checked"); }, true},
        {"target id", nullptr, [](auto& set) { set.setTargetId(2, "EGFR"); }, true},
        {"post-processing applied", [cnvOf](auto& set) { set.setTemporaryPostProcessor(cnvOf()); },
         [](auto& set) { set.applyTemporaryPostProcessor(); }, true},
        {"post-processing from a file", nullptr, [cnvOf](auto& set) { set.setPostProcessor(cnvOf()); }, true},
        {"chamber edited in the table", nullptr,
         [](auto& set) {
             auto* model = set.modelSet().experimentModel();
             // ASSERT_TRUE inside a lambda returns only from the lambda, so the checks after it
             // still run.
             ASSERT_TRUE(model->setData(model->index(0, 5), "renamed"));
         },
         true},
        {"set-up being prepared", nullptr,
         [cnvOf](auto& set) {
             set.setTemporaryPostProcessor(cnvOf());
             set.addTemporaryTarget(PopIndex(1));
             set.setTemporaryUseSameReference(true);
             set.removeTemporaryTarget(0);
             set.resetTemporaryPostProcessor();
         },
         false},
        {"zones recounted", nullptr, [](auto& set) { set.onZoneAdded(); }, false},
        {"same comment", nullptr, [](auto& set) { set.setComment(QString::fromStdWString(set.experiment().comment)); }, false},
        {"renumbered in the same order", [](auto& set) { set.modelSet().sortingModel()->sort(1, Qt::AscendingOrder); },
         [](auto& set) { set.modelSet().sortingModel()->sort(1, Qt::AscendingOrder); }, false},
    };
    // Each case gets a fresh data set with three chambers and two populations.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExperimentDataSet set;
        set.loadExperiment(TestSupport::patternRun({chamber({{0, 3}, {1, 4}}), chamber({{1, 2}, {3, 1}}), chamber({{2, 5}})},
                                                   {0, 2},
                                                   {LibLumetQt::Population::Population({1, 3}, "P", Qt::red),
                                                    LibLumetQt::Population::Population({2, 3}, "R", Qt::green)}));
        set.triggerExperimentLoadedOrAdded();
        // The set-up runs before setModified(false), so its own changes are not counted against
        // the case.
        if (c.setUp)
            c.setUp(set);
        set.setModified(false);
        QSignalSpy names(&set, &ExperimentDataSet::experimentNameChanged);
        c.change(set);
        // Processing events lets any queued work finish before the flag and the signals are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(set.isModified(), c.saved);
        if (c.saved) {
            ASSERT_GE(names.count(), 1);
            // A modified experiment announces its name with a leading "*".
            EXPECT_EQ(names.last().at(0).toString(), "*" + QString::fromStdWString(set.experiment().name));
        } else {
            EXPECT_EQ(names.count(), 0);
        }
    }
}

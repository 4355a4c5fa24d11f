/*
 * Tests the Qt item models that an ExperimentDataSet builds over a loaded run: the chamber tree,
 * the sorting proxy, the column filter proxies, and the population, zone, target list and audit
 * trail models. Each fixture test gets a fresh data set holding a six-chamber run, with the stub
 * installed in its research mode. It then drives edits, sorts, population and target changes
 * through the data set or its model set, and checks rows, columns, data, flags, signals and
 * audit-trail sentences. Model-set changes follow begin, mutate, end order, with the experiment
 * and the statistics computer mutated between the two calls. Tests that need the regulated edition
 * install their own stub and build a second data set, because column counts and audit sentences
 * differ.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/experimentmvc/audittrailmodel.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/datafiltermodel.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/readonlyfiltermodel.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"
#include "liblumetqt/experimentmvc/targetlistmodel.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"
#include "liblumetqt/model/regulatorydataholder.h"
#include "liblumetqt/experimentmvc/zonemodel.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QSignalSpy>

#include <cstdlib>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

using namespace Korvan;
using LibLumetQt::Data::ExperimentDataSet;
namespace Mvc = LibLumetQt::ExperimentMvc;
namespace Records = LibElectronicRecords;

namespace {

// Per-test fixture: gtest builds a new instance for each TEST_F, so no edit, sort or population
// change leaks from one test into the next.
class ItemModelsTest : public ::testing::Test
{
protected:
    // The application object is made sure of first, and only then is the run loaded, so the models
    // are built with an application present.
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        // Six chambers, indices 0 to 5; TreeShapeWithAPooling relies on that count when it pools
        // two of them and expects five top rows.
        dataSet.loadExperiment(TestSupport::loadedRun({{10, 100}, {20, 100}, {30, 100}, {40, 100}, {50, 100}, {60, 100}}));
    }

    // Both accessors go through the model set on every call instead of caching a pointer.
    Mvc::ExperimentModel* model() { return dataSet.modelSet().experimentModel(); }
    Mvc::SortingModel* sorting() { return dataSet.modelSet().sortingModel(); }

    // Declared before dataSet, so by member order the stub is constructed first and destroyed
    // last: the data set lives entirely while the research-mode stub is installed.
    Records::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
};

// Lists, for each proxy column, the source column it maps to, read through row 0. A proxy with no
// rows gives invalid indexes, and the list then holds -1 entries.
std::vector<int> shownSourceColumns(const QSortFilterProxyModel& proxy)
{
    std::vector<int> columns;
    for (int c = 0; c < proxy.columnCount(); ++c)
        columns.push_back(proxy.mapToSource(proxy.index(0, c)).column());
    return columns;
}

} // namespace

// Every model runs under Qt's model tester in fatal mode while it goes through the changes the
// data set announces: a broken rule ends the test process.
TEST_F(ItemModelsTest, EveryModelPassesQtsModelTester)
{
    using Tester = QAbstractItemModelTester;
    // One fatal tester per model; each is kept alive in the vector below so that it watches every
    // step that follows, not only the construction.
    constexpr auto fatal = Tester::FailureReportingMode::Fatal;
    // Cast to the concrete type because selectionChangedInSomeView is called on it later; the data
    // set hands it out through a base pointer.
    auto* populations = static_cast<LibLumetQt::PopulationModel*>(dataSet.populationModel());
    std::vector<std::unique_ptr<Tester>> testers;
    // The testers are attached before any change, so every begin/end pair emitted below is checked
    // as it happens.
    for (QAbstractItemModel* m : std::initializer_list<QAbstractItemModel*>{
             model(), sorting(), dataSet.dataFilterModel(), dataSet.chamberNameFilterModel(), dataSet.resultsFilterModel(),
             dataSet.postProcessorFilterModel(), populations, dataSet.targetListModel(), dataSet.zoneModel()})
        testers.push_back(std::make_unique<Tester>(m, fatal));

    auto& sets = dataSet.modelSet();
    // Pools chambers 4 and 2 and resets the models, which turns the flat list into a tree with a
    // pooling row.
    dataSet.experiment().addPooling({LibLumet::Index(4), LibLumet::Index(2)});
    sets.resetModels(true);
    // Two sorts on different columns, then a return to position order and manual moves, so that
    // the proxy reorders its rows several times.
    sorting()->sort(2, Qt::DescendingOrder);
    sorting()->sort(20, Qt::AscendingOrder);
    sorting()->enforceSortOnPosition();
    sorting()->moveRowDown(Mvc::SortedIndex(1));
    // The row is found by chamber through sortedIndexOf, because earlier sorts have moved chamber
    // 2 away from its original position.
    sorting()->moveRowUp(dataSet.sortedIndexOf(LibLumet::Index(2)));
    // Row 1 is a top-level chamber: after the pooling, row 0 is the pooling row.
    EXPECT_TRUE(model()->setData(model()->index(1, 5), "renamed"));
    // Position edits on a pooling row need the "major-minor" form, so "7-0" is used here.
    EXPECT_TRUE(model()->setData(model()->index(0, 1), "7-0"));

    // A second population: columns appended, a row of the population model, its refresh.
    sets.beginAddPopulation();
    // The new population is added to the experiment and to the statistics computer between
    // beginAddPopulation and endAddPopulation, so that the announced columns already exist when
    // the end signal fires.
    const auto added = dataSet.experiment().addPopulation();
    dataSet.populationStatisticsComputer().addPopulation();
    sets.endAddPopulation();
    // Zones are changed directly on the experiment; onPopulationUpdated is what announces the
    // change to the models.
    dataSet.experiment().population(added).zones = {2, 3};
    dataSet.onPopulationUpdated(added);
    // Lets any queued work from the update run while the testers are still attached.
    QCoreApplication::processEvents();
    // Row 1 is the population added above.
    EXPECT_TRUE(populations->setData(populations->index(1, 2), int(Qt::Checked), Qt::CheckStateRole));
    populations->selectionChangedInSomeView(LibLumetQt::Population::Index(0));
    // Removal mirrors the add: announce it, drop the population from both holders, then close the
    // bracket.
    sets.beginRemovePopulation(LibLumetQt::Population::Index(0));
    dataSet.experiment().removePopulation(LibLumetQt::Population::Index(0));
    dataSet.populationStatisticsComputer().removePopulation(LibLumetQt::Population::Index(0));
    sets.endRemovePopulation();

    // Targets appended, edited and removed.
    LibLumetQt::PostProcessors::Cnv cnv;
    // The post-processor is swapped in whole inside a reset bracket, because the target list
    // model's row count changes with it.
    LibLumetQt::PostProcessors::addTarget(cnv, LibLumetQt::Population::Index(0));
    sets.beginResetTargetListModel();
    dataSet.temporaryPostProcessor() = cnv;
    sets.endResetTargetListModel();
    sets.beginAppendTarget();
    // Appends a copy of the first target inside an append bracket, which gives the target list a
    // second row.
    std::get<LibLumetQt::PostProcessors::Cnv>(dataSet.temporaryPostProcessor()).targets.push_back(cnv.targets.front());
    sets.endAppendTarget();
    auto* targets = dataSet.targetListModel();
    // Column 3 takes a number as text and column 2 takes a population index; both edits must pass
    // the tester's checks.
    EXPECT_TRUE(targets->setData(targets->index(1, 3), "2"));
    EXPECT_TRUE(targets->setData(targets->index(0, 2), 0));
    // Removes target 0 by its index inside a remove bracket, which leaves one row.
    sets.beginRemoveTarget(LibLumetQt::PostProcessors::TargetIndex{0});
    LibLumetQt::PostProcessors::removeTarget(dataSet.temporaryPostProcessor(), LibLumetQt::PostProcessors::TargetIndex{0});
    sets.endRemoveTarget();

    // Rows inserted by an add, removed in blocks, and a whole new experiment.
    dataSet.addExperiment(TestSupport::loadedRun({{5, 50}, {6, 60}}, {0, 2, 4}, L"C2"));
    // Chamber 7 exists only after the add above (six chambers plus two). Each chamber is mapped
    // through sortedIndexOf because the selection is given in sorted positions.
    dataSet.onChamberSelectionChanged({dataSet.sortedIndexOf(LibLumet::Index(7)), dataSet.sortedIndexOf(LibLumet::Index(1)),
                                       dataSet.sortedIndexOf(LibLumet::Index(4))});
    // Removes the three selected chambers; they are not next to each other, so rows go in several
    // blocks.
    dataSet.removeCurrentSelection();
    // Replaces the whole experiment, followed by the loaded-or-added notification and its queued
    // work.
    dataSet.loadExperiment(TestSupport::loadedRun({{1, 10}, {2, 20}}, {0, 2}));
    dataSet.triggerExperimentLoadedOrAdded();
    QCoreApplication::processEvents();
    // An empty run leaves every model with zero rows, which the testers check as well.
    dataSet.loadExperiment(TestSupport::loadedRun({}));
    QCoreApplication::processEvents();

    // The audit trail model is not part of the data set. It gets its own holder with two entries
    // and its own tester.
    LibLumetQt::Data::RegulatoryDataHolder holder(Records::RegulatoryData(
        std::nullopt, {Records::AuditTrailEntry(0, L"alice", L"created"), Records::AuditTrailEntry(1000, L"bob", L"saved")}));
    LibLumetQt::AuditTrailModel audit(&holder);
    Tester auditTester(&audit, fatal);
}

// The zone model announces its check marks with two invalid corners, a form the tester refuses:
// its check marks are tested without the tester, its rows under it.
TEST_F(ItemModelsTest, ZoneModelAnnouncesCheckMarksWithInvalidCorners)
{
    // Cast to the concrete type for refreshCheckStates.
    auto* zones = static_cast<LibLumetQt::ZoneModel*>(dataSet.zoneModel());
    QSignalSpy changed(zones, &QAbstractItemModel::dataChanged);
    zones->refreshCheckStates();
    // A single signal for the whole refresh, with both corners invalid and only the check-state
    // role named.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toModelIndex().isValid());
    EXPECT_FALSE(changed.at(0).at(1).toModelIndex().isValid());
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{Qt::CheckStateRole});
    // A table: no cell has rows under it, so a tree view does not nest the table in itself.
    EXPECT_EQ(zones->rowCount(zones->index(0, 0)), 0);
    // The population model is flat as well.
    EXPECT_EQ(dataSet.populationModel()->rowCount(dataSet.populationModel()->index(0, 0)), 0);
}

TEST_F(ItemModelsTest, TreeShapeWithAPooling)
{
    // Pools chambers 4 and 2 in that order; the children below keep that order and do not follow
    // chamber order.
    dataSet.experiment().addPooling({LibLumet::Index(4), LibLumet::Index(2)});
    dataSet.modelSet().resetModels(false);
    // Six chambers minus two pooled ones, plus one pooling row, gives 5 top rows; the pooling row
    // is row 0.
    ASSERT_EQ(model()->rowCount(), 5);
    const auto pooling = model()->index(0, 0);
    ASSERT_EQ(model()->rowCount(pooling), 2);
    // The chamber index sits above the two low bits of internalId, so shifting right by 2 recovers
    // it: 4 and then 2 here.
    EXPECT_EQ(model()->index(0, 0, pooling).internalId() >> 2, 4u);
    EXPECT_EQ(model()->index(1, 0, pooling).internalId() >> 2, 2u);
    EXPECT_EQ(model()->parent(model()->index(1, 0, pooling)), pooling);
    std::vector<quintptr> top;
    for (int r = 1; r < 5; ++r)
        top.push_back(model()->index(r, 0).internalId() >> 2);
    // The unpooled chambers follow the pooling row in index order: 0, 1, 3, 5.
    EXPECT_EQ(top, (std::vector<quintptr>{0, 1, 3, 5}));
    // A pooled chamber is edited only through its pooling row.
    EXPECT_FALSE(model()->flags(model()->index(0, 5, pooling)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model()->flags(model()->index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model()->data(model()->index(0, 5, pooling)).isValid());
    EXPECT_EQ(model()->data(model()->index(0, 5)).toString(), "S");
    // "3-0" hands 3 to every member; "3" alone is refused.
    EXPECT_TRUE(model()->setData(model()->index(0, 1), "3-0"));
    EXPECT_EQ(dataSet.experiment().chamber(LibLumet::Index(2)).displayPosition, 3u);
    EXPECT_FALSE(model()->setData(model()->index(0, 1), "3"));
}

TEST_F(ItemModelsTest, ColumnCountsPerEditionAndDisplayValues)
{
    // 3 channels, 1 population, no post-processing.
    EXPECT_EQ(model()->columnCount(), 9 + 9 + 8);
    // The range is inclusive: columns 18 through 25 make 8 population columns, and 25 is the last
    // column.
    EXPECT_EQ(model()->populationColumnRange(LibLumetQt::Population::Index(0)), (std::pair<std::size_t, std::size_t>{18, 25}));
    EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), "pos");
    EXPECT_EQ(model()->headerData(19, Qt::Horizontal, Mvc::GroupCaptionRole).toString(), "P0");
    const auto row = model()->index(0, 0);
    // Column 0 carries the chamber's name.
    EXPECT_EQ(model()->data(row).toString(), "C1-A1_S");
    EXPECT_EQ(model()->data(model()->index(0, 8)).toULongLong(), 100u);
    EXPECT_EQ(model()->data(model()->index(0, 20)).toULongLong(), 10u);
    EXPECT_EQ(model()->data(model()->index(0, 21)).toString(), "90");
    // Column 3 asks the sorting proxy to compare by chamber id; see
    // SortingModel.ComparesByEachColumnsRule for that rule.
    EXPECT_EQ(model()->data(model()->index(0, 3), Mvc::SortBehaviorRole).value<Mvc::CustomSortBehavior>(),
              Mvc::CustomSortBehavior::ChamberId);
    const double c = model()->data(model()->index(0, 19)).toDouble();
    // The shown concentration is the computed statistic passed through roundForDisplay, so the
    // test compares exact doubles.
    EXPECT_EQ(c, LibLumetQt::roundForDisplay(dataSet.populationStatistics(LibLumet::Index(0), {}).dilutedConcentration));
    EXPECT_TRUE(model()->data(model()->index(0, 25)).toString().endsWith(" %"));

    // A regulated stub installed in this scope, with a data set built under it: the regulated
    // edition has 11 first columns instead of 9, which gives 28 columns.
    Records::Testing::InstalledStub regulated(true);
    ExperimentDataSet other;
    other.loadExperiment(TestSupport::loadedRun({{1, 10}}));
    EXPECT_EQ(other.modelSet().experimentModel()->columnCount(), 11 + 9 + 8);
}

TEST_F(ItemModelsTest, SettersRefuseWithoutThrowingAndSignalValueModified)
{
    // valueModified is counted across all the setData calls below.
    QSignalSpy modified(model(), &Mvc::ExperimentModel::valueModified);
    // Column 9 is the type, which starts as "U" and accepts only four letters.
    const auto type = model()->index(0, 9);
    // Not one of the four letters: the edit fails, nothing changes and nothing escapes.
    EXPECT_FALSE(model()->setData(type, "X"));
    EXPECT_EQ(model()->data(type).toString(), "U");
    // Column 10 refuses a value while the type is "U". Once the type is "S", the column becomes
    // editable and reads "0" until it is set.
    EXPECT_FALSE(model()->setData(model()->index(0, 10), 5.0));
    EXPECT_TRUE(model()->setData(type, "S"));
    EXPECT_EQ(model()->data(model()->index(0, 10)).toString(), "0");
    EXPECT_TRUE(model()->flags(model()->index(0, 10)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model()->setData(model()->index(0, 10), 2.5));
    EXPECT_EQ(model()->data(model()->index(0, 10)).toString(), "2.5");
    EXPECT_FALSE(model()->setData(model()->index(0, 11), "text"));
    // Population P0 uses the first channel: every edit that reached a setter refreshes it, also a
    // refused one; a cell that is not editable never reaches it.
    EXPECT_EQ(modified.count(), 3);
    // "4-2" sets both numbers; the minor number lands in displaySubPosition.
    EXPECT_EQ(model()->setData(model()->index(0, 1), "4-2"), true);
    EXPECT_EQ(dataSet.experiment().chamber(LibLumet::Index(0)).displaySubPosition, 2u);
}

TEST_F(ItemModelsTest, SortingRewritesTheUserOrderAndFiltersRelay)
{
    // The string-based spy below needs Qt::SortOrder registered as a metatype to record the
    // signal's second argument.
    qRegisterMetaType<Qt::SortOrder>();
    QSignalSpy resultsSorted(dataSet.resultsFilterModel(), SIGNAL(sorted(int, Qt::SortOrder)));
    // Sorting rewrites the user order: A6, now first, gets displayPosition 0 in the experiment
    // itself.
    sorting()->sort(20, Qt::DescendingOrder);
    EXPECT_EQ(sorting()->data(sorting()->index(0, 0)).toString(), "C1-A6_S");
    EXPECT_EQ(dataSet.experiment().chamber(LibLumet::Index(5)).displayPosition, 0u);
    // Switching to position order keeps A6 on top, because the positions were rewritten by the
    // sort.
    sorting()->enforceSortOnPosition();
    EXPECT_EQ(sorting()->data(sorting()->index(0, 0)).toString(), "C1-A6_S");
    // The results filter relays each sort: first with the sorted column, then with -1 for the
    // position sort.
    ASSERT_EQ(resultsSorted.count(), 2);
    EXPECT_GE(resultsSorted.at(0).at(0).toInt(), 0);
    EXPECT_EQ(resultsSorted.at(1).at(0).toInt(), -1);
    // Moving the top row up leaves it where it is; moving it down puts it at row 1.
    sorting()->moveRowUp(Mvc::SortedIndex(0));
    EXPECT_EQ(sorting()->data(sorting()->index(0, 0)).toString(), "C1-A6_S");
    sorting()->moveRowDown(Mvc::SortedIndex(0));
    EXPECT_EQ(sorting()->data(sorting()->index(1, 0)).toString(), "C1-A6_S");
}

TEST_F(ItemModelsTest, FiltersShowTheirColumns)
{
    // Cast so that shownSourceColumns can call mapToSource.
    auto* data = static_cast<QSortFilterProxyModel*>(dataSet.dataFilterModel());
    auto* results = static_cast<QSortFilterProxyModel*>(dataSet.resultsFilterModel());
    auto* post = static_cast<QSortFilterProxyModel*>(dataSet.postProcessorFilterModel());
    // The data filter shows everything up to the reference columns except column 1 ("pos").
    EXPECT_EQ(shownSourceColumns(*data), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    // The results filter shows four first columns and the eight population columns 18 to 25.
    EXPECT_EQ(shownSourceColumns(*results), (std::vector<int>{0, 6, 7, 8, 18, 19, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(shownSourceColumns(*post), (std::vector<int>{0, 6, 7, 8}));
    // Columns seen through the results filter are not editable.
    EXPECT_FALSE(results->flags(results->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(ItemModelsTest, PopulationAndZoneModels)
{
    auto* populations = static_cast<LibLumetQt::PopulationModel*>(dataSet.populationModel());
    QSignalSpy selection(populations, &LibLumetQt::PopulationModel::populationSelectionChanged);
    // Checking population 0 selects it, and the selected zones become that population's zones.
    EXPECT_TRUE(populations->setData(populations->index(0, 2), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(populations->data(populations->index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(populations->selectedPopulationZones(), dataSet.population({}).zones);
    // There is only one population, so row 1 is refused.
    EXPECT_FALSE(populations->setData(populations->index(1, 2), int(Qt::Checked), Qt::CheckStateRole));
    // A partial check clears the selection. The two accepted changes give two selection signals.
    EXPECT_TRUE(populations->setData(populations->index(0, 2), int(Qt::PartiallyChecked), Qt::CheckStateRole));
    EXPECT_TRUE(populations->selectedPopulationZones().empty());
    EXPECT_EQ(selection.count(), 2);

    auto* zones = static_cast<LibLumetQt::ZoneModel*>(dataSet.zoneModel());
    // The zone model has 8 rows.
    EXPECT_EQ(zones->rowCount(), 8);
    QSignalSpy checked(zones, &LibLumetQt::ZoneModel::zoneCheckedChanged);
    // The positive zones are held in ascending order: {5, 1} plus the edit on zone row 3 reads
    // back as {1, 3, 5}.
    zones->setPositiveZones({5, 1});
    EXPECT_TRUE(zones->setData(zones->index(3, 2), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(zones->positiveZones(), (LibLumet::ZoneContainer_t{1, 3, 5}));
    // Only column 2 takes a check state, and only through the check-state role. Refused edits emit
    // nothing, hence 2 signals from setPositiveZones and one setData.
    EXPECT_FALSE(zones->setData(zones->index(3, 1), true, Qt::CheckStateRole));
    EXPECT_FALSE(zones->setData(zones->index(3, 2), true, Qt::EditRole));
    EXPECT_EQ(checked.count(), 2);
    // No vertical header; column 2's caption is "Positive".
    EXPECT_FALSE(zones->headerData(1, Qt::Vertical).isValid());
    EXPECT_EQ(zones->headerData(2, Qt::Horizontal).toString(), "Positive");
}

TEST_F(ItemModelsTest, TargetListEditsWriteTheirAuditSentences)
{
    // Audit sentences are written only in the regulated edition, under the logged-in user.
    Records::Testing::InstalledStub regulated(true);
    regulated.logIn(Records::User{L"erin", L"Erin", {}, L"Analyst"});
    auto run = TestSupport::loadedRun({{1, 10}});
    // The regulatory data is emptied first, so the trail holds only the sentences from the edits
    // below.
    run.experiment.regulatoryData() = Records::RegulatoryData(std::nullopt, {});
    ExperimentDataSet set;
    set.loadExperiment(std::move(run));
    set.experiment().addPopulation();
    // A second population named REF, so that a reference change can be read by name in the trail.
    set.experiment().population(LibLumetQt::Population::Index(1)).name = "REF";
    LibLumetQt::PostProcessors::Cnv cnv;
    LibLumetQt::PostProcessors::addTarget(cnv, LibLumetQt::Population::Index(0));
    set.setTemporaryPostProcessor(cnv);
    auto* targets = set.targetListModel();
    ASSERT_EQ(targets->rowCount(), 1);
    // What is not one number is refused, not read as 0 or as its first part.
    for (const char* text : {"abc", "2.5.1", "2,5x", "1,234.5"})
        EXPECT_FALSE(targets->setData(targets->index(0, 3), text)) << text;
    // "2,5" is accepted with a decimal comma, and the empty text sets cnref back to none.
    EXPECT_TRUE(targets->setData(targets->index(0, 3), "2,5"));
    EXPECT_TRUE(targets->setData(targets->index(0, 3), ""));
    // Reference 1 is REF; 7 names no population and is refused.
    EXPECT_TRUE(targets->setData(targets->index(0, 2), 1));
    EXPECT_FALSE(targets->setData(targets->index(0, 2), 7));
    EXPECT_FALSE(targets->setData(targets->index(0, 4), QVariantList{}));
    EXPECT_FALSE(targets->setData(targets->index(0, 0), QColor("red")));
    const auto trail = set.experiment().auditTrail();
    // Three sentences, one for each accepted edit. The old cnref value is printed with six
    // decimals ("2.500000"), while the new one is echoed as typed ("2,5").
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_EQ(trail[0].message, L"Target 'P0' cnref has been set from none to 2,5");
    EXPECT_EQ(trail[1].message, L"Target 'P0' cnref has been set from 2.500000 to none");
    EXPECT_EQ(trail[2].message, L"Target 'P0' reference has been set from 'P0' to 'REF'");
}

// The set-up being edited may still name a population removed since (numbers are not renumbered):
// changing such a reference is refused, leaving the set-up and the audit trail as they were.
TEST_F(ItemModelsTest, ReferenceEditsOverARemovedPopulationAreRefused)
{
    namespace Post = LibLumetQt::PostProcessors;
    using LibLumetQt::Population::Index;
    // Two more populations, giving 0, 1 and 2, so that index 2 can be removed while configurations
    // still name it.
    for (int extra = 0; extra < 2; ++extra)
        dataSet.addPopulation();
    Post::Cnv cnv;
    Post::addTarget(cnv, Index(0));
    Post::addTarget(cnv, Index(0));
    cnv.targets[0].reference = Index(2);
    cnv.targets[1].reference = Index(1);
    Post::Maf maf;
    Post::addTarget(maf, Index(0));
    maf.targets[0].reference = Index(2);
    Post::Cnv shared = cnv;
    shared.use_same_reference = true;
    Post::Gex gex;
    Post::addTarget(gex, Index(0));
    // GEX keeps a list of references instead of a single one, which is why its case edits column 4
    // with a list.
    gex.targets[0].references = {Index(1), Index(2)};
    struct Case
    {
        const char* kind;
        Post::PostProcessor configuration;
        int column;
        QVariant value;
    };
    const std::vector<Case> cases{
        {"CNV", cnv, 2, 1},
        {"MAF", maf, 2, 1},
        {"CNV with the same reference for every target", shared, 2, 1},
        {"GEX", gex, 4, QVariantList{0ull + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case installs its own configuration, which still names population 2.
        dataSet.setTemporaryPostProcessor(c.configuration);
        // Only the first case removes population 2. Later cases find it already gone, so their
        // configurations name it from the start.
        if (dataSet.populationCount() == 3)
            dataSet.removePopulation(Index(2));
        ASSERT_EQ(dataSet.populationCount(), 2u);
        // The removal itself marks the first case's stale reference; the refused edit changes nothing.
        const auto before = dataSet.temporaryPostProcessor();
        const auto trail = dataSet.experiment().auditTrail().size();
        auto* targets = dataSet.targetListModel();
        EXPECT_FALSE(targets->setData(targets->index(0, c.column), c.value));
        EXPECT_EQ(dataSet.temporaryPostProcessor(), before);
        EXPECT_EQ(dataSet.experiment().auditTrail().size(), trail);
        // The stale reference reads as nothing; the rows still naming existing populations edit.
        if (c.column == 2) {
            // In column 2, a reference to the removed population reads as an invalid value.
            EXPECT_FALSE(targets->data(targets->index(0, 2)).isValid());
        }
        // In the unshared CNV case, row 1 names population 1, which still exists, so its reference
        // edit to 0 is accepted.
        if (std::holds_alternative<Post::Cnv>(c.configuration) && !std::get<Post::Cnv>(c.configuration).use_same_reference) {
            EXPECT_TRUE(targets->setData(targets->index(1, 2), 0));
        }
    }
}

TEST(AuditTrailModel, TimeStampsCarryTheLocalOffset)
{
    // TZ is saved here and restored at the end, because the process environment outlives this
    // test.
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    LibLumetQt::Data::RegulatoryDataHolder holder(Records::RegulatoryData(std::nullopt, {Records::AuditTrailEntry(0, L"alice", L"created")}));
    LibLumetQt::AuditTrailModel model(&holder);
    ::setenv("TZ", "UTC-1", 1);
    ::tzset();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1970-01-01T01:00:00+01:00");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Under plain UTC the offset is written as "Z".
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1970-01-01T00:00:00Z");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "alice");
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    // Out-of-range and vertical headers are invalid.
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());
    // -500 ns converts to 0 ms: the conversion rounds toward zero and does not floor to -1.
    EXPECT_EQ(LibLumetQt::toQDateTime(std::chrono::system_clock::time_point(std::chrono::nanoseconds(-500))).toMSecsSinceEpoch(), 0);
    // Puts TZ back as it was, or removes it if it was unset, then makes the C library read it
    // again.
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(ItemModelsTest, PostProcessingColumnsPerKind)
{
    namespace Post = LibLumetQt::PostProcessors;
    const LibLumetQt::Population::Index p0(0);
    Post::Cnv cnv;
    // Two CNV and two MAF targets, but a single GEX target; the expected counts below multiply by
    // these numbers.
    Post::addTarget(cnv, p0);
    Post::addTarget(cnv, p0);
    Post::Maf maf;
    Post::addTarget(maf, p0);
    Post::addTarget(maf, p0);
    Post::Gex gex;
    Post::addTarget(gex, p0);
    struct Case
    {
        const char* kind;
        Post::PostProcessor configuration;
        int columns;
    };
    // 9 first, 9 reference and 8 population columns, then the applied analysis's own.
    const std::vector<Case> cases{
        {"none", Post::None{}, 26},
        {"CNV, 5 per target", cnv, 26 + 10},
        {"MAF, 4 per target", maf, 26 + 8},
        {"GEX, 4 per target", gex, 26 + 4},
        {"linkage over 3 channels, 4 + 8 x 7", Post::LinkageAnalysis{{0, 2, 4}}, 26 + 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The configuration must be applied and the models reset before the column count reflects
        // it.
        dataSet.temporaryPostProcessor() = c.configuration;
        dataSet.experiment().applyTemporary();
        dataSet.modelSet().resetModels(false);
        EXPECT_EQ(model()->columnCount(), c.columns);
        for (int column = 0; column < model()->columnCount(); ++column)
            EXPECT_FALSE(model()->headerData(column, Qt::Horizontal).toString().isEmpty()) << column;
    }
    // The linkage analysis's total-fragment columns come first, with their caption.
    EXPECT_TRUE(model()->isTotalFragmentColumn(26));
    EXPECT_FALSE(model()->isTotalFragmentColumn(30));
    EXPECT_EQ(model()->keyIndexOfColumn(26), 0u);
    // Column 30 + 8 × 6 = 78 opens the seventh group, whose key index is 6.
    EXPECT_EQ(model()->keyIndexOfColumn(30 + 8 * 6), 6u);
    EXPECT_EQ(model()->headerData(26, Qt::Horizontal, Mvc::GroupCaptionRole).toString(), "Total Fragment");

    dataSet.temporaryPostProcessor() = cnv;
    dataSet.experiment().applyTemporary();
    dataSet.modelSet().resetModels(false);
    // Column 26 + 5 = 31 is the first column of the second CNV target, shown in that target's
    // color.
    EXPECT_EQ(model()->headerData(26 + 5, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), cnv.targets[1].color);
}

// Under an applied analysis the population columns sit before the analysis's own: a population
// added or removed is announced there, so that the result table shows the new one's columns.
TEST_F(ItemModelsTest, APopulationAddedUnderAnAnalysisIsAnnouncedBeforeItsColumns)
{
    namespace Post = LibLumetQt::PostProcessors;
    Post::Cnv cnv;
    Post::addTarget(cnv, LibLumetQt::Population::Index(0));
    dataSet.temporaryPostProcessor() = cnv;
    dataSet.experiment().applyTemporary();
    dataSet.modelSet().resetModels(false);
    // 26 columns plus 5 for the single CNV target.
    ASSERT_EQ(model()->columnCount(), 26 + 5);
    QSignalSpy inserted(model(), &QAbstractItemModel::columnsInserted);
    QSignalSpy removed(model(), &QAbstractItemModel::columnsRemoved);
    const int shownBefore = dataSet.resultsFilterModel()->columnCount();

    const auto added = dataSet.addPopulation();
    ASSERT_EQ(inserted.count(), 1);
    // The 8 new population columns are inserted at 26 to 33, before the CNV columns, which move to
    // 34 onward.
    EXPECT_EQ(inserted.front().at(1).toInt(), 26);
    EXPECT_EQ(inserted.front().at(2).toInt(), 33);
    EXPECT_EQ(dataSet.resultsFilterModel()->columnCount(), shownBefore + 8);

    dataSet.removePopulation(added);
    ASSERT_EQ(removed.count(), 1);
    // Removal is announced at the same place, and the results filter returns to its former width.
    EXPECT_EQ(removed.front().at(1).toInt(), 26);
    EXPECT_EQ(dataSet.resultsFilterModel()->columnCount(), shownBefore);
}

TEST_F(ItemModelsTest, SetterValuesAndTheValidityAuditSentence)
{
    struct Case
    {
        QVariant value;
        std::uint64_t major;
        std::uint64_t minor;
    };
    // "pos": the first and the last part of a text, an integer for the major number only.
    const auto& chamber = dataSet.experiment().chamber(LibLumet::Index(0));
    // The cases run in order on the same chamber: the integer 5 changes only the major number, so
    // the minor keeps the 2 set by "x-2". "7" is both its first and last part, hence 7 and 7, and
    // a non-numeric "x" reads as 0.
    for (const auto& c : std::vector<Case>{{"4-2", 4, 2}, {"7", 7, 7}, {"x-2", 0, 2}, {5, 5, 2}}) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_TRUE(model()->setData(model()->index(0, 1), c.value));
        EXPECT_EQ(chamber.displayPosition, c.major);
        EXPECT_EQ(chamber.displaySubPosition, c.minor);
    }
    EXPECT_FALSE(model()->setData(model()->index(0, 1), QColor("red")));
    // Column 11 takes a number; SettersRefuseWithoutThrowingAndSignalValueModified shows it
    // refusing text.
    EXPECT_TRUE(model()->setData(model()->index(0, 11), 2.5));
    EXPECT_EQ(model()->data(model()->index(0, 11)).toDouble(), 2.5);

    Records::Testing::InstalledStub regulated(true);
    // The ValidateExperiment permission is what lets the validity columns change; the user at the
    // end lacks it.
    regulated.logIn(Records::User{L"erin", L"Erin", {Records::Permission::ValidateExperiment}, L"Analyst"});
    auto run = TestSupport::loadedRun({{1, 10}});
    run.experiment.regulatoryData() = Records::RegulatoryData(std::nullopt, {});
    ExperimentDataSet set;
    set.loadExperiment(std::move(run));
    auto* regulatedModel = set.modelSet().experimentModel();
    // In the regulated edition, column 7 is "Valid Sample" and column 8 its invalid counterpart;
    // at most one of them is ticked.
    const auto valid = regulatedModel->index(0, 7);
    const auto invalid = regulatedModel->index(0, 8);
    ASSERT_EQ(regulatedModel->headerData(7, Qt::Horizontal).toString(), "Valid Sample");
    QSignalSpy changed(regulatedModel, &QAbstractItemModel::dataChanged);
    // Ticking "invalid" and then "valid" removes the tick from "invalid", so the first chamber
    // ends as Valid.
    EXPECT_TRUE(regulatedModel->setData(invalid, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(regulatedModel->setData(valid, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(regulatedModel->data(valid, Qt::CheckStateRole).toBool());
    EXPECT_FALSE(regulatedModel->data(invalid, Qt::CheckStateRole).toBool());
    // The same validity again: accepted, nothing announced, no second sentence.
    EXPECT_TRUE(regulatedModel->setData(valid, int(Qt::Checked), Qt::CheckStateRole));
    // Each change announces the edited box, then the other one when it took its tick off.
    ASSERT_EQ(changed.count(), 3);
    // Signals: the invalid tick, the valid tick, then the invalid box losing its tick. Each signal
    // covers one cell, with both corners the same.
    const std::vector<QModelIndex> announced{invalid, valid, invalid};
    for (int i = 0; i < changed.count(); ++i) {
        EXPECT_EQ(changed.at(i).at(0).toModelIndex(), announced[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(changed.at(i).at(1).toModelIndex(), announced[static_cast<std::size_t>(i)]) << i;
    }
    // Unticking the valid box gives Undefined, which is the third sentence.
    EXPECT_TRUE(regulatedModel->setData(valid, int(Qt::Unchecked), Qt::CheckStateRole));
    // Edits that have no sentence of their own stay out of the trail.
    EXPECT_TRUE(regulatedModel->setData(regulatedModel->index(0, 5), "renamed"));
    auto trail = set.experiment().auditTrail();
    // Three validity sentences; the name edit and the repeated tick add none.
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_EQ(trail[0].message, L"Chamber C1-A1_S sample validity set to: Invalid");
    EXPECT_EQ(trail[1].message, L"Chamber C1-A1_S sample validity set to: Valid");
    EXPECT_EQ(trail[2].message, L"Chamber C1-A1_S sample validity set to: Undefined");
    EXPECT_EQ(trail[0].username, L"erin");

    // Without the permission neither column changes, and nothing is recorded.
    regulated.logIn(Records::User{L"joe", L"Joe", {}, L"Viewer"});
    // Under the user without the permission, the edit is refused and the trail keeps its three
    // entries.
    EXPECT_FALSE(regulatedModel->setData(invalid, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_FALSE(regulatedModel->data(invalid, Qt::CheckStateRole).toBool());
    EXPECT_EQ(set.experiment().auditTrail().size(), 3u);
}

TEST(SortingModel, ComparesByEachColumnsRule)
{
    // This test builds its own models, so it makes sure of the application object itself.
    TestSupport::ensureGuiApplication();
    struct Case
    {
        Mvc::CustomSortBehavior behavior;
        QVariantList values;
        QVariantList sorted;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // ChamberId compares the digit before the letter when both texts have two characters: A1, B1,
    // A2, B2. Position compares numbers, so "9-0" comes before "10-0". Unsigned values compare as
    // numbers, not as text.
    const std::vector<Case> cases{
        {Mvc::CustomSortBehavior::ChamberId, {"B2", "A2", "B1", "A1"}, {"A1", "B1", "A2", "B2"}},
        // Not two characters: plain text order.
        {Mvc::CustomSortBehavior::ChamberId, {"B1", "A10"}, {"A10", "B1"}},
        {Mvc::CustomSortBehavior::Position, {"10-0", "9-0", "2-3", "2-1"}, {"2-1", "2-3", "9-0", "10-0"}},
        // "nan" counts as 0.
        {Mvc::CustomSortBehavior::ByValueType, {2.0, nan, -1.0}, {-1.0, nan, 2.0}},
        {Mvc::CustomSortBehavior::ByValueType, {qulonglong(10), qulonglong(9), qulonglong(100)},
         {qulonglong(9), qulonglong(10), qulonglong(100)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.front().toString().toStdString());
        // Column 1 stays empty in the source; the sort writes the user order there, which the
        // check after the sort reads.
        QStandardItemModel source(c.values.size(), 2);
        for (int row = 0; row < c.values.size(); ++row) {
            source.setData(source.index(row, 0), c.values[row]);
            // The behavior is set on every row, because the proxy reads it from the cells it
            // compares.
            source.setData(source.index(row, 0), QVariant::fromValue(c.behavior), Mvc::SortBehaviorRole);
        }
        // Built without a data set; the source model is attached by hand.
        Mvc::SortingModel sorting(nullptr);
        sorting.setSourceModel(&source);
        sorting.sort(0, Qt::AscendingOrder);
        for (int row = 0; row < c.sorted.size(); ++row)
            EXPECT_EQ(sorting.data(sorting.index(row, 0)).toString(), c.sorted[row].toString()) << row;
        // The visible order becomes the user order.
        EXPECT_EQ(sorting.data(sorting.index(1, 1)).toString(), "1-0");
    }
}

TEST(ColumnFilters, ShowTheirColumnsInBothEditions)
{
    // This test builds its own models, so it makes sure of the application object itself.
    TestSupport::ensureGuiApplication();
    struct Case
    {
        bool regulated;
        std::vector<int> data;
        std::vector<int> results;
        std::vector<int> post;
    };
    // Two channels, one population, no post-processing.
    const std::vector<Case> cases{
        {false, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {0, 6, 7, 8, 15, 16, 17, 18, 19, 20, 21, 22}, {0, 6, 7, 8}},
        {true, {0, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16}, {0, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 22, 23, 24}, {0, 6, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regulated ? "regulated" : "research");
        // Each case installs its stub before building its data set, and the stub stays installed
        // until the case ends.
        Records::Testing::InstalledStub stub(c.regulated);
        ExperimentDataSet set;
        set.loadExperiment(TestSupport::loadedRun({{1, 10}}, {0, 2}));
        EXPECT_EQ(shownSourceColumns(*static_cast<QSortFilterProxyModel*>(set.dataFilterModel())), c.data);
        EXPECT_EQ(shownSourceColumns(*static_cast<QSortFilterProxyModel*>(set.resultsFilterModel())), c.results);
        EXPECT_EQ(shownSourceColumns(*static_cast<QSortFilterProxyModel*>(set.postProcessorFilterModel())), c.post);
        // The chamber-name filter shows only column 0 in both editions.
        EXPECT_EQ(shownSourceColumns(*static_cast<QSortFilterProxyModel*>(set.chamberNameFilterModel())), std::vector<int>{0});
    }
}

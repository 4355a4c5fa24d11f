/*
 * Exercises ExperimentDataSet on runs from the support fixtures, where each ChamberCounts pair
 * gives a chamber's positive and total droplets. The tests check the order of a load's signals,
 * Poisson concentrations against values worked out here, the refusals and chip shifts of adding a
 * run, block-wise removal of a selection including poolings, and saving with its audit trail.
 * Threaded tests require model refreshes and resets to reach the model on its own thread, and
 * readers to give up at once while a writer holds the lock. DataSetTest owns one data set per
 * test.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"
#include "liblumetqt/statistics/poisson.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"
#include "liblumetqt/compensation/compensation.h"
#include "libutils/runtimeerror.h"
#include "support/datasetfixtures.h"
#include "support/experimentfixtures.h"
#include "support/fakefileservice.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Korvan;
using LibLumetQt::Data::ExperimentDataSet;
using TestSupport::ChamberCounts;
using TestSupport::loadedRun;

namespace {

// Gives each test a fresh data set; the InstalledStub is declared first, so it is built before the
// data set and destroyed after it.
class DataSetTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureGuiApplication(); }

    // Delivers the queued refreshes the statistics sent to the models.
    static void drainEvents() { QCoreApplication::processEvents(); }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
};

// The concentration checks divide by this volume, so they expect the data set to use a 126
// diameter for fixture runs.
double volume126()
{
    return LibLumet::dropletVolumeFromDiameter(126.0);
}

} // namespace

// Each lambda appends a tag as its signal arrives, so the vector records the order in which a load
// announces its parts; the name comes once with the fixture's name, and loading leaves the
// modified flag clear.
TEST_F(DataSetTest, LoadEmitsItsSignalsInOrderAndRecordsNothing)
{
    std::vector<std::string> order;
    QObject::connect(&dataSet, &ExperimentDataSet::experimentNameChanged, [&](const QString&) { order.push_back("name"); });
    QObject::connect(&dataSet, &ExperimentDataSet::signatureChanged, [&](bool) { order.push_back("signature"); });
    QObject::connect(&dataSet, &ExperimentDataSet::compensationApplied, [&](bool) { order.push_back("compensation"); });
    QObject::connect(&dataSet, &ExperimentDataSet::populationsChanged, [&] { order.push_back("populations"); });
    QObject::connect(&dataSet, &ExperimentDataSet::plotSetsChanged, [&](const auto&) { order.push_back("plots"); });
    QObject::connect(&dataSet, &ExperimentDataSet::axisUpdated, [&](const auto&) { order.push_back("axis"); });
    QObject::connect(&dataSet, &ExperimentDataSet::zoningModified, [&] { order.push_back("zoning"); });
    QSignalSpy names(&dataSet, &ExperimentDataSet::experimentNameChanged);

    dataSet.loadExperiment(loadedRun({{10, 100}, {20, 100}}));

    EXPECT_EQ(order, (std::vector<std::string>{"name", "signature", "compensation", "populations", "plots", "axis", "zoning"}));
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.at(0).at(0).toString(), "E");
    EXPECT_FALSE(dataSet.isModified());
    EXPECT_EQ(dataSet.chamberCount(), 2u);
    EXPECT_EQ(dataSet.dropletCount(LibLumet::Index(1)), 100u);
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());
}

// Recomputes each concentration as -ln(1 - k/n) / v for k positives of n droplets, and the upper
// bound with p + 1.96 · sqrt(p(1 - p)/n) in place of p.
TEST_F(DataSetTest, ConcentrationsMatchIndependentPoissonValues)
{
    const std::vector<ChamberCounts> counts{{100, 400}, {1, 400}, {0, 400}, {399, 400}, {250, 1000}};
    dataSet.loadExperiment(loadedRun(counts));
    const double v = volume126();
    for (std::size_t c = 0; c < counts.size(); ++c) {
        SCOPED_TRACE(c);
        const auto& s = dataSet.populationStatistics(LibLumet::Index(c), LibLumetQt::Population::Index(0));
        const double k = static_cast<double>(counts[c].positives);
        const double n = static_cast<double>(counts[c].total);
        const double p = k / n;
        const double expected = k == 0 ? 0.0 : -std::log(1.0 - p) / v;
        EXPECT_EQ(s.positives, counts[c].positives);
        EXPECT_EQ(s.negatives, counts[c].total - counts[c].positives);
        EXPECT_NEAR(s.concentration, expected, 1e-9 * std::max(1.0, expected));
        // For the first chamber, p = 100/400 = 0.25 and half = 1.96 · sqrt(0.25 · 0.75 / 400) ≈
        // 0.0424.
        const double half = 1.96 * std::sqrt(p * (1 - p) / n);
        // The upper bound is checked only while the interval stays below 1: for 399 of 400, p =
        // 0.9975 and half ≈ 0.0049, so the logarithm would have no real value.
        if (p + half < 1) {
            EXPECT_NEAR(s.concentrationMax, -std::log(1 - (p + half)) / v, 1e-6);
        }
        // Every channel has the default dilution factor 1.
        EXPECT_EQ(s.dilutedConcentration, s.concentration);
    }
    const auto& first = dataSet.populationStatistics(LibLumet::Index(0), LibLumetQt::Population::Index(0));
    // -ln(0.75) ≈ 0.28768, and 0.28768 / 274.665 gives v ≈ 0.0010474.
    EXPECT_NEAR(first.concentration, 274.665, 1e-3);
    // p - half ≈ 0.2076 gives -ln(0.7924) / v ≈ 222.12; p + half gives about 330.27.
    EXPECT_NEAR(first.concentrationMin, 222.117, 1e-3);
    // This equals (330.27 - 222.117) / (2 · 274.665), half the interval's width over the
    // concentration.
    EXPECT_NEAR(first.relativeUncertainty, 0.196887, 1e-6);
    // Two clouds of at least two droplets, far apart in the first channel.
    EXPECT_GT(first.separability, 1.0);
}

TEST_F(DataSetTest, EmptyBufferGivesTheDegenerateValues)
{
    dataSet.loadExperiment(loadedRun({{0, 0}}));
    const auto& s = dataSet.populationStatistics(LibLumet::Index(0), LibLumetQt::Population::Index(0));
    EXPECT_EQ(s.positives, 0u);
    EXPECT_EQ(s.negatives, 0u);
    EXPECT_EQ(s.concentration, 0.0);
    EXPECT_TRUE(std::isnan(s.concentrationMin));
    EXPECT_EQ(s.concentrationMax, 0.0);
    EXPECT_EQ(s.relativeUncertainty, 0.0);
    EXPECT_TRUE(std::isnan(s.separability));
}

// The fixture's 30 bright droplets are in zone 1 and the other 70 are expected in zone 0, giving
// 30 positives and 70 negatives.
TEST_F(DataSetTest, SpecificNegativeZonesLeaveOtherDropletsUncounted)
{
    auto run = loadedRun({{30, 100}});
    // Zone 0: negative in every channel; the population's own negatives are zone 0 only, and its
    // positives zone 1 only (bright in the first channel alone).
    auto& population = run.experiment.population(LibLumetQt::Population::Index(0));
    population.zones = {1};
    population.specificNegativeZones = true;
    population.negativeZones = {0};
    dataSet.loadExperiment(std::move(run));
    const auto& s = dataSet.populationStatistics(LibLumet::Index(0), LibLumetQt::Population::Index(0));
    EXPECT_EQ(s.positives, 30u);
    EXPECT_EQ(s.negatives, 70u);
}

// computeAll emits one update per population in order, including the two added to the experiment
// without telling the computer.
TEST_F(DataSetTest, ComputeAllAndAddPopulationSignalAsTheyShould)
{
    dataSet.loadExperiment(loadedRun({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}}));
    auto& computer = dataSet.populationStatisticsComputer();
    dataSet.experiment().addPopulation();
    dataSet.experiment().addPopulation();
    QSignalSpy spy(&computer, &LibLumetQt::Data::PopulationStatisticsComputer::populationUpdated);
    computer.computeAll();
    ASSERT_EQ(spy.count(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(spy.at(p).at(0).value<LibLumetQt::Population::Index>().position, static_cast<std::size_t>(p));
    spy.clear();
    dataSet.experiment().addPopulation();
    // The computer's own addPopulation then produces five updates, the last for the new population
    // at position 3.
    computer.addPopulation();
    ASSERT_EQ(spy.count(), 5);
    EXPECT_EQ(spy.at(4).at(0).value<LibLumetQt::Population::Index>().position, 3u);
    EXPECT_EQ(computer.dropletCount(LibLumet::Index(99)), 0u);
    // Chambers 0 to 4 hold 1 to 5 positives; removing 4 and 1 leaves 1, 3 and 4, so index 1 now
    // has 3.
    computer.removeChambers({LibLumet::Index(4), LibLumet::Index(1)});
    EXPECT_EQ(computer.chamberEntryCount(), 3u);
    EXPECT_EQ(computer.chamberStatistics(LibLumet::Index(1)).populations[0].positives, 3u);
}

// Every case must be refused with its exact message and leave chambers, rows, modified flag, name
// and lock untouched.
TEST_F(DataSetTest, AddRefusalsChangeNothing)
{
    dataSet.loadExperiment(loadedRun({{1, 10}, {2, 10}}));
    struct Case
    {
        const char* text;
        std::function<LibLumetQt::IO::LoadedExperiment()> make;
    };
    // Builds a run F with one chamber on chip C2 over channels 0, 2 and 4, using a fixture run's
    // image-analysis configuration as change alters it.
    auto withConfig = [](auto change) {
        return [change] {
            auto run = loadedRun({{1, 10}}, {0, 2, 4}, L"C2");
            auto config = run.experiment.imageAnalysisConfig();
            change(config);
            auto experiment = TestSupport::experimentOver({0, 2, 4});
            (void)experiment;
            // Rebuild with the changed configuration.
            LibLumetQt::Data::ChannelValues values;
            LibLumetQt::Data::Experiment changed(L"F", TestSupport::experimentChannels({0, 2, 4}), values, L"", config,
                                                 L"f.lmr", std::nullopt, {});
            changed.addChamber(TestSupport::chamberWithDroplets(L"C2", L"A1", {0, 2, 4}, {}));
            return LibLumetQt::IO::LoadedExperiment(std::move(changed), {}, {});
        };
    };
    // Changing resolution, chip type and diameter together must yield the scanner message, and the
    // same-chip case also differs in channels, so the scanner check comes before the chip and mix
    // checks, and the chip check before the channel check.
    const std::vector<Case> cases{
        {"Cannot add an experiment from a different scanner.", withConfig([](auto& c) {
             c.m_resolution = 3.0;
             c.m_chip_type = 2;
             c.m_drop_diameter = 90;
         })},
        {"Cannot add an experiment with different chips.", withConfig([](auto& c) { c.m_chip_type = 2; })},
        {"Cannot add an experiment with a different mix.", withConfig([](auto& c) { c.m_drop_diameter = 90; })},
        {"Cannot add an experiment with the same chip.", [] { return loadedRun({{1, 10}}, {0, 2}, L"C1"); }},
        {"Cannot add an experiment with different channels.", [] { return loadedRun({{1, 10}}, {0, 2}, L"C9"); }},
    };
    QSignalSpy names(&dataSet, &ExperimentDataSet::experimentNameChanged);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            dataSet.addExperiment(c.make());
            ADD_FAILURE() << "no refusal";
        } catch (const LibUtils::RuntimeError& error) {
            EXPECT_EQ(error.message(), QString(c.text).toStdWString());
        }
        EXPECT_EQ(dataSet.chamberCount(), 2u);
        EXPECT_FALSE(dataSet.isModified());
        EXPECT_EQ(dataSet.modelSet().experimentRowCount(), 2u);
    }
    EXPECT_EQ(names.count(), 0);
    // The lock is free again.
    EXPECT_TRUE(dataSet.lock().tryLockForWrite());
    dataSet.lock().unlock();
}

// Each row gives the loaded chamber's chip position and the expected shift; the two added
// chambers, the second at position 1, must end at shift and shift + 1. Here the shift is the least
// multiple of three not below that position: 2 and 3 give 3, 4 gives 6.
TEST_F(DataSetTest, AddingShiftsChipsAndInsertsRows)
{
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> offsets{{2, 3}, {3, 3}, {4, 6}};
    for (const auto& [largest, shift] : offsets) {
        SCOPED_TRACE(largest);
        ExperimentDataSet set;
        auto run = loadedRun({{1, 10}});
        run.experiment.chamber(LibLumet::Index(0)).infos.chipPosition = largest;
        set.loadExperiment(std::move(run));
        // The added chambers must arrive as one insertion of rows 1 to 2.
        QSignalSpy inserted(set.modelSet().experimentModel(), &QAbstractItemModel::rowsInserted);
        auto added = loadedRun({{1, 10}, {2, 10}}, {0, 2, 4}, L"C2");
        added.experiment.chamber(LibLumet::Index(1)).infos.chipPosition = 1;
        set.addExperiment(std::move(added));
        EXPECT_EQ(set.chamberCount(), 3u);
        EXPECT_EQ(set.experiment().chamber(LibLumet::Index(1)).infos.chipPosition, shift);
        EXPECT_EQ(set.experiment().chamber(LibLumet::Index(2)).infos.chipPosition, 1 + shift);
        ASSERT_EQ(inserted.count(), 1);
        EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
        EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
        EXPECT_TRUE(set.isModified());
        EXPECT_TRUE(set.populationStatisticsComputer().isConsistent());
    }
}

// Eight chambers with 1 to 8 positives; the selected sorted rows 7, 6, 5 and 2 go in two blocks, 5
// to 7 first, so the row numbers of the later block are not moved by the earlier removal.
TEST_F(DataSetTest, RemovingTheSelectionWorksInBlocksAndHandlesPoolings)
{
    dataSet.loadExperiment(loadedRun({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}}));
    auto* model = dataSet.modelSet().experimentModel();
    QSignalSpy removed(model, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy cleared(&dataSet, &ExperimentDataSet::clearSelection);
    using LibLumetQt::ExperimentMvc::SortedIndex;
    dataSet.onChamberSelectionChanged({SortedIndex(7), SortedIndex(6), SortedIndex(5), SortedIndex(2)});
    dataSet.removeCurrentSelection();
    EXPECT_EQ(cleared.count(), 1);
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 5);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 7);
    EXPECT_EQ(removed.at(1).at(1).toInt(), 2);
    EXPECT_EQ(dataSet.chamberCount(), 4u);
    EXPECT_TRUE(dataSet.isModified());
    EXPECT_TRUE(dataSet.selectedChambers().isEmpty());
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());
    // Chambers with 1, 2, 4 and 5 positives remain, so index 2 has 4.
    EXPECT_EQ(dataSet.populationStatistics(LibLumet::Index(2), LibLumetQt::Population::Index(0)).positives, 4u);

    // Removing one chamber of a pooling of three removes its row under the pooling.
    dataSet.experiment().addPooling({LibLumet::Index(0), LibLumet::Index(1), LibLumet::Index(3)});
    // Rebuilds the models to show the pooling; the reset spy is made afterwards so it counts only
    // resets caused by removals.
    dataSet.modelSet().resetModels(false);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    removed.clear();
    // The pooling reorders rows, so the chamber's sorted position is looked up.
    dataSet.onChamberSelectionChanged({dataSet.sortedIndexOf(LibLumet::Index(3))});
    dataSet.removeCurrentSelection();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    // The removed row is the third child of the pooling's top-level row 0, with no reset.
    EXPECT_EQ(removed.at(0).at(0).toModelIndex(), model->index(0, 0));
    EXPECT_EQ(removed.at(0).at(1).toInt(), 2);

    // Removing one chamber of a pooling of two dissolves it: the pooling's row goes and its other
    // chamber moves to the top level, announced as one reset and no row removal under a row that
    // is gone.
    removed.clear();
    // The pooling now holds chambers 0 and 1.
    dataSet.onChamberSelectionChanged({dataSet.sortedIndexOf(LibLumet::Index(1))});
    dataSet.removeCurrentSelection();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(dataSet.experiment().poolings().empty());
    EXPECT_EQ(dataSet.chamberCount(), 2u);
    // The freed chamber and the never-pooled one are the two top-level rows left.
    EXPECT_EQ(model->rowCount(), 2);
}

// An empty run loads as no experiment; a population update and a removal must then do no harm, and
// removing every chamber of a later run must keep the statistics consistent.
TEST_F(DataSetTest, ZeroChambersLoadRemoveAndRecompute)
{
    dataSet.loadExperiment(loadedRun({}));
    EXPECT_EQ(dataSet.chamberCount(), 0u);
    EXPECT_FALSE(dataSet.hasExperiment());
    dataSet.onPopulationUpdated(LibLumetQt::Population::Index(0));
    dataSet.removeCurrentSelection();
    EXPECT_EQ(dataSet.modelSet().experimentRowCount(), 0u);

    dataSet.loadExperiment(loadedRun({{1, 10}, {2, 10}}));
    using LibLumetQt::ExperimentMvc::SortedIndex;
    dataSet.onChamberSelectionChanged({SortedIndex(0), SortedIndex(1)});
    dataSet.removeCurrentSelection();
    EXPECT_EQ(dataSet.chamberCount(), 0u);
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());
    EXPECT_EQ(dataSet.axisParameters().size(), 3);
    drainEvents();
}

// The direct connection runs the counter in whichever thread emits dataChanged, so any emission
// off the model's thread is counted.
TEST_F(DataSetTest, PopulationUpdateRefreshesModelsOnTheGuiThreadOnly)
{
    dataSet.loadExperiment(loadedRun({{1, 10}, {2, 10}, {3, 10}}));
    drainEvents();
    auto* model = dataSet.modelSet().experimentModel();
    std::atomic<int> offThread{0};
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, [&] {
        if (QThread::currentThread() != model->thread())
            ++offThread;
    }, Qt::DirectConnection);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Zone 0 becomes the positive zone, so each chamber's former negatives count as positives: the
    // third chamber goes from 3 of 10 to 7.
    dataSet.experiment().population(LibLumetQt::Population::Index(0)).zones = {0};
    dataSet.onPopulationUpdated(LibLumetQt::Population::Index(0));
    EXPECT_TRUE(dataSet.isModified());
    drainEvents();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(dataSet.populationStatistics(LibLumet::Index(2), LibLumetQt::Population::Index(0)).positives, 7u);
}

// While another thread holds the write lock, data, header and flags must return at once with empty
// values and plain flags instead of waiting for the lock.
TEST_F(DataSetTest, ReadersOnlyTryTheLockAndNeverWait)
{
    dataSet.loadExperiment(loadedRun({{1, 10}}));
    auto* model = dataSet.modelSet().experimentModel();
    const auto cell = model->index(0, 0);
    ASSERT_TRUE(model->data(cell).isValid());

    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    QThread* writer = QThread::create([&] {
        dataSet.lock().lockForWrite();
        holding = true;
        while (!release)
            QThread::msleep(1);
        dataSet.lock().unlock();
    });
    writer->start();
    // Waits until the lock is really held before reading.
    while (!holding)
        QThread::msleep(1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(model->data(cell).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal).isValid());
    EXPECT_EQ(model->flags(model->index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_LT(timer.elapsed(), 1000);
    release = true;
    writer->wait();
    delete writer;
    EXPECT_TRUE(model->data(cell).isValid());
}

// A load on a worker thread must still emit the model reset on the model's thread.
TEST_F(DataSetTest, LoadOnAWorkerThreadAnnouncesModelChangesOnTheGuiThread)
{
    auto* model = dataSet.modelSet().experimentModel();
    std::atomic<int> offThread{0};
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, model, [&] {
        if (QThread::currentThread() != model->thread())
            ++offThread;
    }, Qt::DirectConnection);
    std::atomic<bool> done{false};
    QThread* loader = QThread::create([&] {
        dataSet.loadExperiment(loadedRun({{5, 50}, {6, 50}}));
        done = true;
    });
    loader->start();
    // Runs the GUI thread's events during the load, so work the load posts to the model's thread
    // is carried out while it runs.
    while (!done)
        QCoreApplication::processEvents();
    loader->wait();
    delete loader;
    drainEvents();
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(model->rowCount(), 2);
}

// Saving writes the experiment file, clears the modified flag and audits the save; a failed save
// leaves path, name, flag and trail as they were.
TEST(DataSetSaving, SavesAuditAndKeepEverythingOnFailure)
{
    TestSupport::ensureGuiApplication();
    TestSupport::TempFolder folder;
    TestSupport::FakeFileService files;
    // A regulated stub with a logged-in user, published with the fake file service, so the save
    // goes through the records services and is audited.
    LibElectronicRecords::Testing::InstalledStub regulated(true);
    regulated.logIn(LibElectronicRecords::User{L"erin", L"Erin", {}, L"Analyst"});
    LibElectronicRecords::publishRegulatoryServices(&regulated.service, &files, &regulated.holder);
    auto run = loadedRun({{1, 10}, {2, 10}});
    run.experiment.regulatoryData() = LibElectronicRecords::RegulatoryData(std::nullopt, {});
    // The file is named .lmx; saving is expected to write run.lmr beside it and move the
    // experiment's path there.
    run.experiment.filePath = (folder.path() / "run.lmx").wstring();
    ExperimentDataSet set;
    set.loadExperiment(std::move(run));
    set.setModified(true);
    QSignalSpy names(&set, &ExperimentDataSet::experimentNameChanged);

    set.saveExperiment();
    const auto saved = folder.path() / "run.lmr";
    EXPECT_EQ(set.experiment().filePath, saved.wstring());
    EXPECT_FALSE(set.isModified());
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(set.experiment().auditTrail().back().message, L"Saving experiment");
    EXPECT_EQ(LibLumetQt::IO::LmrFileReadWrite::read(QString::fromStdWString(saved.wstring())).experiment.chamberCount(), 2u);

    const auto renamed = QString::fromStdWString((folder.path() / "new name.lmr").wstring());
    // Save-as takes the name from the new file's stem and puts the full path in the audit message.
    set.saveExperimentAs(renamed);
    EXPECT_EQ(set.experiment().name, L"new name");
    EXPECT_EQ(set.experiment().auditTrail().back().message, L"Saving experiment as : " + renamed.toStdWString());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "new name.lmr"));

    set.setModified(true);
    names.clear();
    const auto entries = set.experiment().auditTrail().size();
    // A missing folder makes save-as throw; name, path, flag, signals and trail must stay as they
    // were.
    const auto missing = QString::fromStdWString((folder.path() / "missing" / "x.lmr").wstring());
    EXPECT_THROW(set.saveExperimentAs(missing), LibUtils::RuntimeError);
    EXPECT_EQ(set.experiment().name, L"new name");
    EXPECT_EQ(set.experiment().filePath, renamed.toStdWString());
    EXPECT_TRUE(set.isModified());
    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(set.experiment().auditTrail().size(), entries);
    // Runs the deletions the save services deferred, while the stub and folder still exist.
    TestSupport::SaveServices::runDeferredDeletes();
}

// The axes a plot asks for are kept between requests; whatever changes the buffered values or the
// labels gives the axes of the data as they now are.
TEST_F(DataSetTest, KeptAxesFollowEveryChangeOfTheValuesAndLabels)
{
    // The second call is answered from the kept axes and must still match a fresh computation.
    const auto expectCurrent = [&](const char* after) {
        EXPECT_EQ(LibLumetQt::Data::axisParametersOf(&dataSet), dataSet.axisParameters()) << after;
        EXPECT_EQ(LibLumetQt::Data::axisParametersOf(&dataSet), dataSet.axisParameters()) << after << ", asked again";
    };
    dataSet.loadExperiment(loadedRun({{10, 100}, {20, 100}}));
    expectCurrent("a load");
    const auto loaded = LibLumetQt::Data::axisParametersOf(&dataSet);
    // The test expects the compensation to change the axes from those of the load.
    dataSet.setCompensation({L"spill", LibLumet::Compensation({1, 0.5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})});
    expectCurrent("a compensation");
    EXPECT_NE(LibLumetQt::Data::axisParametersOf(&dataSet), loaded);
    dataSet.setExlusionPolygons(LibLumet::Index(0), {LibUtils::Polygon({{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}})});
    expectCurrent("an exclusion area over a whole chamber");
    dataSet.loadExperiment(loadedRun({{5, 50}}, {0, 2}));
    expectCurrent("another load");

    // Another data set in the place of this one.
    auto first = std::make_unique<ExperimentDataSet>();
    first->loadExperiment(loadedRun({{10, 100}}));
    const auto firstAxes = LibLumetQt::Data::axisParametersOf(first.get());
    // The second set may take the first's freed storage, so axes kept for the old object must not
    // be returned for the new one.
    first.reset();
    auto second = std::make_unique<ExperimentDataSet>();
    second->loadExperiment(loadedRun({{10, 100}}, {0, 2}));
    EXPECT_EQ(LibLumetQt::Data::axisParametersOf(second.get()), second->axisParameters());
    EXPECT_NE(LibLumetQt::Data::axisParametersOf(second.get()), firstAxes);
}

#include "support/stubuserservice.h"
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/zoning/zoningandpopulations.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

using namespace Korvan;
using LibLumetQt::Data::ExperimentDataSet;
namespace Mvc = LibLumetQt::ExperimentMvc;

namespace {

// What a view asks of a model while it paints: the structure, every cell in the roles the tables
// use, the headers and the flags, descending into pooling rows. The font role is left out: it
// reads nothing of the data set, and the font database keeps caches to the process's end that
// the leak checker would report.
void readLikeAView(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    static const int roles[] = {Qt::DisplayRole,     Qt::CheckStateRole,    Qt::BackgroundRole,    Qt::ToolTipRole,
                                Qt::ForegroundRole,  Qt::UserRole + 1,      Mvc::QualityFlagRole,  Mvc::ExclusionRole,
                                Mvc::GroupCaptionRole, Mvc::SortBehaviorRole, Mvc::DelegateTypeRole};
    const int rows = model.rowCount(parent);
    const int columns = model.columnCount(parent);
    if (!parent.isValid()) {
        for (int c = 0; c < columns; ++c) {
            for (const int role : roles)
                model.headerData(c, Qt::Horizontal, role);
        }
        for (int r = 0; r < rows; ++r)
            model.headerData(r, Qt::Vertical, Qt::DisplayRole);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const auto cell = model.index(r, c, parent);
            for (const int role : roles)
                model.data(cell, role);
            model.flags(cell);
            model.parent(cell);
        }
        const auto first = model.index(r, 0, parent);
        if (model.hasChildren(first))
            readLikeAView(model, first);
    }
}

// Runs on the models' thread and waits, as the shell's pages do when a task hands them work.
template <typename F>
void onGuiThread(QObject* context, F function)
{
    QMetaObject::invokeMethod(context, function, Qt::BlockingQueuedConnection);
}

LibLumetQt::IO::LoadedExperiment roundRun(int round, const std::vector<std::uint64_t>& channels)
{
    std::vector<TestSupport::ChamberCounts> chambers;
    const int count = 1 + round % 5;
    for (int c = 0; c < count; ++c)
        chambers.push_back({static_cast<std::size_t>(5 * c + round % 3), static_cast<std::size_t>(40 + c)});
    auto loaded = TestSupport::loadedRun(chambers, channels);
    if (count >= 3)
        loaded.experiment.addPooling({LibLumet::Index(2), LibLumet::Index(0)});
    return loaded;
}

} // namespace

// The shell's background task loads, adds, removes the selection, reloads analysis settings and
// sets compensations again and again, while the GUI thread runs its event loop (the queued
// refreshes of the statistics among it) and reads every model like a view. Qt's model tester
// watches every model; the test is also meant to run under the thread and address sanitizers.
TEST(DataSetThreads, WorkerWritesWhileTheGuiThreadReadsEveryModel)
{
    TestSupport::ensureGuiApplication();
    LibElectronicRecords::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
    dataSet.loadExperiment(roundRun(3, {0, 2, 4}));

    auto& sets = dataSet.modelSet();
    auto* populations = static_cast<LibLumetQt::PopulationModel*>(dataSet.populationModel());
    const std::vector<QAbstractItemModel*> models{sets.experimentModel(),     sets.sortingModel(),
                                                  dataSet.dataFilterModel(),  dataSet.chamberNameFilterModel(),
                                                  dataSet.resultsFilterModel(), dataSet.postProcessorFilterModel(),
                                                  populations,                dataSet.targetListModel(),
                                                  dataSet.zoneModel()};
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (auto* model : models)
        testers.push_back(std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal));

    constexpr int Rounds = 24;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    QThread* worker = QThread::create([&] {
        try {
            for (int round = 0; round < Rounds; ++round) {
                const std::vector<std::uint64_t> channels =
                    round % 2 == 0 ? std::vector<std::uint64_t>{0, 2, 4} : std::vector<std::uint64_t>{0, 2};
                dataSet.loadExperiment(roundRun(round, channels));
                onGuiThread(&dataSet, [&] { dataSet.triggerExperimentLoadedOrAdded(); });

                dataSet.addExperiment(TestSupport::loadedRun({{1, 30}, {2, 30}}, channels, L"C2"));
                onGuiThread(&dataSet, [&] {
                    dataSet.triggerExperimentLoadedOrAdded();
                    dataSet.onChamberSelectionChanged({Mvc::SortedIndex(0), Mvc::SortedIndex(1)});
                });
                dataSet.removeCurrentSelection();

                // The task reads what the window shows it, then replaces the analysis settings.
                LibLumetQt::ZoningAndPopulations settings{dataSet.experiment().appliedZoning(), {}};
                for (std::size_t p = 0; p < 1 + static_cast<std::size_t>(round % 3); ++p)
                    settings.populations.emplace_back(std::vector<std::size_t>{1 + p % 3}, QString("P%1").arg(p), Qt::red);
                dataSet.loadAnalysis(std::move(settings));

                dataSet.setCompensation({L"", LibLumet::Compensation(channels.size())}, round % 4 == 1);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    worker->start();
    while (!done) {
        QCoreApplication::processEvents();
        for (const auto* model : models)
            readLikeAView(*model);
        populations->selectedPopulationZones();
    }
    worker->wait();
    delete worker;
    QCoreApplication::processEvents();
    if (failure)
        std::rethrow_exception(failure);

    // Once the task is over, every model reports the experiment the data set holds.
    auto* experimentModel = sets.experimentModel();
    const auto poolings = dataSet.experiment().poolings().size();
    std::size_t pooled = 0;
    for (const auto& pooling : dataSet.experiment().poolings())
        pooled += pooling.size();
    EXPECT_EQ(static_cast<std::size_t>(experimentModel->rowCount()), poolings + dataSet.chamberCount() - pooled);
    EXPECT_EQ(experimentModel->columnCount(),
              static_cast<int>(experimentModel->firstColumnCount() + 3 * dataSet.channelCount() + 8 * dataSet.populationCount()));
    EXPECT_EQ(static_cast<std::size_t>(populations->rowCount()), dataSet.populationCount());
    EXPECT_EQ(static_cast<std::size_t>(dataSet.zoneModel()->rowCount()), dataSet.zoneCount());
    EXPECT_TRUE(experimentModel->data(experimentModel->index(0, 0)).isValid());
    for (const auto* model : models)
        readLikeAView(*model);
}

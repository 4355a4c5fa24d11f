/*
 * Wraps the droplet data in a Qt object that other threads use. Structural changes take the write
 * lock, every item-model notification runs on the models' thread through onModelThread, and
 * statistics are recomputed before the models are told that a reset or insertion has ended. Zoning
 * change callbacks are cut during bulk zoning or experiment changes and reconnected afterwards,
 * which emits zoningModified once. The selection is kept as sorted model indexes and turned into
 * chamber indexes through the model set. Free functions at the end give other code read access,
 * including an axisParametersOf that keeps its last answer while its inputs are unchanged.
 */
#include "liblumetqt/dataset/experimentdataset.h"

#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/chambernamefiltermodel.h"
#include "liblumetqt/experimentmvc/datafiltermodel.h"
#include "liblumetqt/experimentmvc/readonlyfiltermodel.h"
#include "liblumetqt/experimentmvc/targetlistmodel.h"
#include "liblumetqt/experimentmvc/itemmodelfunctions.h"
#include "liblumetqt/postprocessing/linkageanalysishelper.h"
#include "liblumetqt/postprocessing/postprocessorstatisticscomputer.h"
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"
#include "liblumetqt/experimentmvc/zonemodel.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"
#include "liblumetqt/dataset/racedetector.h"
#include "liblumetqt/dataset/selectionremovalruns.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/future.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <exception>
#include <mutex>

namespace Korvan::LibLumetQt::Data {

namespace {

// The context "QObject" matches that of the QT_TRANSLATE_NOOP marks below.
QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Holds the write lock, waiting for it, to the end of the scope or an earlier unlock.
class WriteLock
{
public:
    explicit WriteLock(QReadWriteLock& lock)
        : m_lock(&lock)
    {
        // Blocks until no reader or writer holds the lock.
        lock.lockForWrite();
        // The race detector is told after the lock is taken and before it is let go, so its record
        // matches the lock's state.
        RaceDetector::acquired(m_lock);
    }
    ~WriteLock() { unlock(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    void unlock()
    {
        // Makes a second unlock do nothing, including the destructor's after an early unlock.
        if (m_lock == nullptr)
            return;
        RaceDetector::releasing(m_lock);
        m_lock->unlock();
        m_lock = nullptr;
    }

private:
    QReadWriteLock* m_lock;
};

} // namespace

template <typename F>
void ExperimentDataSet::onModelThread(F&& function)
{
    // On the models' own thread the call runs directly, since a blocking queued call to one's own
    // thread would wait forever.
    if (QThread::currentThread() == m_modelSet->thread()) {
        function();
        return;
    }
    // An exception must not unwind through the event loop of the models' thread: it is carried
    // back to the caller.
    std::exception_ptr failure;
    // For the race detector, the model set passes to the other thread for the length of the call
    // and comes back once it returns.
    RaceDetector::releasing(m_modelSet);
    // BlockingQueuedConnection keeps this thread waiting until the lambda has run, which is why
    // the lambda may capture locals by reference.
    QMetaObject::invokeMethod(
        m_modelSet,
        [&] {
            RaceDetector::acquired(m_modelSet);
            try {
                function();
            } catch (...) {
                failure = std::current_exception();
            }
            RaceDetector::releasing(m_modelSet);
        },
        Qt::BlockingQueuedConnection);
    RaceDetector::acquired(m_modelSet);
    // Rethrown on the caller's thread, after the handover back has been recorded.
    if (failure)
        std::rethrow_exception(failure);
}

ExperimentDataSet::ExperimentDataSet(QObject* parent)
    : QObject(parent)
    , DropletData(&IO::LmrFileReadWrite::write)
{
    // Registered under these names so that the types can travel through queued signals.
    qRegisterMetaType<Population::Index>("Korvan::LibLumetQt::Population::Index");
    qRegisterMetaType<QList<AxisParameter>>("QList<Korvan::LibLumetQt::AxisParameter>");
    qRegisterMetaType<PlotSets>("Korvan::LibLumetQt::Data::PlotSets");
    qRegisterMetaType<QList<ExperimentMvc::SortedIndex>>("QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex>");
    // Parented to this object, so they live as long as the data set.
    m_populationStatistics = new PopulationStatisticsComputer(this);
    m_postProcessorStatistics = new PostProcessorStatisticsComputer(this);
    m_modelSet = new DropletModelSet(this);
    connect(this, &ExperimentDataSet::zoningApplied, this, &ExperimentDataSet::refreshZoneModel);
    // Statistics are recomputed on worker threads; the queued call brings the refresh to the
    // models' thread.
    connect(m_populationStatistics, &PopulationStatisticsComputer::populationUpdated, m_modelSet,
            &DropletModelSet::onPopulationStatisticsUpdated, Qt::QueuedConnection);
}

ExperimentDataSet::~ExperimentDataSet()
{
    // The zoning callbacks capture this, so they are cut before the object goes.
    disconnectZonings();
}

void ExperimentDataSet::connectZonings()
{
    // Changes to the temporary zoning and to the applied zoning both arrive as the same signal.
    m_temporaryZoningConnection = Zoning::connectChanged(experiment().temporaryZoning(), [this] { emit zoningModified(); });
    m_appliedZoningConnection = Zoning::connectChanged(experiment().appliedZoning(), [this] { emit zoningModified(); });
    // One emission lets listeners catch up with changes made while the callbacks were cut.
    emit zoningModified();
}

void ExperimentDataSet::disconnectZonings()
{
    m_temporaryZoningConnection.disconnect();
    m_appliedZoningConnection.disconnect();
}

void ExperimentDataSet::refreshZoneModel()
{
    // Arrives queued when a writer applied the zoning; a writer still at work resets the zone
    // model itself when it is done.
    TryReadLock locked(m_lock);
    // When another thread holds the lock, that writer resets the zone model itself.
    if (!locked)
        return;
    auto* zones = m_modelSet->zoneModel();
    // The reset happens only when the row count disagrees; an equal count leaves the views as they
    // are.
    if (zones->rowCount() != gsl::narrow<int>(zoneCount()))
        resetModel(*zones);
}

void ExperimentDataSet::loadExperiment(IO::LoadedExperiment loaded)
{
    // Held across the whole replacement, so no reader sees the experiment and the pipelines out of
    // step.
    WriteLock locker(m_lock);
    // The callbacks are cut so that the new experiment's zoning is not reported piece by piece;
    // connectZonings at the end emits once.
    disconnectZonings();
    // The selection belongs to the GUI thread, where the pages set it. The target list shows the
    // set-up of the experiment being replaced: it is reset with the population model.
    onModelThread([this] {
        m_modelSet->populationModel()->beginReset();
        m_modelSet->beginResetTargetListModel();
        m_selection.clear();
    });
    // Throws, keeping the current experiment, when the loaded one is refused.
    setExperiment(std::move(loaded));
    // setExperiment leaves the zoning to its caller.
    pipeline().setZoning(experiment().appliedZoning());
    // Statistics are complete before the resets end, so the models read only the new experiment's
    // numbers.
    m_populationStatistics->computeAll();
    onModelThread([this] {
        m_modelSet->resetModels(false);
        m_modelSet->endResetTargetListModel();
        m_modelSet->populationModel()->endReset();
    });
    emit experimentNameChanged(experimentDisplayName());
    emit signatureChanged(isSigned());
    emit compensationApplied(isCompensated());
    emit populationsChanged();
    // The pages load their plots with the ranges of every channel, a walk over every droplet: it is
    // taken here, off the window's thread, and kept for them before they are told.
    const auto parameters = axisParametersOf(this);
    emit plotSetsChanged(plotSets());
    emit axisUpdated(parameters);
    connectZonings();
}

void ExperimentDataSet::checkExperimentCompatibility(const Experiment& added) const
{
    const auto& current = experiment();
    // Scanner resolution, chip type and drop diameter must match, and the first difference names
    // the refusal.
    if (current.imageAnalysisConfig().m_resolution != added.imageAnalysisConfig().m_resolution)
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("QObject", "Cannot add an experiment from a different scanner.")).toStdWString());
    if (current.imageAnalysisConfig().m_chip_type != added.imageAnalysisConfig().m_chip_type)
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("QObject", "Cannot add an experiment with different chips.")).toStdWString());
    if (current.imageAnalysisConfig().m_drop_diameter != added.imageAnalysisConfig().m_drop_diameter)
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("QObject", "Cannot add an experiment with a different mix.")).toStdWString());
    // Every added chamber needs a label the current experiment lacks and the same channels; one
    // failing chamber refuses the whole merge.
    for (auto chamber = added.chambersBegin(); chamber != added.chambersEnd(); ++chamber) {
        if (current.hasChamberLabel((*chamber)->label()))
            throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("QObject", "Cannot add an experiment with the same chip.")).toStdWString());
        if (!current.hasSameChannels((*chamber)->channelData))
            throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("QObject", "Cannot add an experiment with different channels.")).toStdWString());
    }
}

void ExperimentDataSet::addExperiment(IO::LoadedExperiment loaded)
{
    WriteLock locker(m_lock);
    checkExperimentCompatibility(loaded.experiment);
    // Without poolings, the added chambers are plain rows appended at the end; with poolings, a
    // full reset follows instead of a row insertion.
    const bool insertRows = loaded.experiment.poolings().empty();
    const std::size_t added = loaded.experiment.chamberCount();
    // The added chambers' chip positions move by the current offset, which is the largest chip
    // position rounded up to a multiple of 3.
    loaded.experiment.shiftChipPositions(chipOffset());
    if (insertRows && added > 0)
        onModelThread([&] { m_modelSet->beginInsertChambers(m_modelSet->experimentRowCount(), added); });
    try {
        DropletData::addExperiment(std::move(loaded));
    } catch (...) {
        // The merge refused and changed nothing; close the announcement with a full reset so
        // that views do not wait for rows that never came.
        if (insertRows && added > 0)
            onModelThread([&] { m_modelSet->endInsertChambers(); });
        onModelThread([&] { m_modelSet->resetModels(false); });
        throw;
    }
    // Computed before the insertion ends, so the new rows read filled statistics.
    m_populationStatistics->computeAll();
    if (insertRows && added > 0)
        onModelThread([&] { m_modelSet->endInsertChambers(); });
    else
        onModelThread([&] { m_modelSet->resetModels(false); });
    emit experimentNameChanged(experimentDisplayName());
    emit axisUpdated(axisParametersOf(this));
}

void ExperimentDataSet::removeCurrentSelection()
{
    LibUtils::log(L"Removing current selection", LibUtils::Severity::info);
    WriteLock locker(m_lock);
    // The selection and the sorting model it is read through belong to the GUI thread.
    std::vector<LibLumet::Index> chambers;
    onModelThread([&] {
        const auto selected = selectedChambers();
        chambers.assign(selected.begin(), selected.end());
    });
    emit clearSelection();
    // Descending positions: removing 9 before 3 leaves 3 where it was.
    std::sort(chambers.begin(), chambers.end(), [](auto a, auto b) { return a.position > b.position; });
    bool poolingDissolved = false;
    // Set whenever the experiment reports a pooling removed; the loop resets the models when the
    // run test did not foresee it.
    auto poolingSlot = experiment().poolingRemoved.connect([&poolingDissolved](PoolingIndex) { poolingDissolved = true; });
    for (const auto& run : selectionRemovalRuns(experiment().poolings(), chambers)) {
        if (run.empty())
            continue;
        // A run that leaves its pooling with fewer than two chambers dissolves it: its row goes and
        // its last chamber moves to the top level, which no row removal under the pooling's row
        // describes. Views then get a reset around the change, so none of them asks for rows under
        // a pooling row that is already gone.
        if (dissolvesPooling(run)) {
            onModelThread([&] { m_modelSet->beginResetExperimentModel(); });
            removeChambers(run);
            m_populationStatistics->removeChambers(run);
            onModelThread([&] {
                m_modelSet->endResetExperimentModel();
                resetModel(*m_modelSet->zoneModel());
            });
            // The reset already covered the dissolution, so the flag is cleared.
            poolingDissolved = false;
            continue;
        }
        // Runs are descending, so back() is the lowest position and front() the highest; the run
        // {7, 6, 5} passes 5, then 7.
        onModelThread([&] { m_modelSet->beginRemoveChambers(run.back(), run.front()); });
        removeChambers(run);
        m_populationStatistics->removeChambers(run);
        onModelThread([&] { m_modelSet->endRemoveChambers(); });
        // A pooling went although the test did not expect it; the row removal alone did not
        // describe that, so the models are reset.
        if (poolingDissolved) {
            onModelThread([&] { m_modelSet->resetModels(false); });
            poolingDissolved = false;
        }
    }
    onModelThread([this] { m_selection.clear(); });
    DropletData::setModified(true);
    emit experimentNameChanged(experimentDisplayName());
    emit axisUpdated(axisParametersOf(this));
    // The slot refers to the local flag and must not outlive this call.
    poolingSlot.disconnect();
}

bool ExperimentDataSet::dissolvesPooling(const std::vector<LibLumet::Index>& run) const
{
    // The run's first chamber decides which pooling is looked at.
    for (const auto& pooling : experiment().poolings()) {
        const bool holdsRun = std::any_of(pooling.begin(), pooling.end(),
                                          [&](LibLumet::Index member) { return member.position == run.front().position; });
        if (holdsRun)
            return pooling.size() < run.size() + 2;
    }
    // A run that lies outside every pooling dissolves nothing.
    return false;
}

void ExperimentDataSet::saveExperiment()
{
    LibUtils::log(L"Saving experiment", LibUtils::Severity::info);
    // A failing save throws here, leaving the modified mark and the audit trail as they were.
    save();
    DropletData::setModified(false);
    emit experimentNameChanged(experimentDisplayName());
    addAuditTrailEntry(L"Saving experiment");
}

void ExperimentDataSet::saveExperimentAs(const QString& path)
{
    LibUtils::log(L"Saving experiment As" + path.toStdWString(), LibUtils::Severity::info);
    saveAs(path);
    DropletData::setModified(false);
    emit experimentNameChanged(experimentDisplayName());
    addAuditTrailEntry(L"Saving experiment as : " + path.toStdWString());
}

void ExperimentDataSet::onChamberSelectionChanged(QList<ExperimentMvc::SortedIndex> indexes)
{
    // The plots and graphs lay the chambers out in this order: that of the chamber lists, whoever
    // made the selection.
    if (!std::is_sorted(indexes.begin(), indexes.end(), &ExperimentMvc::SortedIndex::listedBefore))
        std::stable_sort(indexes.begin(), indexes.end(), &ExperimentMvc::SortedIndex::listedBefore);
    m_selection = std::move(indexes);
}

void ExperimentDataSet::setModified(bool modified)
{
    DropletData::setModified(modified);
    emit experimentNameChanged(experimentDisplayName());
}

void ExperimentDataSet::triggerExperimentLoadedOrAdded()
{
    // The model set refreshes before listeners hear of the load.
    m_modelSet->onExperimentLoadedOrAdded();
    emit experimentLoadedOrAdded();
    emit populationsChanged();
}

void ExperimentDataSet::updateSorting()
{
    m_modelSet->onExperimentLoadedOrAdded();
}

void ExperimentDataSet::onPopulationUpdated(Population::Index population_index)
{
    std::vector<LibUtils::Futures::Future<void>> tasks;
    for (std::size_t chamber = 0; chamber < chamberCount(); ++chamber) {
        // One task per chamber, each updating only that chamber's statistics for the population.
        tasks.push_back(LibUtils::Futures::async([this, chamber, population_index] {
            m_populationStatistics->updateStatistics(LibLumet::Index(chamber), population_index);
        }));
    }
    std::exception_ptr failure;
    // Every task is waited for before a failure leaves, so no task still runs on this object
    // afterwards; the first failure is the one rethrown.
    for (auto& task : tasks) {
        try {
            task.get();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    // Reached only when every chamber succeeded.
    setModified(true);
    onModelThread([&] { m_modelSet->populationModel()->onPopulationUpdated(population_index); });
    emit populationsChanged();
}

QList<LibLumet::Index> ExperimentDataSet::selectedChambers() const
{
    return toChamberIndices(m_selection);
}

QList<LibLumet::Index> ExperimentDataSet::toChamberIndices(const QList<ExperimentMvc::SortedIndex>& rows) const
{
    return m_modelSet->toChamberIndices(rows);
}

QList<ExperimentMvc::RowId> ExperimentDataSet::selectedRows() const
{
    return m_modelSet->toRowIds(m_selection);
}

ExperimentMvc::SortedIndex ExperimentDataSet::sortedIndexOf(LibLumet::Index chamber) const
{
    return m_modelSet->sortedIndexOf(chamber);
}

ExperimentMvc::SortedIndex ExperimentDataSet::sortedIndexOfRow(const ExperimentMvc::RowId& row) const
{
    return m_modelSet->sortedIndexOfRow(row);
}

void ExperimentDataSet::addAuditTrailEntry(std::wstring text)
{
    experiment().addAuditTrailEntry(std::move(text));
}

bool ExperimentDataSet::hasStandardChannels() const
{
    // Exactly the ids 0, 2 and 4, in that order; any other set or count is not standard.
    return channelIds() == std::vector<std::uint64_t>{0, 2, 4};
}

const std::wstring& ExperimentDataSet::chamberQualityFlagOf(const ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    // Checks the contract for callers that hold only a pointer.
    Expects(dataSet != nullptr && chamber.position < dataSet->chamberCount());
    return dataSet->chamberQualityFlag(chamber);
}

QString ExperimentDataSet::channelFluorophore(std::uint64_t channel) const
{
    const auto& channels = experiment().channels();
    const auto found = channels.find(channel);
    // Contract: the channel is one of the experiment's.
    Expects(found != channels.end());
    return QString::fromStdWString(found->second.fluorophore);
}

std::uint64_t ExperimentDataSet::dropletCount(LibLumet::Index chamber) const
{
    return m_populationStatistics->dropletCount(chamber);
}

std::optional<double> ExperimentDataSet::chamberDropletVolume(LibLumet::Index chamber) const
{
    return experiment().chamber(chamber).dropletVolume();
}

const Population::Population& ExperimentDataSet::population(Population::Index population) const
{
    Expects(population.position < populationCount());
    return experiment().population(population);
}

QString ExperimentDataSet::populationNames(const std::vector<Population::Index>& populations) const
{
    QStringList names;
    for (const auto population : populations)
        names.append(this->population(population).name);
    // Names joined with ', ' in the order given.
    return names.join(", ");
}

std::vector<Population::Index> ExperimentDataSet::populationsUsingChannel(std::uint64_t channel) const
{
    std::vector<Population::Index> users;
    for (std::size_t position = 0; position < populationCount(); ++position) {
        const Population::Index index(position);
        const auto channels = Zoning::populationChannels(experiment().appliedZoning(), population(index));
        if (channels.contains(channel))
            users.push_back(index);
    }
    return users;
}

const PopulationStatistics& ExperimentDataSet::populationStatistics(LibLumet::Index chamber,
                                                                    Population::Index population) const
{
    return m_populationStatistics->statistics(chamber, population);
}

std::optional<double> ExperimentDataSet::dilutionFactor(LibLumet::Index chamber, Population::Index population) const
{
    Expects(population.position < populationCount());
    const auto& channelData = experiment().chamber(chamber).channelData;
    // When every channel of the chamber shares one dilution factor, that factor is the answer,
    // whatever the population.
    if (!channelData.empty()) {
        const double first = channelData.begin()->second.dilutionFactor;
        const bool same = std::all_of(channelData.begin(), channelData.end(),
                                      [first](const auto& entry) { return entry.second.dilutionFactor == first; });
        if (same)
            return first;
    }
    // Otherwise only a population positive in a single channel has a factor. With channels 0:2,
    // 2:2 and 4:5, a population positive only in channel 4 gives 5, and other populations give
    // nothing.
    const auto channel = singlePositiveChannel(population);
    if (!channel)
        return std::nullopt;
    const auto found = channelData.find(*channel);
    Expects(found != channelData.end());
    return found->second.dilutionFactor;
}

std::optional<std::uint64_t> ExperimentDataSet::singlePositiveChannel(Population::Index population) const
{
    const auto& definition = this->population(population);
    // Answers only under a threshold zoning and only for a population without specific negative
    // zones.
    if (!Zoning::isThresholdZoning(experiment().appliedZoning()) || definition.specificNegativeZones)
        return std::nullopt;
    auto zones = definition.zones;
    // Sorted so that the comparison does not depend on the order in which the zones were listed.
    std::sort(zones.begin(), zones.end());
    const auto channels = channelIds();
    for (std::size_t k = 0; k < channels.size(); ++k) {
        // The k-th channel's id is returned, not k.
        if (zones == Zoning::zonesPositiveInChannel(channels.size(), k))
            return channels[k];
    }
    return std::nullopt;
}

QString ExperimentDataSet::postProcessorTargetLabel(std::uint64_t target) const
{
    // Captions of the applied analyses come with the post-processing computations.
    const auto& applied = postProcessorManager().appliedPostProcessor();
    Expects(target < PostProcessors::targetCount(applied));
    // A row naming a population removed since has no caption, like its results.
    if (!PostProcessors::namesExistingPopulations(applied, target, populationCount()))
        return {};
    return std::visit(
        [&](const auto& configuration) -> QString {
            using T = std::decay_t<decltype(configuration)>;
            if constexpr (std::is_same_v<T, PostProcessors::Cnv>) {
                const auto& entry = configuration.targets[target];
                // Labels read 'CNV (target / reference)' with population names; GEX joins all its
                // references with ', '.
                return "CNV (" + population(entry.target).name + " / " + population(entry.reference).name + ")";
            } else if constexpr (std::is_same_v<T, PostProcessors::Maf>) {
                const auto& entry = configuration.targets[target];
                return "MAF (" + population(entry.target).name + " / " + population(entry.reference).name + ")";
            } else if constexpr (std::is_same_v<T, PostProcessors::Gex>) {
                const auto& entry = configuration.targets[target];
                return "GEX (" + population(entry.target).name + " / " + populationNames(entry.references) + ")";
            } else if constexpr (std::is_same_v<T, PostProcessors::LinkageAnalysis>) {
                return PostProcessors::LinkageAnalysisHelper(*this, configuration.channels).targetLabel(target);
            } else {
                return {};
            }
        },
        applied);
}

bool ExperimentDataSet::isDefaultChannelPopulation(Population::Index population) const
{
    const auto channel = singlePositiveChannel(population);
    const auto ids = channelIds();
    // True for the population at position k whose single positive channel is the k-th channel, as
    // with ids 0, 2, 4 and population 1 positive only in channel 2.
    return channel && population.position < ids.size() && ids[population.position] == *channel;
}

ConcentrationStatistics ExperimentDataSet::postProcessingValue(PostProcessors::TargetIndex target, LibLumet::Index chamber) const
{
    // The statistics computer holds every concentration, and these methods only forward to it.
    return m_postProcessorStatistics->targetValue(chamber, target);
}

ConcentrationStatistics ExperimentDataSet::postProcessingValueForChambers(PostProcessors::TargetIndex target,
                                                                          std::vector<LibLumet::Index> chambers) const
{
    return m_postProcessorStatistics->targetValue(std::move(chambers), target);
}

ConcentrationStatistics ExperimentDataSet::relativeAbundance(PostProcessors::TargetIndex target, LibLumet::Index chamber) const
{
    return m_postProcessorStatistics->relativeAbundance(chamber, target);
}

ConcentrationStatistics ExperimentDataSet::relativeAbundanceForChambers(PostProcessors::TargetIndex target,
                                                                        std::vector<LibLumet::Index> chambers) const
{
    return m_postProcessorStatistics->relativeAbundance(std::move(chambers), target);
}

ConcentrationStatistics ExperimentDataSet::totalFragment(LibLumet::Index chamber) const
{
    return m_postProcessorStatistics->totalFragment(chamber);
}

ConcentrationStatistics ExperimentDataSet::totalFragmentForChambers(std::vector<LibLumet::Index> chambers) const
{
    return m_postProcessorStatistics->totalFragment(std::move(chambers));
}

// Zoning.

void ExperimentDataSet::dropZonesFromPopulations(const std::vector<std::size_t>& descendingZones)
{
    // Zones go from the highest number down. Dropping 5 then 2 renumbers 6 to 5, then 3, 4, 5 to
    // 2, 3, 4. Going up instead, dropping 2 first would shift 5 to 4, and the wrong zone would go
    // next.
    for (const std::size_t zone : descendingZones) {
        for (std::size_t position = 0; position < populationCount(); ++position) {
            auto& definition = experiment().population(Population::Index(position));
            for (auto* zones : {&definition.zones, &definition.negativeZones}) {
                // The zone is dropped from both the positive and the negative list, and higher
                // numbers close the gap.
                std::erase(*zones, zone);
                for (auto& other : *zones) {
                    if (other > zone)
                        --other;
                }
            }
        }
    }
    // Goes from the last population down, so a removal keeps the positions still to visit; a
    // population left with no zones of either kind is removed.
    for (std::size_t position = populationCount(); position-- > 0;) {
        const auto& definition = experiment().population(Population::Index(position));
        if (definition.zones.empty() && definition.negativeZones.empty())
            removePopulation(Population::Index(position));
    }
}

void ExperimentDataSet::applyTemporaryZoning()
{
    pipeline().suspendUpdates();
    auto undefined = Zoning::undefinedZoneIds(experiment().temporaryZoning());
    std::sort(undefined.begin(), undefined.end(), std::greater<>());
    dropZonesFromPopulations(undefined);
    // Erased in the same descending order the populations were renumbered in.
    for (const std::size_t zone : undefined)
        Zoning::eraseZone(experiment().temporaryZoning(), zone);
    experiment().ZoneAndPopulationManager::applyTemporaryZoning();
    // Leaves updates on; recounts zones without walking the chains again when only they change.
    pipeline().setZoning(experiment().appliedZoning());
    // The number of zones may have changed.
    onModelThread([this] { resetModel(*m_modelSet->zoneModel()); });
    m_populationStatistics->computeAll();
    setModified(true);
    // Connected in the constructor to refreshZoneModel, which acts only when it can take the read
    // lock.
    emit zoningApplied();
}

void ExperimentDataSet::resetZoning(Zoning::Zoning zoning)
{
    disconnectZonings();
    // Every population goes: their columns and rows are announced as gone, not left to vanish.
    onModelThread([this] {
        m_modelSet->populationModel()->beginReset();
        m_modelSet->beginResetExperimentModel();
    });
    // The new zoning replaces the experiment's inside both resets.
    experiment().resetZoning(zoning);
    onModelThread([this] {
        m_modelSet->endResetExperimentModel();
        m_modelSet->populationModel()->endReset();
    });
    // The new temporary zoning is applied like any other, then connectZonings reports it once.
    applyTemporaryZoning();
    connectZonings();
}

void ExperimentDataSet::applyAutomaticThresholds(const LibLumet::Compensation& matrix, const std::vector<std::uint64_t>& channels)
{
    disconnectZonings();
    // Thresholds are computed from the given matrix for the given channels, then applied.
    experiment().computeAutomaticThresholds(matrix, channels);
    applyTemporaryZoning();
    connectZonings();
}

void ExperimentDataSet::addPolygonZone(std::size_t x, std::size_t y, const QPolygonF& polygon)
{
    auto* temporary = Zoning::polygonZoning(experiment().temporaryZoning());
    // Contract: the temporary zoning holds polygons.
    Expects(temporary != nullptr);
    temporary->addZone(x, y, polygon);
    // Added to the applied zoning too; std::get throws std::bad_variant_access when it holds
    // another kind.
    std::get<Zoning::Polygons>(experiment().appliedZoning()).addZone(x, y, polygon);
    experiment().ZoneAndPopulationManager::applyTemporaryZoning();
    pipeline().setZoning(experiment().appliedZoning());
    onModelThread([this] { resetModel(*m_modelSet->zoneModel()); });
    // Only the new zone's counts are computed, not every population from scratch.
    m_populationStatistics->updateNewZoneCounts();
    // The polygon is saved with the applied zoning.
    setModified(true);
}

void ExperimentDataSet::loadAnalysis(ZoningAndPopulations content)
{
    {
        // Scoped so that the lock is released before the signals at the end go out.
        WriteLock locker(m_lock);
        disconnectZonings();
        onModelThread([this] { m_modelSet->populationModel()->beginReset(); });
        pipeline().suspendUpdates();
        try {
            experiment().setZoningAndPopulations(std::move(content));
        } catch (...) {
            // Nothing changed: the pipelines, the population model and the connections are put
            // back as they were.
            pipeline().resumeUpdates();
            onModelThread([this] { m_modelSet->populationModel()->endReset(); });
            // Released early so that connectZonings, which emits, runs without the lock held, just
            // as on success.
            locker.unlock();
            connectZonings();
            throw;
        }
        pipeline().setZoning(experiment().appliedZoning());
        // The statistics must hold every new population before any model reads them again.
        m_populationStatistics->computeAll();
        onModelThread([this] {
            m_modelSet->resetModels(false);
            m_modelSet->populationModel()->endReset();
        });
        // The new zoning and populations are saved with the experiment.
        DropletData::setModified(true);
    }
    emit experimentNameChanged(experimentDisplayName());
    emit populationsChanged();
    connectZonings();
}

// Populations.

Population::Index ExperimentDataSet::addPopulation()
{
    // Announce, change, then close, so that the population model's column count follows the
    // experiment.
    onModelThread([this] { m_modelSet->beginAddPopulation(); });
    const auto population = experiment().ZoneAndPopulationManager::addPopulation();
    // The statistics gain the population before the model reads it.
    m_populationStatistics->addPopulation();
    onModelThread([this] { m_modelSet->endAddPopulation(); });
    setModified(true);
    emit populationsChanged();
    return population;
}

void ExperimentDataSet::removePopulation(Population::Index population)
{
    Expects(population.position < populationCount());
    onModelThread([&] {
        // The target list shows populations by position and is reset around the removal.
        m_modelSet->beginResetTargetListModel();
        m_modelSet->beginRemovePopulation(population);
    });
    experiment().ZoneAndPopulationManager::removePopulation(population);
    // The set-ups name populations by position: left alone, a row would silently name the
    // population that moved into the removed one's place.
    experiment().PostProcessors::PostProcessorManager::renumberAfterRemoval(population);
    m_populationStatistics->removePopulation(population);
    onModelThread([this] {
        m_modelSet->endRemovePopulation();
        m_modelSet->endResetTargetListModel();
    });
    setModified(true);
    emit populationsChanged();
}

void ExperimentDataSet::onZoneAdded()
{
    m_populationStatistics->updateNewZoneCounts();
}

void ExperimentDataSet::updateDroplets()
{
    m_populationStatistics->updateZoneCounts();
    const std::size_t populations = populationCount();
    for (std::size_t position = 0; position < populations; ++position)
        onPopulationUpdated(Population::Index(position));
}

// Poolings.

QString ExperimentDataSet::chamberListText(const std::vector<LibLumet::Index>& chambers) const
{
    QString text;
    for (const auto chamber : chambers)
        text += "\n-" + QString::fromStdWString(experiment().chamber(chamber).displayName());
    return text;
}

void ExperimentDataSet::createPooling(std::vector<LibLumet::Index> chambers)
{
    // Built before the chambers are moved into addPooling.
    const auto text = chamberListText(chambers);
    experiment().addPooling(std::move(chambers));
    onModelThread([this] { m_modelSet->resetModels(true); });
    addAuditTrailEntry(L"New pooling has been created with chambers:" + text.toStdWString());
    // A pooling is saved with the experiment: closing must offer to save it.
    setModified(true);
}

void ExperimentDataSet::removePooling(PoolingIndex pooling)
{
    const auto& poolings = experiment().poolings();
    Expects(pooling.position < poolings.size());
    // Built before the removal, while the pooling's chambers can still be read.
    const auto text = chamberListText(poolings[pooling.position]);
    experiment().removePooling(pooling);
    onModelThread([this] { m_modelSet->resetModels(true); });
    addAuditTrailEntry(L"Pooling has been deleted for chambers:" + text.toStdWString());
    setModified(true);
}

void ExperimentDataSet::applyFirstChamberContext(const std::vector<LibLumet::Index>& chambers)
{
    // A single chamber, or none, has nothing to align.
    if (chambers.size() < 2)
        return;
    const Chamber& reference = experiment().chamber(chambers.front());
    // Copies of the first chamber's settings, which the other chambers receive.
    const std::wstring sampleName = reference.sampleName;
    const std::wstring context = reference.context();
    std::map<std::uint64_t, double> dilutions;
    std::wstring dilutionText;
    for (const auto& [channel, data] : reference.channelData) {
        dilutions[channel] = data.dilutionFactor;
        dilutionText += (dilutionText.empty() ? L"" : L", ") + channelName(channel).toStdWString() + L": " +
                        QString::number(data.dilutionFactor).toStdWString();
    }
    const std::wstring referenceName = reference.displayName();

    std::vector<std::wstring> sentences;
    std::vector<LibLumet::Index> changed;
    for (auto other = std::next(chambers.begin()); other != chambers.end(); ++other) {
        Chamber& chamber = experiment().chamber(*other);
        bool dilutionsDiffer = false;
        for (const auto& [channel, data] : chamber.channelData) {
            const auto found = dilutions.find(channel);
            // Only channels that the reference also has are compared, so a channel present on one
            // side only is not a difference.
            dilutionsDiffer = dilutionsDiffer || (found != dilutions.end() && found->second != data.dilutionFactor);
        }
        // A chamber that already matches is left alone and gets no audit sentence.
        if (chamber.sampleName == sampleName && chamber.context() == context && !dilutionsDiffer)
            continue;
        // The name before the change, used in the audit sentence.
        const std::wstring before = chamber.displayName();
        chamber.sampleName = sampleName;
        chamber.setContext(context);
        for (auto& [channel, data] : chamber.channelData) {
            if (const auto found = dilutions.find(channel); found != dilutions.end())
                data.dilutionFactor = found->second;
        }
        sentences.push_back(L"Chamber " + before + L" has been given the settings of chamber " + referenceName +
                            L" for pooling: sample name \"" + sampleName + L"\", context \"" + context +
                            L"\", dilution factors " + dilutionText);
        changed.push_back(*other);
    }
    if (changed.empty())
        return;
    // Concentrations depend on the dilution factors.
    for (const auto chamber : changed) {
        // Only the changed chambers are recomputed, for every population.
        for (std::size_t population = 0; population < populationCount(); ++population)
            m_populationStatistics->updateStatistics(chamber, Population::Index(population));
    }
    // The models are reset once for all changed chambers.
    onModelThread([this] { m_modelSet->resetModels(false); });
    for (auto& sentence : sentences)
        addAuditTrailEntry(std::move(sentence));
    setModified(true);
}

// Compensation, exclusion, texts.

void ExperimentDataSet::setCompensation(const LibLumet::CompensationWithName& compensation, bool reset_thresholds)
{
    // Readers are kept out until the statistics match the new matrix.
    WriteLock locker(m_lock);
    // Refuses, changing nothing, a matrix that does not fit the channels.
    DropletData::setCompensation(compensation);
    // With reset_thresholds, the zoning is recomputed from the new matrix before the statistics.
    if (reset_thresholds) {
        const auto channels = channelIds();
        disconnectZonings();
        experiment().computeAutomaticThresholds(compensation.compensation, channels);
        applyTemporaryZoning();
        connectZonings();
    }
    m_populationStatistics->computeAll();
    setModified(true);
    emit compensationApplied(isCompensated());
    emit axisUpdated(axisParametersOf(this));
}

void ExperimentDataSet::setCompensationName(std::wstring name)
{
    DropletData::setCompensationName(std::move(name));
    setModified(true);
}

void ExperimentDataSet::setExlusionPolygons(LibLumet::Index chamber, const LibUtils::PolygonContainer_t& polygons)
{
    DropletData::setExclusionPolygons(chamber, polygons);
    setModified(true);
    m_populationStatistics->computeAll();
}

void ExperimentDataSet::setComment(const QString& comment)
{
    const auto text = comment.toStdWString();
    // An unchanged comment, or an experiment without chambers, changes nothing and is not marked
    // modified.
    if (text == experiment().comment || chamberCount() == 0)
        return;
    experiment().comment = text;
    setModified(true);
}

void ExperimentDataSet::setTargetId(int channel_id, const QString& target_id)
{
    // gsl::narrow throws on a negative channel id instead of wrapping it.
    const auto channel = gsl::narrow<std::uint64_t>(channel_id);
    experiment().setChannelTargetId(channel, target_id.toStdWString());
    setModified(true);
    emit axisUpdated(axisParametersOf(this));
}

// Post-processing set-up.

void ExperimentDataSet::requireApplicable(const PostProcessors::PostProcessor& configuration) const
{
    // Results index populations and channels by these numbers: a set-up that names one the
    // experiment lacks, or a target without its reference, must not become the applied one.
    const auto checked = PostProcessors::checkPostProcessor(configuration, {populationCount(), channelIds()});
    if (!checked)
        throw LibUtils::RuntimeError(checked.error());
    // The combination populations are threshold zones.
    if (std::holds_alternative<PostProcessors::LinkageAnalysis>(configuration) && !Zoning::isThresholdZoning(experiment().appliedZoning()))
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("QObject", "Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.")).toStdWString());
}

void ExperimentDataSet::setTemporaryPostProcessor(PostProcessors::PostProcessor configuration)
{
    // The target list shows this set-up's targets.
    onModelThread([this] { m_modelSet->beginResetTargetListModel(); });
    // Replaced inside the target list's reset.
    experiment().temporaryPostProcessor() = std::move(configuration);
    onModelThread([this] { m_modelSet->endResetTargetListModel(); });
    emit temporaryPostProcessorHasChanged();
}

void ExperimentDataSet::addTemporaryTarget(Population::Index population)
{
    auto& configuration = experiment().temporaryPostProcessor();
    // None and linkage analysis have no target list to grow: no row is announced either.
    std::visit(
        [&](auto& analysis) {
            using T = std::decay_t<decltype(analysis)>;
            if constexpr (std::is_same_v<T, PostProcessors::Cnv> || std::is_same_v<T, PostProcessors::Maf> ||
                          std::is_same_v<T, PostProcessors::Gex>) {
                onModelThread([this] { m_modelSet->beginAppendTarget(); });
                PostProcessors::addTarget(analysis, population);
                onModelThread([this] { m_modelSet->endAppendTarget(); });
            }
        },
        configuration);
}

void ExperimentDataSet::removeTemporaryTarget(PostProcessors::TargetIndex target)
{
    auto& configuration = experiment().temporaryPostProcessor();
    const bool hasTargets = std::holds_alternative<PostProcessors::Cnv>(configuration) ||
                            std::holds_alternative<PostProcessors::Maf>(configuration) ||
                            std::holds_alternative<PostProcessors::Gex>(configuration);
    // Without a target list there is nothing to remove, and the index is not checked.
    if (!hasTargets)
        return;
    Expects(target < PostProcessors::targetCount(configuration));
    onModelThread([&] { m_modelSet->beginRemoveTarget(target); });
    PostProcessors::removeTarget(configuration, target);
    onModelThread([this] { m_modelSet->endRemoveTarget(); });
}

void ExperimentDataSet::setTemporaryUseSameReference(bool useSameReference)
{
    onModelThread([this] { m_modelSet->beginResetTargetListModel(); });
    std::visit(
        [&](auto& analysis) {
            using T = std::decay_t<decltype(analysis)>;
            if constexpr (std::is_same_v<T, PostProcessors::Cnv> || std::is_same_v<T, PostProcessors::Maf> ||
                          std::is_same_v<T, PostProcessors::Gex>)
                PostProcessors::setUseSameReference(analysis, useSameReference);
        },
        experiment().temporaryPostProcessor());
    onModelThread([this] { m_modelSet->endResetTargetListModel(); });
}

void ExperimentDataSet::applyTemporaryPostProcessor()
{
    {
        // Runs in a background task: readers are kept out by the write lock.
        WriteLock locker(m_lock);
        // A refused set-up throws before anything changes.
        requireApplicable(experiment().temporaryPostProcessor());
        std::vector<PostProcessors::LinkageAnalysisHelper::NewPopulation> missing;
        // Linkage analysis needs combination populations; those not yet defined are listed here.
        if (const auto* linkage = std::get_if<PostProcessors::LinkageAnalysis>(&experiment().temporaryPostProcessor()))
            missing = PostProcessors::LinkageAnalysisHelper::missingCombinationPopulations(*this, *linkage);
        // The population list and the model columns change together on the models' thread:
        // changed there from a worker, a refresh already queued for the models would read
        // columns the views have not been told of. Only that cheap part runs there; the new
        // populations' statistics, the long part, are computed here afterwards, so the window
        // keeps answering.
        std::vector<Population::Index> created;
        onModelThread([&] {
            for (auto& population : missing) {
                m_modelSet->beginAddPopulation();
                const auto index = experiment().ZoneAndPopulationManager::addPopulation();
                auto& added = experiment().population(index);
                added.zones = std::move(population.zones);
                added.name = population.name;
                m_populationStatistics->addEmptyPopulation();
                m_modelSet->endAddPopulation();
                created.push_back(index);
            }
        });
        // Each new population's statistics, computed on this thread.
        for (const auto population : created)
            onPopulationUpdated(population);
        onModelThread([this] {
            m_modelSet->beginResetExperimentModel();
            // The temporary set-up becomes the applied one inside the experiment model's reset.
            experiment().applyTemporary();
            m_modelSet->endResetExperimentModel();
        });
        // The applied analysis is saved with the experiment.
        DropletData::setModified(true);
    }
    emit experimentNameChanged(experimentDisplayName());
    emit temporaryPostProcessorHasChanged();
}

void ExperimentDataSet::resetTemporaryPostProcessor()
{
    onModelThread([this] { m_modelSet->beginResetTargetListModel(); });
    // Inside the target list's reset, like every change to the temporary set-up.
    experiment().resetTemporary();
    onModelThread([this] { m_modelSet->endResetTargetListModel(); });
    emit temporaryPostProcessorHasChanged();
}

void ExperimentDataSet::setPostProcessor(PostProcessors::PostProcessor configuration)
{
    // Checked before any reset begins, so a refusal leaves the models untouched.
    requireApplicable(configuration);
    onModelThread([this] {
        m_modelSet->beginResetTargetListModel();
        m_modelSet->beginResetExperimentModel();
    });
    experiment().PostProcessors::PostProcessorManager::setPostProcessor(std::move(configuration));
    onModelThread([this] {
        m_modelSet->endResetExperimentModel();
        m_modelSet->endResetTargetListModel();
    });
    setModified(true);
    emit temporaryPostProcessorHasChanged();
}

// Views read the models that the model set owns.
QAbstractItemModel* ExperimentDataSet::chamberNameFilterModel() const { return m_modelSet->chamberNameFilterModel(); }
QAbstractItemModel* ExperimentDataSet::dataFilterModel() const { return m_modelSet->dataFilterModel(); }
QAbstractItemModel* ExperimentDataSet::resultsFilterModel() const { return m_modelSet->resultsFilterModel(); }
QAbstractItemModel* ExperimentDataSet::postProcessorFilterModel() const { return m_modelSet->postProcessorFilterModel(); }
QAbstractItemModel* ExperimentDataSet::targetListModel() const { return m_modelSet->targetListModel(); }
QAbstractItemModel* ExperimentDataSet::populationModel() const { return m_modelSet->populationModel(); }
QAbstractItemModel* ExperimentDataSet::zoneModel() const { return m_modelSet->zoneModel(); }

QList<AxisParameter> axisParametersOf(const ExperimentDataSet* dataSet)
{
    // Every plot of a page being loaded asks in turn, each answer a walk over every buffered
    // droplet: the last answer is kept while it holds. Buffered values change only with a
    // rebuild, and every rebuild is followed by a recount of the statistics, which moves their
    // revision on; the labels follow the compensation and the channels' names. The data set is
    // watched, so that another at the same address never meets this one's answer.
    struct Kept
    {
        QPointer<const ExperimentDataSet> dataSet;
        std::uint64_t revision = 0;
        std::size_t chambers = 0;
        LibLumet::CompensationWithName compensation;
        std::vector<std::pair<std::uint64_t, std::wstring>> channels;
        QList<AxisParameter> parameters;
    };
    static std::mutex keptLock;
    // One kept answer for the whole program, shared between threads under keptLock.
    static Kept kept;
    const auto channelsOf = [&] {
        std::vector<std::pair<std::uint64_t, std::wstring>> channels;
        for (const auto& [id, channel] : dataSet->experiment().channels())
            channels.emplace_back(id, channel.fluorophore);
        return channels;
    };
    // An answer holds when it belongs to this data set (a destroyed one's QPointer reads null),
    // the statistics revision and the chamber count are unchanged, and the compensation and the
    // channel names are the same.
    const auto holds = [&](const Kept& answer) {
        return answer.dataSet == dataSet && answer.revision == dataSet->populationStatisticsComputer().revision()
            && answer.chambers == dataSet->pipeline().chamberCount() && answer.compensation == dataSet->pipeline().compensation()
            && answer.channels == channelsOf();
    };
    {
        const std::lock_guard lock(keptLock);
        if (holds(kept))
            return kept.parameters;
    }
    // The key is taken before the walk and outside the lock, so callers do not wait on each
    // other's walks.
    Kept answer{dataSet, dataSet->populationStatisticsComputer().revision(), dataSet->pipeline().chamberCount(),
                dataSet->pipeline().compensation(), channelsOf(), {}};
    auto parameters = dataSet->axisParameters();
    answer.parameters = parameters;
    // Kept only when nothing moved on meanwhile.
    const std::lock_guard lock(keptLock);
    // Checked again after the walk: if the revision moved meanwhile, for instance from 4 to 5,
    // this answer is returned but not kept.
    if (holds(answer))
        kept = std::move(answer);
    return parameters;
}
bool hasExperimentOf(const ExperimentDataSet* dataSet) { return dataSet->hasExperiment(); }
QReadWriteLock& lock(const ExperimentDataSet* dataSet) { return dataSet->lock(); }
std::size_t pipelineChamberCount(const ExperimentDataSet* dataSet) { return dataSet->pipeline().chamberCount(); }

std::size_t bufferedDropletCount(const ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    // Contract: a position the pipelines have.
    Expects(chamber.position < dataSet->pipeline().chamberCount());
    return dataSet->pipeline().bufferModel().buffer(chamber.position).droplets().size();
}

DropletPipeline::AggregatorModel::Range droplets(const ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    Expects(chamber.position < dataSet->pipeline().chamberCount());
    return dataSet->pipeline().range({chamber.position});
}

DropletPipeline::AggregatorModel::Range dropletsOfChambers(const ExperimentDataSet* dataSet,
                                                           const QList<LibLumet::Index>& chambers)
{
    // Each chamber is checked, then the positions go to the pipelines in the order given.
    std::vector<std::size_t> positions;
    for (const auto chamber : chambers) {
        Expects(chamber.position < dataSet->pipeline().chamberCount());
        positions.push_back(chamber.position);
    }
    return dataSet->pipeline().range(positions);
}

bool isAllowed(const ExperimentDataSet* dataSet, LibElectronicRecords::Permission permission)
{
    return dataSet->experiment().isAllowed(permission);
}

void forwardChamberSelection(ExperimentDataSet* dataSet, const QList<ExperimentMvc::SortedIndex>& rows)
{
    dataSet->onChamberSelectionChanged(rows);
}

QList<LibLumet::Index> selectedChambersOf(const ExperimentDataSet* dataSet) { return dataSet->selectedChambers(); }
QList<ExperimentMvc::RowId> selectedRowsOf(const ExperimentDataSet* dataSet) { return dataSet->selectedRows(); }

} // namespace Korvan::LibLumetQt::Data

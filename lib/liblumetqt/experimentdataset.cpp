/*
 * Wraps the experiment's droplet data in a QObject that keeps a set of Qt item models and a
 * statistics computer in step with it. Each mutating operation (load, add, remove selection) holds
 * the write lock and brackets its data change with the model set's begin and end calls, run on the
 * model set's thread. It then recomputes or trims statistics and only afterwards emits its
 * signals. The zonings are watched through stored connections, dropped while an experiment is
 * swapped and restored afterwards. The selection is kept as sorted view rows and turned into
 * chambers on demand.
 */
#include "liblumetqt/experimentdataset.h"

#include "liblumetqt/dropletmodelset.h"
#include "liblumetqt/experimentmvc/chambernamefiltermodel.h"
#include "liblumetqt/experimentmvc/datafiltermodel.h"
#include "liblumetqt/experimentmvc/postprocessorfiltermodel.h"
#include "liblumetqt/experimentmvc/resultsfiltermodel.h"
#include "liblumetqt/experimentmvc/targetlistmodel.h"
#include "liblumetqt/itemmodelfunctions.h"
#include "liblumetqt/lmrfilereadwrite.h"
#include "liblumetqt/zonemodel.h"
#include "liblumetqt/populationchannels.h"
#include "liblumetqt/populationmodel.h"
#include "liblumetqt/populationstatisticscomputer.h"
#include "liblumetqt/selectionremovalruns.h"
#include "liblumetqt/zoning.h"

#include "libutils/future.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QWriteLocker>

#include <algorithm>

namespace Korvan::LibLumetQt::Data {

namespace {

// Translates through the "QObject" context, so every message here shares one translation context.
QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

// Runs the function on the model set's thread and returns only after it has run. On that thread it
// is called directly, because a blocking queued call from a thread to itself would deadlock. From
// any other thread the caller blocks until the model thread has run it, which keeps references
// captured by callers' [&] lambdas valid throughout.
template <typename F>
void ExperimentDataSet::onModelThread(F&& function)
{
    if (QThread::currentThread() == m_modelSet->thread())
        function();
    else
        QMetaObject::invokeMethod(m_modelSet, std::forward<F>(function), Qt::BlockingQueuedConnection);
}

// Hands DropletData the LMR write function and registers the types that travel through signals
// under their qualified names, as queued connections need. It creates the statistics computer and
// model set as children, so Qt deletes them with this object.
ExperimentDataSet::ExperimentDataSet(QObject* parent)
    : QObject(parent)
    , DropletData(&IO::LmrFileReadWrite::write)
{
    qRegisterMetaType<Population::Index>("Korvan::LibLumetQt::Population::Index");
    qRegisterMetaType<QList<AxisParameter>>("QList<Korvan::LibLumetQt::AxisParameter>");
    qRegisterMetaType<PlotSets>("Korvan::LibLumetQt::Data::PlotSets");
    qRegisterMetaType<QList<ExperimentMvc::SortedIndex>>("QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex>");
    m_populationStatistics = new PopulationStatisticsComputer(this);
    m_modelSet = new DropletModelSet(this);
    // A newly applied zoning may change the number of zones, which refreshZoneModel compares
    // against the zone model's rows.
    connect(this, &ExperimentDataSet::zoningApplied, this, &ExperimentDataSet::refreshZoneModel);
    // Statistics are recomputed on worker threads; the queued call brings the refresh to the
    // models' thread.
    connect(m_populationStatistics, &PopulationStatisticsComputer::populationUpdated, m_modelSet,
            &DropletModelSet::onPopulationStatisticsUpdated, Qt::QueuedConnection);
}

// The zoning callbacks capture this, so they are cut before the object goes.
ExperimentDataSet::~ExperimentDataSet()
{
    disconnectZonings();
}

// Both zonings report changes as zoningModified; the connections are kept so disconnectZonings can
// cut them. One signal goes out at once, so listeners pick up zonings just swapped in without
// waiting for a change.
void ExperimentDataSet::connectZonings()
{
    m_temporaryZoningConnection = Zoning::connectChanged(experiment().temporaryZoning(), [this] { emit zoningModified(); });
    m_appliedZoningConnection = Zoning::connectChanged(experiment().appliedZoning(), [this] { emit zoningModified(); });
    emit zoningModified();
}

void ExperimentDataSet::disconnectZonings()
{
    m_temporaryZoningConnection.disconnect();
    m_appliedZoningConnection.disconnect();
}

// Resets the zone model only when its row count no longer matches the zone count: 4 rows against 6
// zones resets, 6 against 6 does nothing. gsl::narrow throws if the zone count exceeds int.
void ExperimentDataSet::refreshZoneModel()
{
    auto* zones = m_modelSet->zoneModel();
    if (zones->rowCount() != gsl::narrow<int>(zoneCount()))
        resetModel(*zones);
}

// Swaps in a whole experiment under the write lock. The old zoning connections go first, because
// they watch zonings of the experiment being replaced. The population model's reset opens before
// any data changes and closes only after the other models are reset, so views never read a
// half-loaded experiment. The selection is cleared because its rows refer to the old chambers.
void ExperimentDataSet::loadExperiment(IO::LoadedExperiment loaded)
{
    QWriteLocker locker(&m_lock);
    disconnectZonings();
    onModelThread([this] { m_modelSet->populationModel()->beginReset(); });
    m_selection.clear();
    setExperiment(std::move(loaded));
    // Set after setExperiment, so the pipeline takes the zoning of the newly loaded experiment.
    pipeline().setZoning(experiment().appliedZoning());
    // Statistics for every chamber are computed before the models are reset.
    m_populationStatistics->computeAll();
    onModelThread([this] {
        m_modelSet->resetModels(false);
        m_modelSet->populationModel()->endReset();
    });
    // Signals go out only once the models match the new data.
    emit experimentNameChanged(experimentDisplayName());
    emit signatureChanged(isSigned());
    emit compensationApplied(isCompensated());
    emit populationsChanged();
    emit plotSetsChanged(plotSets());
    emit axisUpdated(axisParameters());
    // Reconnecting last also emits zoningModified once for the new zonings.
    connectZonings();
}

// Checks, in order, scanner resolution, chip type and drop diameter, then for each added chamber
// that its label is new and its channels match. The first mismatch throws a translated
// RuntimeError; being const, the check changes nothing.
void ExperimentDataSet::checkExperimentCompatibility(const Experiment& added) const
{
    const auto& current = experiment();
    if (current.imageAnalysisConfig().m_resolution != added.imageAnalysisConfig().m_resolution)
        throw LibUtils::RuntimeError(translated("Cannot add an experiment from a different scanner.").toStdWString());
    if (current.imageAnalysisConfig().m_chip_type != added.imageAnalysisConfig().m_chip_type)
        throw LibUtils::RuntimeError(translated("Cannot add an experiment with different chips.").toStdWString());
    if (current.imageAnalysisConfig().m_drop_diameter != added.imageAnalysisConfig().m_drop_diameter)
        throw LibUtils::RuntimeError(translated("Cannot add an experiment with a different mix.").toStdWString());
    for (auto chamber = added.chambersBegin(); chamber != added.chambersEnd(); ++chamber) {
        if (current.hasChamberLabel((*chamber)->label()))
            throw LibUtils::RuntimeError(translated("Cannot add an experiment with the same chip.").toStdWString());
        if (!current.hasSameChannels((*chamber)->channelData))
            throw LibUtils::RuntimeError(translated("Cannot add an experiment with different channels.").toStdWString());
    }
}

// Merges another experiment into the current one under the write lock, after the compatibility
// check. Chambers are announced as inserted rows only when the added experiment has no poolings
// and at least one chamber; otherwise the models get a full reset after the merge.
void ExperimentDataSet::addExperiment(IO::LoadedExperiment loaded)
{
    QWriteLocker locker(&m_lock);
    checkExperimentCompatibility(loaded.experiment);
    const bool insertRows = loaded.experiment.poolings().empty();
    const std::size_t added = loaded.experiment.chamberCount();
    loaded.experiment.shiftChipPositions(chipOffset());
    // Taken before the merge: with 3 existing rows and 2 added chambers, beginInsertChambers(3, 2)
    // is called.
    const std::size_t firstRow = m_modelSet->experimentRowCount();
    if (insertRows && added > 0)
        onModelThread([&] { m_modelSet->beginInsertChambers(firstRow, added); });
    try {
        DropletData::addExperiment(std::move(loaded));
    } catch (...) {
        // The merge refused and changed nothing; close the announcement with a full reset so
        // that views do not wait for rows that never came.
        if (insertRows && added > 0)
            onModelThread([&] { m_modelSet->endInsertChambers(); });
        // Resets even when no rows were announced, so the models re-read whatever the data holds.
        onModelThread([&] { m_modelSet->resetModels(false); });
        throw;
    }
    // Statistics are recomputed for all chambers before views learn of the new rows.
    m_populationStatistics->computeAll();
    if (insertRows && added > 0)
        onModelThread([&] { m_modelSet->endInsertChambers(); });
    else
        onModelThread([&] { m_modelSet->resetModels(false); });
    emit experimentNameChanged(experimentDisplayName());
    emit axisUpdated(axisParameters());
}

// Removes the selected chambers run by run under the write lock. Each run is bracketed with model
// notifications and its statistics trimmed; afterwards the selection is cleared and the data
// marked modified.
void ExperimentDataSet::removeCurrentSelection()
{
    LibUtils::log(L"Removing current selection", LibUtils::Severity::info);
    QWriteLocker locker(&m_lock);
    const auto selected = selectedChambers();
    std::vector<LibLumet::Index> chambers(selected.begin(), selected.end());
    emit clearSelection();
    // Highest positions first, so removing a chamber does not renumber those still waiting:
    // selection 1, 4, 2 becomes 4, 2, 1.
    std::sort(chambers.begin(), chambers.end(), [](auto a, auto b) { return a.position > b.position; });
    bool poolingDissolved = false;
    // Flags any pooling the data removes; the flag is cleared after each run that has been
    // answered with a reset.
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
            poolingDissolved = false;
            continue;
        }
        // Passes the run's last and first entries as the span of rows to remove.
        onModelThread([&] { m_modelSet->beginRemoveChambers(run.back(), run.front()); });
        removeChambers(run);
        m_populationStatistics->removeChambers(run);
        onModelThread([&] { m_modelSet->endRemoveChambers(); });
        // A pooling dissolved by a run that dissolvesPooling did not predict still gets a full
        // reset after the removal.
        if (poolingDissolved) {
            onModelThread([&] { m_modelSet->resetModels(false); });
            poolingDissolved = false;
        }
    }
    m_selection.clear();
    DropletData::setModified(true);
    emit experimentNameChanged(experimentDisplayName());
    emit axisUpdated(axisParameters());
    // Cut last, since the slot writes to a local flag.
    poolingSlot.disconnect();
}

// Finds the pooling holding the run's first chamber and reports whether fewer than two of its
// chambers would remain. A pooling of 3 with a run of 2 gives 3 < 4, true, leaving 1; a pooling of
// 4 gives 4 < 4, false, leaving 2. A run whose first chamber is in no pooling gives false. The
// caller skips empty runs, so front() has an element.
bool ExperimentDataSet::dissolvesPooling(const std::vector<LibLumet::Index>& run) const
{
    for (const auto& pooling : experiment().poolings()) {
        const bool holdsRun = std::any_of(pooling.begin(), pooling.end(),
                                          [&](LibLumet::Index member) { return member.position == run.front().position; });
        if (holdsRun)
            return pooling.size() < run.size() + 2;
    }
    return false;
}

// Saves, clears the modified flag, refreshes the displayed name, and only then records the save in
// the audit trail.
void ExperimentDataSet::saveExperiment()
{
    LibUtils::log(L"Saving experiment", LibUtils::Severity::info);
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

// Keeps the view's rows as given; they become chambers only when asked for, through the model set.
void ExperimentDataSet::onChamberSelectionChanged(QList<ExperimentMvc::SortedIndex> indexes)
{
    m_selection = std::move(indexes);
}

// Every change of the flag is followed by a name signal.
void ExperimentDataSet::setModified(bool modified)
{
    DropletData::setModified(modified);
    emit experimentNameChanged(experimentDisplayName());
}

void ExperimentDataSet::triggerExperimentLoadedOrAdded()
{
    m_modelSet->onExperimentLoadedOrAdded();
    emit experimentLoadedOrAdded();
    emit populationsChanged();
}

void ExperimentDataSet::updateSorting()
{
    m_modelSet->onExperimentLoadedOrAdded();
}

// Recomputes one population's statistics for every chamber, one async task per chamber. Every task
// is waited on before anything is rethrown, so none is still running when the error leaves; only
// the first failure is kept. On failure the data is not marked modified and nothing is emitted.
void ExperimentDataSet::onPopulationUpdated(Population::Index population_index)
{
    std::vector<LibUtils::Futures::Future<void>> tasks;
    for (std::size_t chamber = 0; chamber < chamberCount(); ++chamber) {
        // Captures chamber and population by value, since the loop variable changes before the
        // task runs.
        tasks.push_back(LibUtils::Futures::async([this, chamber, population_index] {
            m_populationStatistics->updateStatistics(LibLumet::Index(chamber), population_index);
        }));
    }
    std::exception_ptr failure;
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
    setModified(true);
    m_modelSet->populationModel()->onPopulationUpdated(population_index);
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

// True only for channel IDs exactly 0, 2 and 4, in that order.
bool ExperimentDataSet::hasStandardChannels() const
{
    return channelIds() == std::vector<std::uint64_t>{0, 2, 4};
}

const std::wstring& ExperimentDataSet::chamberQualityFlagOf(const ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    Expects(dataSet != nullptr && chamber.position < dataSet->chamberCount());
    return dataSet->chamberQualityFlag(chamber);
}

QString ExperimentDataSet::channelFluorophore(std::uint64_t channel) const
{
    const auto& channels = experiment().channels();
    const auto found = channels.find(channel);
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
    return names.join(", ");
}

// Collects, in population order, each population whose channels under the applied zoning include
// the given channel.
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

// When every channel of the chamber shares one dilution factor, that factor is returned for any
// population: factors 2, 2, 2 give 2. Otherwise the factor of the population's single positive
// channel is used, or none if it has no such channel. A chamber with no channel data goes straight
// to the second path, where the channel must then be found.
std::optional<double> ExperimentDataSet::dilutionFactor(LibLumet::Index chamber, Population::Index population) const
{
    Expects(population.position < populationCount());
    const auto& channelData = experiment().chamber(chamber).channelData;
    if (!channelData.empty()) {
        const double first = channelData.begin()->second.dilutionFactor;
        const bool same = std::all_of(channelData.begin(), channelData.end(),
                                      [first](const auto& entry) { return entry.second.dilutionFactor == first; });
        if (same)
            return first;
    }
    const auto channel = singlePositiveChannel(population);
    if (!channel)
        return std::nullopt;
    const auto found = channelData.find(*channel);
    Expects(found != channelData.end());
    return found->second.dilutionFactor;
}

// Applies only to a threshold zoning and a population without specific negative zones. The
// population's zones, sorted, are compared whole with the zones positive in channel k for k = 0, 1
// and so on; the first match returns channel ID k. With IDs 0, 2, 4, a match at k = 1 returns 2.
std::optional<std::uint64_t> ExperimentDataSet::singlePositiveChannel(Population::Index population) const
{
    const auto& definition = this->population(population);
    if (!Zoning::isThresholdZoning(experiment().appliedZoning()) || definition.specificNegativeZones)
        return std::nullopt;
    auto zones = definition.zones;
    std::sort(zones.begin(), zones.end());
    const auto channels = channelIds();
    for (std::size_t k = 0; k < channels.size(); ++k) {
        if (zones == Zoning::zonesPositiveInChannel(channels.size(), k))
            return channels[k];
    }
    return std::nullopt;
}

// Labels a target of the applied post-processing: CNV and MAF name the target and reference
// populations, GEX the target and its references joined by commas, and any other configuration
// gives an empty string. The target must be below the configuration's target count.
QString ExperimentDataSet::postProcessorTargetLabel(std::uint64_t target) const
{
    // Captions of the applied analyses come with the post-processing computations.
    Expects(target < PostProcessors::targetCount(postProcessorManager().appliedPostProcessor()));
    return std::visit(
        [&](const auto& configuration) -> QString {
            using T = std::decay_t<decltype(configuration)>;
            if constexpr (std::is_same_v<T, PostProcessors::Cnv>) {
                const auto& entry = configuration.targets[target];
                return "CNV (" + population(entry.target).name + " / " + population(entry.reference).name + ")";
            } else if constexpr (std::is_same_v<T, PostProcessors::Maf>) {
                const auto& entry = configuration.targets[target];
                return "MAF (" + population(entry.target).name + " / " + population(entry.reference).name + ")";
            } else if constexpr (std::is_same_v<T, PostProcessors::Gex>) {
                const auto& entry = configuration.targets[target];
                return "GEX (" + population(entry.target).name + " / " + populationNames(entry.references) + ")";
            } else {
                return {};
            }
        },
        postProcessorManager().appliedPostProcessor());
}

QAbstractItemModel* ExperimentDataSet::chamberNameFilterModel() const { return m_modelSet->chamberNameFilterModel(); }
QAbstractItemModel* ExperimentDataSet::dataFilterModel() const { return m_modelSet->dataFilterModel(); }
QAbstractItemModel* ExperimentDataSet::resultsFilterModel() const { return m_modelSet->resultsFilterModel(); }
QAbstractItemModel* ExperimentDataSet::postProcessorFilterModel() const { return m_modelSet->postProcessorFilterModel(); }
QAbstractItemModel* ExperimentDataSet::targetListModel() const { return m_modelSet->targetListModel(); }
QAbstractItemModel* ExperimentDataSet::populationModel() const { return m_modelSet->populationModel(); }
QAbstractItemModel* ExperimentDataSet::zoneModel() const { return m_modelSet->zoneModel(); }

// These free functions read through the data set pointer without checking it, so callers pass a
// live data set.
QList<AxisParameter> axisParametersOf(const ExperimentDataSet* dataSet) { return dataSet->axisParameters(); }
bool hasExperimentOf(const ExperimentDataSet* dataSet) { return dataSet->hasExperiment(); }
QReadWriteLock& lock(const ExperimentDataSet* dataSet) { return dataSet->lock(); }
std::size_t pipelineChamberCount(const ExperimentDataSet* dataSet) { return dataSet->pipeline().chamberCount(); }

// Counts the droplets held in the pipeline's buffer for the chamber; the chamber must be within
// the pipeline's chamber count.
std::size_t bufferedDropletCount(const ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    Expects(chamber.position < dataSet->pipeline().chamberCount());
    return dataSet->pipeline().bufferModel().buffer(chamber.position).droplets().size();
}

DropletPipeline::AggregatorModel::Range droplets(const ExperimentDataSet* dataSet, LibLumet::Index chamber)
{
    Expects(chamber.position < dataSet->pipeline().chamberCount());
    return dataSet->pipeline().range({chamber.position});
}

// Each chamber is checked against the pipeline's count, and the positions keep the list's order.
DropletPipeline::AggregatorModel::Range dropletsOfChambers(const ExperimentDataSet* dataSet,
                                                           const QList<LibLumet::Index>& chambers)
{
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

// Replaces the stored selection with the given rows, unchanged.
void forwardChamberSelection(ExperimentDataSet* dataSet, const QList<ExperimentMvc::SortedIndex>& rows)
{
    dataSet->onChamberSelectionChanged(rows);
}

QList<LibLumet::Index> selectedChambersOf(const ExperimentDataSet* dataSet) { return dataSet->selectedChambers(); }
QList<ExperimentMvc::RowId> selectedRowsOf(const ExperimentDataSet* dataSet) { return dataSet->selectedRows(); }

} // namespace Korvan::LibLumetQt::Data

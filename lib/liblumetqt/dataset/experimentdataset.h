#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/statistics/concentrationstatistics.h"
#include "liblumetqt/dataset/dropletdata.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/plotsets.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/statistics/populationstatistics.h"
#include "liblumetqt/zoning/zoningandpopulations.h"

#include "libelectronicrecords/permission.h"

#include <boost/signals2/connection.hpp>

#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QReadWriteLock>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemModel;

namespace Korvan::LibLumetQt::Data {

class DropletModelSet;
class PopulationStatisticsComputer;
class PostProcessorStatisticsComputer;

// The one object through which the user interface reads and changes the loaded experiment. It
// owns the experiment and its droplet chains, the population statistics and the item models.
// Writers (load, add, removing the selection) hold the write lock for their whole work; readers
// only try the read lock and skip their work while a writer holds it.
//
// Item models live on the thread of the data set; a writer running on another thread hands every
// model announcement to that thread and waits for it, so that views never see a model signal from
// a worker thread.
class ExperimentDataSet : public QObject, public DropletData
{
    Q_OBJECT

public:
    explicit ExperimentDataSet(QObject* parent = nullptr);
    ~ExperimentDataSet() override;

    // Takes the write lock; replaces the experiment, rebuilds pipelines, statistics and models.
    void loadExperiment(IO::LoadedExperiment loaded);
    // Takes the write lock; throws LibUtils::RuntimeError, changing nothing, when the experiment
    // cannot be merged (scanner, chips, mix, a chamber already present, channels).
    void addExperiment(IO::LoadedExperiment loaded);

    // Without the lock. Write the experiment file at the experiment's own path (a reader archive's
    // path becomes the experiment file's) or at the given one, then clear the modified flag and
    // audit the save. A failure passes on with the path, name and flag as they were.
    void saveExperiment();
    void saveExperimentAs(const QString& path);

    // The chamber rows selected last, on whichever page; GUI thread.
    const QList<ExperimentMvc::SortedIndex>& chamberSelection() const { return m_selection; }
    QList<LibLumet::Index> selectedChambers() const;
    QList<LibLumet::Index> toChamberIndices(const QList<ExperimentMvc::SortedIndex>& rows) const;
    QList<ExperimentMvc::RowId> selectedRows() const;
    ExperimentMvc::SortedIndex sortedIndexOf(LibLumet::Index chamber) const;
    ExperimentMvc::SortedIndex sortedIndexOfRow(const ExperimentMvc::RowId& row) const;
    void addAuditTrailEntry(std::wstring text);
    QReadWriteLock& lock() const { return m_lock; }

    std::size_t chamberCount() const { return experiment().chamberCount(); }
    std::size_t channelCount() const { return experiment().channelCount(); }
    std::size_t populationCount() const { return experiment().populationCount(); }
    std::size_t zoneCount() const { return experiment().zoneCount(); }
    std::vector<std::uint64_t> channelIds() const { return experiment().channelIds(); }
    bool hasStandardChannels() const;
    // For the widgets that hold only the data set's pointer; contract: not null, a valid chamber.
    static const std::wstring& chamberQualityFlagOf(const ExperimentDataSet* dataSet, LibLumet::Index chamber);
    QString channelName(std::uint64_t channel) const { return experiment().channelName(channel); }
    // Contract: one of the experiment's channels.
    QString channelFluorophore(std::uint64_t channel) const;
    std::uint64_t dropletCount(LibLumet::Index chamber) const;
    // The chamber's own mean droplet volume, when the reader measured one.
    std::optional<double> chamberDropletVolume(LibLumet::Index chamber) const;
    const Population::Population& population(Population::Index population) const;
    // Names joined with ", ".
    QString populationNames(const std::vector<Population::Index>& populations) const;
    std::vector<Population::Index> populationsUsingChannel(std::uint64_t channel) const;
    const PopulationStatistics& populationStatistics(LibLumet::Index chamber, Population::Index population) const;
    // The chamber's common dilution factor, else that of the population's single positive
    // channel; none otherwise.
    std::optional<double> dilutionFactor(LibLumet::Index chamber, Population::Index population) const;
    std::optional<std::uint64_t> singlePositiveChannel(Population::Index population) const;
    const PostProcessors::PostProcessorManager& postProcessorManager() const { return experiment(); }
    PostProcessors::PostProcessor& temporaryPostProcessor() { return experiment().temporaryPostProcessor(); }
    const PostProcessors::PostProcessor& temporaryPostProcessor() const { return experiment().temporaryPostProcessor(); }
    // The caption of an applied post-processing target; empty for none and for a row naming a
    // population removed since.
    QString postProcessorTargetLabel(std::uint64_t target) const;
    bool isDefaultChannelPopulation(Population::Index population) const;

    // Results of the applied post-processing analysis (contract: an existing target row and a
    // non-empty list); the lists are consumed.
    ConcentrationStatistics postProcessingValue(PostProcessors::TargetIndex target, LibLumet::Index chamber) const;
    ConcentrationStatistics postProcessingValueForChambers(PostProcessors::TargetIndex target,
                                                           std::vector<LibLumet::Index> chambers) const;
    ConcentrationStatistics relativeAbundance(PostProcessors::TargetIndex target, LibLumet::Index chamber) const;
    ConcentrationStatistics relativeAbundanceForChambers(PostProcessors::TargetIndex target,
                                                         std::vector<LibLumet::Index> chambers) const;
    ConcentrationStatistics totalFragment(LibLumet::Index chamber) const;
    ConcentrationStatistics totalFragmentForChambers(std::vector<LibLumet::Index> chambers) const;

    // Computes thresholds of every channel's compensated droplets and applies them.
    void applyAutomaticThresholds(const LibLumet::Compensation& matrix, const std::vector<std::uint64_t>& channels);
    // Adds one polygon zone to both zonings and applies it. Contract: the temporary zoning is a
    // polygon zoning; throws std::bad_variant_access when the applied one is not.
    void addPolygonZone(std::size_t x, std::size_t y, const QPolygonF& polygon);
    // Takes the write lock. Throws LibUtils::RuntimeError "Unable to load lma file, incoherent
    // channels", changing nothing, when the file's channels are not the experiment's.
    void loadAnalysis(ZoningAndPopulations content);

    // An empty population appended; the caller fills it and calls onPopulationUpdated.
    Population::Index addPopulation();
    void removePopulation(Population::Index population);

    // Throws LibUtils::RuntimeError, changing nothing, when a chamber is listed twice or is
    // already pooled. Contract: at least two chambers.
    void createPooling(std::vector<LibLumet::Index> chambers);
    void removePooling(PoolingIndex pooling);
    // Gives every other chamber of the list the first one's sample name, per-channel dilution
    // factors and context: one audit sentence per chamber that changed, whose statistics are then
    // recomputed. Contract: valid chamber positions.
    void applyFirstChamberContext(const std::vector<LibLumet::Index>& chambers);
    void setCompensationName(std::wstring name);

    // The post-processing set-up being edited, then applied or reset.
    void setTemporaryPostProcessor(PostProcessors::PostProcessor configuration);
    void addTemporaryTarget(Population::Index population);
    void removeTemporaryTarget(PostProcessors::TargetIndex target);
    void setTemporaryUseSameReference(bool useSameReference);
    // Takes the write lock; for a linkage analysis first creates the populations of the channel
    // combinations. Throws LibUtils::RuntimeError, changing nothing, for a set-up that refers to
    // populations or channels the experiment does not have or is incomplete.
    void applyTemporaryPostProcessor();
    void resetTemporaryPostProcessor();
    // From an analysis file; refused like applyTemporaryPostProcessor.
    void setPostProcessor(PostProcessors::PostProcessor configuration);

    PopulationStatisticsComputer& populationStatisticsComputer() { return *m_populationStatistics; }
    const PopulationStatisticsComputer& populationStatisticsComputer() const { return *m_populationStatistics; }
    DropletModelSet& modelSet() { return *m_modelSet; }
    QAbstractItemModel* chamberNameFilterModel() const;
    QAbstractItemModel* dataFilterModel() const;
    QAbstractItemModel* resultsFilterModel() const;
    QAbstractItemModel* postProcessorFilterModel() const;
    QAbstractItemModel* targetListModel() const;
    QAbstractItemModel* populationModel() const;
    QAbstractItemModel* zoneModel() const;

signals:
    void experimentNameChanged(QString name);
    void compensationApplied(bool is_applied);
    void experimentLoadedOrAdded();
    void axisUpdated(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void plotSetsChanged(Korvan::LibLumetQt::Data::PlotSets plot_sets);
    void populationsChanged();
    void clearSelection();
    void zoningModified();
    void zoningApplied();
    void signatureChanged(bool is_signed);
    void temporaryPostProcessorHasChanged();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex> indexes);
    void removeCurrentSelection();
    void setModified(bool modified = true);
    void triggerExperimentLoadedOrAdded();
    void updateSorting();
    // Recomputes the population in every chamber on the private pool, waits for all, then marks
    // modified and refreshes the population's row.
    void onPopulationUpdated(Korvan::LibLumetQt::Population::Index population_index);
    void refreshZoneModel();
    // Zones left empty in the temporary zoning are erased and the populations renumbered; a
    // population left without any zone is removed.
    void applyTemporaryZoning();
    // Drops every population; both zonings become the given one.
    void resetZoning(Korvan::LibLumetQt::Zoning::Zoning zoning);
    void onZoneAdded();
    void updateDroplets();
    // Takes the write lock; with reset_thresholds, thresholds are recomputed under the new matrix.
    void setCompensation(const Korvan::LibLumet::CompensationWithName& compensation, bool reset_thresholds = false);
    void setExlusionPolygons(Korvan::LibLumet::Index chamber, const Korvan::LibUtils::PolygonContainer_t& polygons);
    void setComment(const QString& comment);
    // Throws gsl::narrowing_error for a negative channel id; contract: an existing channel.
    void setTargetId(int channel_id, const QString& target_id);

private:
    // Runs the function on the models' thread, waiting for it when called from another thread.
    template <typename F>
    void onModelThread(F&& function);
    void connectZonings();
    void disconnectZonings();
    void checkExperimentCompatibility(const Experiment& added) const;
    void dropZonesFromPopulations(const std::vector<std::size_t>& descendingZones);
    void requireApplicable(const PostProcessors::PostProcessor& configuration) const;
    QString chamberListText(const std::vector<LibLumet::Index>& chambers) const;
    // Whether removing the run (chambers of one pooling, or of none) leaves a pooling of fewer
    // than two chambers.
    bool dissolvesPooling(const std::vector<LibLumet::Index>& run) const;

    PopulationStatisticsComputer* m_populationStatistics = nullptr;
    PostProcessorStatisticsComputer* m_postProcessorStatistics = nullptr;
    mutable QReadWriteLock m_lock;
    DropletModelSet* m_modelSet = nullptr;
    QList<ExperimentMvc::SortedIndex> m_selection;
    boost::signals2::connection m_temporaryZoningConnection;
    boost::signals2::connection m_appliedZoningConnection;
};

// For the plots and pages that hold a pointer to the data set; every pointer must be non-null.
QList<AxisParameter> axisParametersOf(const ExperimentDataSet* dataSet);
bool hasExperimentOf(const ExperimentDataSet* dataSet);
QReadWriteLock& lock(const ExperimentDataSet* dataSet);
std::size_t pipelineChamberCount(const ExperimentDataSet* dataSet);
std::size_t bufferedDropletCount(const ExperimentDataSet* dataSet, LibLumet::Index chamber);
DropletPipeline::AggregatorModel::Range droplets(const ExperimentDataSet* dataSet, LibLumet::Index chamber);
DropletPipeline::AggregatorModel::Range dropletsOfChambers(const ExperimentDataSet* dataSet,
                                                           const QList<LibLumet::Index>& chambers);
bool isAllowed(const ExperimentDataSet* dataSet, LibElectronicRecords::Permission permission);
void forwardChamberSelection(ExperimentDataSet* dataSet, const QList<ExperimentMvc::SortedIndex>& rows);
QList<LibLumet::Index> selectedChambersOf(const ExperimentDataSet* dataSet);
QList<ExperimentMvc::RowId> selectedRowsOf(const ExperimentDataSet* dataSet);

} // namespace Korvan::LibLumetQt::Data

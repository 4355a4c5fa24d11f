#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include <QList>
#include <QObject>

#include <cstddef>

namespace Korvan::LibLumetQt {
class PopulationModel;
class ZoneModel;
namespace ExperimentMvc {
class ChamberNameFilterModel;
class DataFilterModel;
class ExperimentModel;
class PostProcessorFilterModel;
class ResultsFilterModel;
class SortingModel;
class TargetListModel;
} // namespace ExperimentMvc
} // namespace Korvan::LibLumetQt

namespace Korvan::LibLumetQt::Data {

class ExperimentDataSet;

// Creates, wires and owns every item model of the data set and announces the data set's changes
// to them in the order Qt's views expect. Lives on the GUI thread with the data set.
class DropletModelSet : public QObject
{
    Q_OBJECT

public:
    explicit DropletModelSet(ExperimentDataSet* dataSet);

    ExperimentMvc::ExperimentModel* experimentModel() const { return m_experimentModel; }
    ExperimentMvc::SortingModel* sortingModel() const { return m_sortingModel; }
    ExperimentMvc::DataFilterModel* dataFilterModel() const { return m_dataFilterModel; }
    ExperimentMvc::ChamberNameFilterModel* chamberNameFilterModel() const { return m_chamberNameFilterModel; }
    ExperimentMvc::ResultsFilterModel* resultsFilterModel() const { return m_resultsFilterModel; }
    ExperimentMvc::PostProcessorFilterModel* postProcessorFilterModel() const { return m_postProcessorFilterModel; }
    ExperimentMvc::TargetListModel* targetListModel() const { return m_targetListModel; }
    PopulationModel* populationModel() const { return m_populationModel; }
    ZoneModel* zoneModel() const { return m_zoneModel; }

    void beginInsertChambers(std::size_t firstRow, std::size_t count);
    void endInsertChambers();
    void beginAddPopulation();
    void endAddPopulation();
    void beginRemovePopulation(Population::Index population);
    void endRemovePopulation();
    void beginRemoveChambers(LibLumet::Index firstChamber, LibLumet::Index lastChamber);
    void endRemoveChambers();
    void beginAppendTarget();
    void endAppendTarget();
    void beginRemoveTarget(PostProcessors::TargetIndex target);
    void endRemoveTarget();
    void beginResetExperimentModel();
    void endResetExperimentModel();
    void beginResetTargetListModel();
    void endResetTargetListModel();
    // Resets the experiment model, optionally stores the visible order as the user order, then
    // resets the zone model.
    void resetModels(bool renumberPositions);
    std::size_t experimentRowCount() const;
    // Announces the population's columns in every row as changed.
    void onPopulationStatisticsUpdated(Korvan::LibLumetQt::Population::Index population);

    QList<LibLumet::Index> toChamberIndices(const QList<ExperimentMvc::SortedIndex>& rows) const;
    ExperimentMvc::SortedIndex sortedIndexOf(LibLumet::Index chamber) const;
    QList<ExperimentMvc::RowId> toRowIds(const QList<ExperimentMvc::SortedIndex>& rows) const;
    ExperimentMvc::SortedIndex sortedIndexOfRow(const ExperimentMvc::RowId& row) const;

public slots:
    void onExperimentLoadedOrAdded();

private:
    ExperimentMvc::ExperimentModel* m_experimentModel;
    ExperimentMvc::SortingModel* m_sortingModel;
    ExperimentMvc::DataFilterModel* m_dataFilterModel;
    ExperimentMvc::ChamberNameFilterModel* m_chamberNameFilterModel;
    ExperimentMvc::ResultsFilterModel* m_resultsFilterModel;
    ExperimentMvc::PostProcessorFilterModel* m_postProcessorFilterModel;
    ExperimentMvc::TargetListModel* m_targetListModel;
    PopulationModel* m_populationModel;
    ZoneModel* m_zoneModel;
};

} // namespace Korvan::LibLumetQt::Data

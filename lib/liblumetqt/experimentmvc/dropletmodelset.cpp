/*
 * Builds the chain of item models over one data set and relays the data set's begin/end change
 * notices to the model each notice affects. The experiment model is the root source: the sorting
 * model wraps it, and the four filter proxies all read the sorted rows. The population, zone and
 * target list models take the data set directly. Each begin call must be followed by its end call
 * once the data set has changed, because the experiment model's end calls re-read the data set's
 * shape before Qt's end notice goes out.
 */
#include "liblumetqt/experimentmvc/dropletmodelset.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/chambernamefiltermodel.h"
#include "liblumetqt/experimentmvc/datafiltermodel.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/experimentmvc/readonlyfiltermodel.h"
#include "liblumetqt/experimentmvc/sortingmodel.h"
#include "liblumetqt/experimentmvc/targetlistmodel.h"
#include "liblumetqt/experimentmvc/itemmodelfunctions.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/experimentmvc/zonemodel.h"

#include <gsl/narrow>

namespace Korvan::LibLumetQt::Data {

using namespace ExperimentMvc;

// Parented to the data set, so this set and every model created with it as parent go when the data
// set is destroyed.
DropletModelSet::DropletModelSet(ExperimentDataSet* dataSet)
    : QObject(dataSet)
{
    // Both spellings of the type name are registered, so calls that name SortedIndex either way
    // can pass it. DataFilterModel uses the shorter one.
    qRegisterMetaType<SortedIndex>("LibLumetQt::ExperimentMvc::SortedIndex");
    qRegisterMetaType<SortedIndex>("Korvan::LibLumetQt::ExperimentMvc::SortedIndex");
    m_experimentModel = new ExperimentModel(dataSet, this);
    m_sortingModel = new SortingModel(this);
    // The sorting model must have its source before the proxies below take it as theirs.
    m_sortingModel->setSourceModel(m_experimentModel);
    m_dataFilterModel = new DataFilterModel(dataSet, this);
    m_dataFilterModel->setSourceModel(m_sortingModel);
    m_chamberNameFilterModel = new ChamberNameFilterModel(this);
    m_chamberNameFilterModel->setSourceModel(m_sortingModel);
    m_resultsFilterModel = new ResultsFilterModel(dataSet, this);
    m_resultsFilterModel->setSourceModel(m_sortingModel);
    m_postProcessorFilterModel = new PostProcessorFilterModel(dataSet, this);
    m_postProcessorFilterModel->setSourceModel(m_sortingModel);
    m_populationModel = new PopulationModel(dataSet, this);
    m_zoneModel = new ZoneModel(dataSet, this);
    m_targetListModel = new TargetListModel(dataSet, this);
    // An edit to a population or reference column reaches the data set's population handler
    // through this signal.
    connect(m_experimentModel, &ExperimentModel::valueModified, dataSet, &ExperimentDataSet::onPopulationUpdated);
}

void DropletModelSet::onExperimentLoadedOrAdded()
{
    m_sortingModel->enforceSortOnPosition();
}

void DropletModelSet::beginInsertChambers(std::size_t firstRow, std::size_t count)
{
    m_experimentModel->beginInsertChamberRows(firstRow, count);
}

void DropletModelSet::endInsertChambers()
{
    m_experimentModel->endInsertChamberRows();
}

void DropletModelSet::beginAddPopulation()
{
    m_experimentModel->beginAppendPopulationColumns();
    // Each population is both a block of experiment columns and a row of the population list, so
    // the end call must close both announcements.
    beginAppendRow(*m_populationModel);
}

void DropletModelSet::endAddPopulation()
{
    m_experimentModel->endAppendPopulationColumns();
    m_populationModel->endAppendRow();
}

void DropletModelSet::beginRemovePopulation(Population::Index population)
{
    // Removal is announced in both models, like adding, and must be closed by endRemovePopulation.
    m_experimentModel->beginRemovePopulationColumns();
    m_populationModel->beginPopulationRemoval(population);
}

void DropletModelSet::endRemovePopulation()
{
    m_experimentModel->endRemovePopulationColumns();
    m_populationModel->endPopulationRemoval();
}

void DropletModelSet::beginRemoveChambers(LibLumet::Index firstChamber, LibLumet::Index lastChamber)
{
    m_experimentModel->beginRemoveChamberRows(firstChamber, lastChamber);
}

void DropletModelSet::endRemoveChambers()
{
    m_experimentModel->endRemoveChamberRows();
}

void DropletModelSet::beginAppendTarget()
{
    beginAppendRow(*m_targetListModel);
}

void DropletModelSet::endAppendTarget()
{
    m_targetListModel->endAppendRow();
}

void DropletModelSet::beginRemoveTarget(PostProcessors::TargetIndex target)
{
    beginRemoveTargetRow(*m_targetListModel, target);
}

void DropletModelSet::endRemoveTarget()
{
    m_targetListModel->endRemoveTargetRow();
}

void DropletModelSet::beginResetExperimentModel()
{
    m_experimentModel->beginReset();
}

void DropletModelSet::endResetExperimentModel()
{
    m_experimentModel->endReset();
}

void DropletModelSet::beginResetTargetListModel()
{
    m_targetListModel->beginReset();
}

void DropletModelSet::endResetTargetListModel()
{
    m_targetListModel->endReset();
}

void DropletModelSet::resetModels(bool renumberPositions)
{
    // The experiment model is reset before any renumbering, so the sorting model renumbers over
    // the new rows. The zone model comes last.
    resetModel(*m_experimentModel);
    if (renumberPositions)
        m_sortingModel->renumberPositions();
    resetModel(*m_zoneModel);
}

std::size_t DropletModelSet::experimentRowCount() const
{
    // gsl::narrow throws rather than wrapping if the count is negative.
    return gsl::narrow<std::size_t>(m_experimentModel->rowCount());
}

void DropletModelSet::onPopulationStatisticsUpdated(Population::Index population)
{
    m_experimentModel->announcePopulationColumns(population);
}

QList<LibLumet::Index> DropletModelSet::toChamberIndices(const QList<SortedIndex>& rows) const
{
    // Each of these conversions between view rows and chambers is answered by the sorting model.
    return m_sortingModel->toChamberIndices(rows);
}

SortedIndex DropletModelSet::sortedIndexOf(LibLumet::Index chamber) const
{
    return m_sortingModel->sortedIndexOf(chamber);
}

QList<RowId> DropletModelSet::toRowIds(const QList<SortedIndex>& rows) const
{
    return m_sortingModel->toRowIds(rows);
}

SortedIndex DropletModelSet::sortedIndexOfRow(const RowId& row) const
{
    return m_sortingModel->sortedIndexOfRow(row);
}

} // namespace Korvan::LibLumetQt::Data

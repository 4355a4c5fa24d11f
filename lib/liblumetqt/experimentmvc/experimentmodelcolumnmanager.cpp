#include "liblumetqt/experimentmvc/experimentmodelcolumnmanager.h"

#include "liblumetqt/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodelcolums.h"
#include "liblumetqt/regulatorydataservice.h"

#include <gsl/assert>

#include <limits>

namespace Korvan::LibLumetQt::ExperimentMvc {

namespace {

constexpr std::size_t ReferenceColumns = 3;
constexpr std::size_t PopulationColumns = 8;
constexpr std::size_t TotalFragmentColumns = 4;

template <typename Key>
ResolvedColumn resolve(const GenericColumnData<Key>& column, Key key)
{
    ResolvedColumn resolved;
    resolved.title = column.title;
    resolved.getter = [getter = column.getter, key](const Data::ExperimentDataSet& dataSet, const RowId& row) {
        return getter(dataSet, key, row);
    };
    if (column.setter) {
        resolved.setter = [setter = column.setter, key](Data::Experiment& experiment, Data::Chamber& chamber,
                                                        const QVariant& value) { return setter(experiment, chamber, key, value); };
    }
    if (column.editable)
        resolved.editable = [editable = column.editable, key](const Data::Chamber& chamber) { return editable(chamber, key); };
    resolved.delegateType = column.delegateType;
    resolved.checkable = column.isCheckable();
    resolved.mainColumn = column.mainColumn;
    resolved.sortBehavior = column.sortBehavior;
    return resolved;
}

std::size_t perTarget(const PostProcessors::PostProcessor& configuration)
{
    switch (PostProcessors::kind(configuration)) {
    case 1:
        return 5;
    case 2:
    case 3:
        return 4;
    case 4:
        return 8;
    default:
        return 0;
    }
}

} // namespace

ExperimentModelColumnManager::ExperimentModelColumnManager(const Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
    , m_firstColumns(ExperimentModelColums::createFirstColumns())
    , m_referenceColumns(ExperimentModelColums::createReferenceColumns())
    , m_populationColumns(ExperimentModelColums::createPopulationColumns())
    , m_cnvColumns(ExperimentModelColums::createCnvColumns())
    , m_mafColumns(ExperimentModelColums::createMafColumns())
    , m_gexColumns(ExperimentModelColums::createGexColumns())
    , m_totalFragmentColumns(ExperimentModelColums::createLinkageAnalysisTotalFragmentColumns())
    , m_linkageColumns(ExperimentModelColums::createLinkageAnalysisColumns())
{
    Expects(dataSet != nullptr);
}

std::size_t ExperimentModelColumnManager::firstColumnCount() const
{
    return RegulatoryDataService::isRegulated() ? 11 : 9;
}

std::size_t ExperimentModelColumnManager::baseColumnCount() const
{
    return firstColumnCount() + ReferenceColumns * m_dataSet->channelCount() +
           PopulationColumns * m_dataSet->populationCount();
}

std::size_t ExperimentModelColumnManager::postProcessingColumnCount() const
{
    const auto& configuration = m_dataSet->postProcessorManager().appliedPostProcessor();
    const auto targets = PostProcessors::targetCount(configuration);
    const bool linkage = PostProcessors::kind(configuration) == 4;
    return (linkage ? TotalFragmentColumns : 0) + perTarget(configuration) * targets;
}

std::size_t ExperimentModelColumnManager::totalColumnCount() const
{
    return baseColumnCount() + postProcessingColumnCount();
}

std::pair<std::size_t, std::size_t> ExperimentModelColumnManager::populationColumnRange(Population::Index population) const
{
    const std::size_t first =
        firstColumnCount() + ReferenceColumns * m_dataSet->channelCount() + PopulationColumns * population.position;
    return {first, first + PopulationColumns - 1};
}

bool ExperimentModelColumnManager::isFirstColumn(std::size_t column) const
{
    return column < firstColumnCount();
}

bool ExperimentModelColumnManager::isReferenceColumn(std::size_t column) const
{
    const auto first = firstColumnCount();
    return column >= first && column < first + ReferenceColumns * m_dataSet->channelCount();
}

bool ExperimentModelColumnManager::isPopulationColumn(std::size_t column) const
{
    const auto first = firstColumnCount() + ReferenceColumns * m_dataSet->channelCount();
    return column >= first && column < baseColumnCount();
}

bool ExperimentModelColumnManager::isPostProcessingColumn(std::size_t column) const
{
    return column >= baseColumnCount() && column < totalColumnCount();
}

bool ExperimentModelColumnManager::isTotalFragmentColumn(std::size_t column) const
{
    const auto base = baseColumnCount();
    return PostProcessors::kind(m_dataSet->postProcessorManager().appliedPostProcessor()) == 4 && column >= base &&
           column < base + TotalFragmentColumns;
}

std::uint64_t ExperimentModelColumnManager::keyIndexOfColumn(std::size_t column) const
{
    const auto first = firstColumnCount();
    const auto channels = m_dataSet->channelCount();
    if (column < first)
        return std::numeric_limits<std::uint64_t>::max();
    if (isReferenceColumn(column))
        return m_dataSet->channelIds()[(column - first) / ReferenceColumns];
    if (isPopulationColumn(column))
        return (column - first - ReferenceColumns * channels) / PopulationColumns;
    const auto& configuration = m_dataSet->postProcessorManager().appliedPostProcessor();
    const auto d = column - baseColumnCount();
    if (PostProcessors::kind(configuration) == 4)
        return d < TotalFragmentColumns ? 0 : (d - TotalFragmentColumns) / perTarget(configuration);
    const auto width = perTarget(configuration);
    return width == 0 ? 0 : d / width;
}

ResolvedColumn ExperimentModelColumnManager::columnAt(std::size_t column) const
{
    Expects(column < totalColumnCount());
    const auto first = firstColumnCount();
    if (column < first) {
        // The first-column list was built for the edition of its time; the numbering follows the
        // service, and both come from the same published service.
        Expects(column < m_firstColumns.size());
        return resolve(m_firstColumns[column], NoIndex{});
    }
    if (isReferenceColumn(column))
        return resolve(m_referenceColumns[(column - first) % ReferenceColumns], ChannelId{keyIndexOfColumn(column)});
    if (isPopulationColumn(column)) {
        const auto offset = column - first - ReferenceColumns * m_dataSet->channelCount();
        return resolve(m_populationColumns[offset % PopulationColumns], Population::Index(offset / PopulationColumns));
    }
    const auto& configuration = m_dataSet->postProcessorManager().appliedPostProcessor();
    const auto d = column - baseColumnCount();
    const auto target = keyIndexOfColumn(column);
    switch (PostProcessors::kind(configuration)) {
    case 1:
        return resolve(m_cnvColumns[d % 5], target);
    case 2:
        return resolve(m_mafColumns[d % 4], target);
    case 3:
        return resolve(m_gexColumns[d % 4], target);
    default:
        if (d < TotalFragmentColumns)
            return resolve(m_totalFragmentColumns[d], NoIndex{});
        return resolve(m_linkageColumns[(d - TotalFragmentColumns) % 8], target);
    }
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

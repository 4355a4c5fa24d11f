/*
 * Maps a flat column number of the experiment table onto one of the column patterns built by the
 * ExperimentModelColums factories, with the channel id, population or target of that column bound
 * in. The constructor builds each pattern list once and takes the counts. Channel, population and
 * post-processing numbering then come only from those stored counts, so they stay fixed until the
 * next refreshColumns, while the first-column count comes from the regulated layout. columnAt
 * finds the block a column falls in and takes its remainder within the block as the pattern to
 * resolve.
 */
#include "liblumetqt/experimentmvc/experimentmodelcolumnmanager.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodelcolums.h"
#include "liblumetqt/regulated/regulatorydataservice.h"

#include <gsl/assert>

#include <limits>

namespace Korvan::LibLumetQt::ExperimentMvc {

namespace {

// These widths must equal the sizes of the lists from createReferenceColumns (three) and
// createPopulationColumns (eight), because columnAt picks a pattern by the remainder modulo them.
constexpr std::size_t ReferenceColumns = 3;
constexpr std::size_t PopulationColumns = 8;
// The linkage layout puts these four columns once, before its per-target columns, matching
// createLinkageAnalysisTotalFragmentColumns.
constexpr std::size_t TotalFragmentColumns = 4;

// Wraps a pattern so the key is captured in each closure and callers no longer deal with the key
// type; the setter and editable test stay empty when the pattern has none.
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
    // The pattern's checkable function is called once here, so the resolved column holds a plain
    // flag.
    resolved.checkable = column.isCheckable();
    resolved.mainColumn = column.mainColumn;
    resolved.sortBehavior = column.sortBehavior;
    return resolved;
}

// Columns per target for each post-processing kind. They must equal the list sizes columnAt takes
// the remainder by: five for kind 1, four for kinds 2 and 3, eight for kind 4. Any other kind
// gives no per-target columns.
std::size_t perTarget(std::size_t kind)
{
    switch (kind) {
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
    // Counts are taken at once, so every column query is valid from construction.
    refreshColumns();
}

ExperimentModelColumnManager::Counts ExperimentModelColumnManager::countsOf(const Data::ExperimentDataSet& dataSet)
{
    const auto& applied = dataSet.postProcessorManager().appliedPostProcessor();
    // The channel ids are stored, not only their count, because keyIndexOfColumn answers with the
    // id of a reference column's channel.
    return {dataSet.channelIds(), dataSet.populationCount(), PostProcessors::kind(applied), PostProcessors::targetCount(applied)};
}

void ExperimentModelColumnManager::refreshColumns()
{
    m_counts = countsOf(*m_dataSet);
}

bool ExperimentModelColumnManager::columnsMatchExperiment() const
{
    // Channels only change with the whole experiment, which changes their count too: the ids are
    // not compared, to keep every cell read free of allocations.
    const auto& applied = m_dataSet->postProcessorManager().appliedPostProcessor();
    return m_dataSet->channelCount() == m_counts.channelIds.size() && m_dataSet->populationCount() == m_counts.populations &&
           PostProcessors::kind(applied) == m_counts.postProcessingKind && PostProcessors::targetCount(applied) == m_counts.targets;
}

std::size_t ExperimentModelColumnManager::firstColumnCount() const
{
    return static_cast<std::size_t>(ExperimentModelColums::firstColumnLayout(RegulatoryDataService::isRegulated()).count);
}

std::size_t ExperimentModelColumnManager::baseColumnCount() const
{
    // Example: regulated layout with 11 first columns, 2 channels and 3 populations gives 11 + 3 ×
    // 2 + 8 × 3 = 41.
    return firstColumnCount() + ReferenceColumns * channelCount() + PopulationColumns * populationCount();
}

std::size_t ExperimentModelColumnManager::postProcessingColumnCount() const
{
    const bool linkage = m_counts.postProcessingKind == 4;
    // Example: kind 4 with 2 targets gives 4 + 8 × 2 = 20 columns; kind 1 with 3 targets gives 5 ×
    // 3 = 15; an unknown kind gives 0.
    return (linkage ? TotalFragmentColumns : 0) + perTarget(m_counts.postProcessingKind) * m_counts.targets;
}

std::size_t ExperimentModelColumnManager::totalColumnCount() const
{
    return baseColumnCount() + postProcessingColumnCount();
}

std::pair<std::size_t, std::size_t> ExperimentModelColumnManager::populationColumnRange(Population::Index population) const
{
    // Inclusive range. With 9 first columns and 2 channels, population 1 spans 9 + 6 + 8 = 23 to
    // 30.
    const std::size_t first =
        firstColumnCount() + ReferenceColumns * channelCount() + PopulationColumns * population.position;
    return {first, first + PopulationColumns - 1};
}

bool ExperimentModelColumnManager::isFirstColumn(std::size_t column) const
{
    return column < firstColumnCount();
}

bool ExperimentModelColumnManager::isReferenceColumn(std::size_t column) const
{
    const auto first = firstColumnCount();
    return column >= first && column < first + ReferenceColumns * channelCount();
}

bool ExperimentModelColumnManager::isPopulationColumn(std::size_t column) const
{
    const auto first = firstColumnCount() + ReferenceColumns * channelCount();
    return column >= first && column < baseColumnCount();
}

bool ExperimentModelColumnManager::isPostProcessingColumn(std::size_t column) const
{
    return column >= baseColumnCount() && column < totalColumnCount();
}

bool ExperimentModelColumnManager::isTotalFragmentColumn(std::size_t column) const
{
    const auto base = baseColumnCount();
    // Only the linkage kind has total-fragment columns, and only as the first four after the base
    // columns.
    return m_counts.postProcessingKind == 4 && column >= base &&
           column < base + TotalFragmentColumns;
}

// Finds the block first, then divides the offset within it. With 9 first columns, 2 channels and 3
// populations (base 39): column 12 is reference, (12 − 9) / 3 = 1, giving channelIds[1]; column 25
// is population (25 − 9 − 6) / 8 = 1.
std::uint64_t ExperimentModelColumnManager::keyIndexOfColumn(std::size_t column) const
{
    const auto first = firstColumnCount();
    const auto channels = channelCount();
    if (column < first)
        return std::numeric_limits<std::uint64_t>::max();
    if (isReferenceColumn(column))
        return m_counts.channelIds[(column - first) / ReferenceColumns];
    if (isPopulationColumn(column))
        return (column - first - ReferenceColumns * channels) / PopulationColumns;
    const auto kind = m_counts.postProcessingKind;
    const auto d = column - baseColumnCount();
    // Example for kind 4: column 47 has d = 8, target (8 − 4) / 8 = 0; column 51 has d = 12,
    // target 1; d below 4 is a total-fragment column and answers 0.
    if (kind == 4)
        return d < TotalFragmentColumns ? 0 : (d - TotalFragmentColumns) / perTarget(kind);
    const auto width = perTarget(kind);
    // A kind with no per-target width would divide by zero, so it answers 0.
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
        const auto offset = column - first - ReferenceColumns * channelCount();
        // Example with 9 first columns and 2 channels: column 25 has offset 10, pattern 10 % 8 = 2
        // for population 1.
        return resolve(m_populationColumns[offset % PopulationColumns], Population::Index(offset / PopulationColumns));
    }
    const auto d = column - baseColumnCount();
    const auto target = keyIndexOfColumn(column);
    // The remainders 5, 4, 4 and 8 must match perTarget and the list sizes. Example for kind 1: d
    // = 7 gives pattern 7 % 5 = 2 for target 1.
    switch (m_counts.postProcessingKind) {
    case 1:
        return resolve(m_cnvColumns[d % 5], target);
    case 2:
        return resolve(m_mafColumns[d % 4], target);
    case 3:
        return resolve(m_gexColumns[d % 4], target);
    default:
        // Kinds outside 1 to 4 have no post-processing columns and fail the contract above, so
        // this branch serves the linkage layout: four total-fragment columns without a key, then
        // eight per target.
        if (d < TotalFragmentColumns)
            return resolve(m_totalFragmentColumns[d], NoIndex{});
        return resolve(m_linkageColumns[(d - TotalFragmentColumns) % 8], target);
    }
}

} // namespace Korvan::LibLumetQt::ExperimentMvc

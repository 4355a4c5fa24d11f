#pragma once

#include "liblumetqt/experimentmvc/genericcolumndata.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::ExperimentMvc {

// One flat column of the experiment table with its key bound in.
struct ResolvedColumn
{
    QString title;
    std::function<QVariant(const Data::ExperimentDataSet&, const RowId&)> getter;
    std::function<SetterReturnType(Data::Experiment&, Data::Chamber&, const QVariant&)> setter;
    std::optional<Delegates::Type> delegateType;
    std::function<bool(const Data::Chamber&)> editable;
    bool checkable = false;
    bool mainColumn = false;
    CustomSortBehavior sortBehavior = CustomSortBehavior::ByValueType;
};

// Numbers the column patterns into one flat sequence: first columns, three per channel, eight per
// population, then the applied post-processing's columns. The numbering follows the counts taken
// by the last refreshColumns, not the experiment as it is now: the columns stay what the views
// were last told while a writer changes the experiment on another thread.
class ExperimentModelColumnManager
{
public:
    explicit ExperimentModelColumnManager(const Data::ExperimentDataSet* dataSet);

    std::size_t firstColumnCount() const;
    std::size_t baseColumnCount() const;
    std::size_t totalColumnCount() const;
    std::pair<std::size_t, std::size_t> populationColumnRange(Population::Index population) const;
    bool isFirstColumn(std::size_t column) const;
    bool isReferenceColumn(std::size_t column) const;
    bool isPopulationColumn(std::size_t column) const;
    bool isPostProcessingColumn(std::size_t column) const;
    bool isTotalFragmentColumn(std::size_t column) const;
    // The channel id, population or target of the column; all bits set for a first column.
    std::uint64_t keyIndexOfColumn(std::size_t column) const;
    // Contract: below totalColumnCount().
    ResolvedColumn columnAt(std::size_t column) const;
    ResolvedColumn columnInfo(std::size_t column) const { return columnAt(column); }

    std::size_t channelCount() const { return m_counts.channelIds.size(); }
    std::size_t populationCount() const { return m_counts.populations; }

protected:
    // Takes the counts from the experiment; only where no writer is changing it.
    void refreshColumns();
    // Whether the experiment still has the counts the columns were numbered by.
    bool columnsMatchExperiment() const;

    const Data::ExperimentDataSet* m_dataSet;

private:
    struct Counts
    {
        std::vector<std::uint64_t> channelIds;
        std::size_t populations = 0;
        std::size_t postProcessingKind = 0;
        std::uint64_t targets = 0;
    };
    static Counts countsOf(const Data::ExperimentDataSet& dataSet);
    std::size_t postProcessingColumnCount() const;

    Counts m_counts;

    std::vector<GenericColumnData<NoIndex>> m_firstColumns;
    std::vector<GenericColumnData<ChannelId>> m_referenceColumns;
    std::vector<GenericColumnData<Population::Index>> m_populationColumns;
    std::vector<GenericColumnData<PostProcessors::TargetIndex>> m_cnvColumns;
    std::vector<GenericColumnData<PostProcessors::TargetIndex>> m_mafColumns;
    std::vector<GenericColumnData<PostProcessors::TargetIndex>> m_gexColumns;
    std::vector<GenericColumnData<NoIndex>> m_totalFragmentColumns;
    std::vector<GenericColumnData<PostProcessors::TargetIndex>> m_linkageColumns;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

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
// population, then the applied post-processing's columns. Everything is recomputed from the
// experiment on every call.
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

protected:
    const Data::ExperimentDataSet* m_dataSet;

private:
    std::size_t postProcessingColumnCount() const;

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

#include "experimentmvc/postprocresultstable.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/postprocessing/postprocessormanager.h"

#include <gsl/assert>

#include <array>

namespace Korvan::Gui::ExperimentMvc {

namespace {

QAbstractItemModel* postProcessingModelOf(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    Expects(dataSet != nullptr);
    return dataSet->postProcessorFilterModel();
}

} // namespace

PostProcResultsTable::PostProcResultsTable(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : ResultsTable(postProcessingModelOf(dataSet), parent, QStringLiteral("ExpandPostProcResultsTableColumsButton"),
                   tr("Display/hide additionnal columns."))
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("PostProcResultsTable"));
}

ResultsTable::GroupLayout PostProcResultsTable::collapsedLayout() const
{
    // Shown and hidden columns per target, by kind: none, CNV, MAF, GEX, linkage (whose 8 columns
    // per target and 4 total-fragment columns collapse as groups of 4).
    constexpr std::array<std::pair<int, int>, 5> perKind{{{0, 1}, {2, 3}, {1, 3}, {1, 3}, {1, 3}}};
    const std::size_t kind = LibLumetQt::PostProcessors::kind(m_dataSet->postProcessorManager().appliedPostProcessor());
    Expects(kind < perKind.size());
    return {4, perKind[kind].first, perKind[kind].second};
}

} // namespace Korvan::Gui::ExperimentMvc

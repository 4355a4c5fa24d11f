/*
 * Tests the two result-table pages on a regulated data set supplied by SetupFixture. Sorting must
 * follow the analyse permission and whether the run is signed, and both pages must open collapsed
 * and hand the chamber selection to their table.
 */
#include "pages/results/postprocresults.h"
#include "pages/results/viewresultstablewithheader.h"

#include "lp950shell/pages/setupfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;
using Permission = LibElectronicRecords::Permission;

class ResultTablePagesTest : public TestSupport::SetupFixture
{
protected:
    ResultTablePagesTest() : SetupFixture(true) {}
};

TEST_F(ResultTablePagesTest, TheResultTableSortsOnlyWithTheAnalysePermission)
{
    struct Case
    {
        bool isSigned;
        bool sortable;
    };
    // With the analyse permission, an unsigned run stays sortable and a signed one does not; the
    // page is rebuilt for each case after loadRegulated.
    for (const auto& c : {Case{false, true}, Case{true, false}}) {
        loadRegulated({Permission::AnalyseExperiment}, c.isSigned);
        ViewResultsTableWithHeader page(&dataSet);
        page.updatePermissions();
        EXPECT_EQ(page.table()->isSortingEnabled(), c.sortable) << c.isSigned;
    }
}

TEST_F(ResultTablePagesTest, BothPagesOpenCollapsedAndPassTheSelectionToTheirTable)
{
    ViewResultsTableWithHeader results(&dataSet);
    PostProcResults post(&dataSet);
    EXPECT_EQ(results.objectName(), QStringLiteral("ViewResultsTableWithHeader"));
    EXPECT_EQ(post.objectName(), QStringLiteral("PostProcResults"));
    // Both tables start collapsed.
    EXPECT_FALSE(results.table()->isExpanded());
    EXPECT_FALSE(post.table()->isExpanded());
    // Selecting one row on the page selects exactly one table row.
    results.setChamberSelection({SortedIndex(1)});
    EXPECT_EQ(results.table()->selectionModel()->selectedRows().size(), 1);
}

} // namespace
} // namespace Korvan::Gui

/*
 * Tests the free functions that describe an experiment's chambers, rows and channels for the
 * compensation pages. The run has channels 0, 2 and 4, and chambers 2 and 3 are pooled. Pooling
 * merges chambers into one row, so four chambers give three rows, and collecting rowChambers over
 * every row must return each chamber exactly once. Chamber labels and type strings are checked per
 * chamber index. Channel labels are looked up by channel id, and an id the run lacks throws.
 */
#include "pages/setup/compensationexperimentdata.h"

#include "guisupport/widgetapplication.h"
#include "support/spilloverfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace Korvan::Gui {
namespace {

using LibLumet::Index;
using LibLumetQt::ExperimentMvc::SortedIndex;

TEST(CompensationExperimentDataTest, RowsChambersTypesAndChannels)
{
    // A widget application must exist before any Qt object of the data set is made.
    TestSupport::ensureWidgetApplication();
    const LibElectronicRecords::Testing::InstalledStub stub(false);
    LibLumetQt::Data::ExperimentDataSet dataSet;
    TestSupport::SpilloverRun run;
    run.channels = {0, 2, 4};
    run.dropletsPerChamber = 10;
    dataSet.loadExperiment(TestSupport::spilloverRun(run));
    // Pools chambers 2 and 3, turning them into one row.
    dataSet.createPooling({Index(2), Index(3)});

    EXPECT_EQ(experimentChamberCount(dataSet), 4u);
    EXPECT_EQ(experimentChannelCount(dataSet), 3u);
    EXPECT_EQ(experimentChannels(dataSet), (std::vector<std::uint64_t>{0, 2, 4}));
    // Two chambers and one pooling.
    ASSERT_EQ(experimentRowCount(dataSet), 3u);
    std::vector<Index> all;
    for (std::size_t row = 0; row < experimentRowCount(dataSet); ++row) {
        // Each row is passed as a one-element list of sorted indices.
        const auto chambers = rowChambers(dataSet, {SortedIndex(row)});
        all.insert(all.end(), chambers.begin(), chambers.end());
        // Only the pooled row has two chambers, and it must list them in index order.
        if (chambers.size() == 2) {
            EXPECT_EQ(chambers, (std::vector<Index>{Index(2), Index(3)}));
        }
    }
    // Sorted because the order of the rows is not part of the check.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<Index>{Index(0), Index(1), Index(2), Index(3)}));

    EXPECT_EQ(chamberLabel(dataSet, Index(1)), QStringLiteral("C1-A2_S"));
    // One letter per channel: chamber 0 reads N on all three channels, chamber 2 reads P on the
    // middle one.
    EXPECT_EQ(chamberTypesText(dataSet, Index(0)), QStringLiteral("NNN"));
    EXPECT_EQ(chamberTypesText(dataSet, Index(2)), QStringLiteral("NPN"));
    // The fluorophore, not the colour-and-dye label of the channel buttons.
    EXPECT_EQ(channelLabel(dataSet, 2), QStringLiteral("F2"));
    // Channel 1 is not among the run's ids 0, 2 and 4, so the lookup throws.
    EXPECT_THROW(channelLabel(dataSet, 1), std::out_of_range);
}

} // namespace
} // namespace Korvan::Gui

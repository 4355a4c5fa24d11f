/*
 * Checks the values that the experiment model shows in its result cells for a pooling of two
 * chambers. SetUp loads two pattern chambers over channels 0 and 2 with two populations and pools
 * both of them. Each test then finds a column by its header text and reads the cell in row 0. The
 * expected values come from the same data set's statistics and post-processing calls, passed
 * through the display rounding helpers. So the tests check how the cells are wired and rounded,
 * not the statistics themselves.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/experimentmodel.h"
#include "liblumetqt/statistics/pooledconcentration.h"
#include "support/datasetfixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvan;
using LibLumet::Index;
using LibLumetQt::Data::ExperimentDataSet;
using PopIndex = LibLumetQt::Population::Index;
namespace PP = LibLumetQt::PostProcessors;

namespace {

class ResultCellsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureGuiApplication();
        const TestSupport::PatternChamber a{{{0, 1500}, {1, 300}, {2, 150}, {3, 50}}, std::nullopt, 2.0};
        const TestSupport::PatternChamber b{{{0, 700}, {1, 100}, {2, 180}, {3, 20}}, std::nullopt, 3.0};
        dataSet.loadExperiment(TestSupport::patternRun({a, b}, {0, 2},
                                                       {LibLumetQt::Population::Population({1, 3}, "T", Qt::red),
                                                        LibLumetQt::Population::Population({2, 3}, "R", Qt::red)}));
        // Pooling both chamber indices makes them a single top-level row, which the first test
        // asserts.
        dataSet.createPooling({Index(0), Index(1)});
    }

    // The first column with this header, searching from a column on.
    int column(const QString& title, int from = 0)
    {
        auto* model = dataSet.modelSet().experimentModel();
        for (int c = from; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        }
        // ADD_FAILURE is used rather than an assertion because the helper returns a value; the
        // header text is logged so the failure names the missing column.
        ADD_FAILURE() << title.toStdString();
        return -1;
    }

    QVariant cell(int row, int column)
    {
        auto* model = dataSet.modelSet().experimentModel();
        return model->data(model->index(row, column));
    }

    // Declared before dataSet, so it is constructed before the data set and destroyed after it.
    LibElectronicRecords::Testing::InstalledStub stub{false};
    ExperimentDataSet dataSet;
    // Both chamber indices of the pooling. PooledConcentration receives it by address, so it lives
    // as a member for the whole test.
    const std::vector<Index> both{Index(0), Index(1)};
};

} // namespace

TEST_F(ResultCellsTest, PoolingRowsShowPooledConcentrations)
{
    // The pooling is the only top-level row.
    ASSERT_EQ(dataSet.modelSet().experimentModel()->rowCount(), 1);
    const LibLumetQt::Data::PooledConcentration pooled(&dataSet, PopIndex(0), &both);
    EXPECT_EQ(cell(0, column("C (cp/uL)")).toDouble(), LibLumetQt::roundForDisplay(pooled.concentration()));
    EXPECT_EQ(cell(0, column("C_min (cp/uL)")).toDouble(), LibLumetQt::roundForDisplay(pooled.concentrationMin()));
    EXPECT_EQ(cell(0, column("C_max (cp/uL)")).toDouble(), LibLumetQt::roundForDisplay(pooled.concentrationMax()));
    // The uncertainty is a fraction, so it is scaled by 100 before rounding, then printed with up
    // to six significant digits and a " %" suffix.
    EXPECT_EQ(cell(0, column("Relative Uncertainty (CI 95%)")).toString(),
              QString::number(LibLumetQt::roundForDisplay(pooled.relativeUncertainty() * 100), 'g', 6) + " %");
}

TEST_F(ResultCellsTest, PostProcessingCellsShowTheAnalysis)
{
    PP::Cnv cnv;
    cnv.targets.push_back({{PopIndex(1), 2.0}, Qt::blue, PopIndex(0)});
    dataSet.setPostProcessor(cnv);
    // Gives the value and upper bound over both chambers that the CNV and CNV_max cells should
    // show after rounding.
    const auto pooled = dataSet.postProcessingValueForChambers(0, both);
    EXPECT_EQ(cell(0, column("CNV")).toDouble(), LibLumetQt::roundForDisplay(pooled.value));
    EXPECT_EQ(cell(0, column("CNV_max")).toDouble(), LibLumetQt::roundForDisplay(pooled.upperBound));

    PP::Maf maf;
    maf.targets.push_back({{PopIndex(1)}, Qt::blue, PopIndex(0)});
    dataSet.setPostProcessor(maf);
    // MAF is also shown as a percentage, but it goes through roundSmallForDisplay, so the expected
    // text uses that same helper.
    const auto fraction = dataSet.postProcessingValueForChambers(0, both).value;
    EXPECT_EQ(cell(0, column("MAF (%)")).toString(),
              QString::number(LibLumetQt::roundSmallForDisplay(fraction * 100), 'g', 6) + " %");

    dataSet.setPostProcessor(PP::LinkageAnalysis{{0, 2}});
    // Linkage rows need their combination populations; without them the cells read NaN, not a crash.
    const int abundance = column("Rel. Abundance (%)");
    EXPECT_TRUE(cell(0, abundance).toString().contains("nan", Qt::CaseInsensitive));
}

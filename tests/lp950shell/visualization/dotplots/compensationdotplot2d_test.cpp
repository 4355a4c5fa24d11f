/*
 * Tests CompensationDotplot2d on a spillover run with channels 0 and 1, chamber types PN and NP,
 * and 20 droplets per chamber. select hands the plot chambers together with row ids made from the
 * same indexes, then redraws. Curve 0 holds the plain points and curve 1 the compensated preview,
 * which stays empty until a compensation is set. The tests cover colors and file names, point
 * order, identity and hand-worked matrices, refitting of the view, a matrix of the wrong size,
 * swapping channels and the help popup.
 */
#include "visualization/dotplots/compensationdotplot2d.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/spilloverfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

#include <gtest/gtest.h>

#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;

// Copies a curve's points in order; sample takes an int, hence the cast.
QVector<QPointF> samples(const QwtPlotCurve* curve)
{
    QVector<QPointF> points;
    for (std::size_t i = 0; i < curve->dataSize(); ++i)
        points.append(curve->sample(static_cast<int>(i)));
    return points;
}

class CompensationDotplot2dTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        TestSupport::SpilloverRun run;
        run.channels = {0, 1};
        run.chamberTypes = {L"PN", L"NP"};
        run.dropletsPerChamber = 20;
        dataSet->loadExperiment(TestSupport::spilloverRun(run));
    }

    void select(CompensationDotplot2d& plot, QList<Index> chambers)
    {
        QList<LibLumetQt::ExperimentMvc::RowId> rows;
        // Each Index converts to a RowId, one row per chamber.
        for (const auto chamber : chambers)
            rows.append(chamber);
        plot.onChamberSelectionChanged(chambers, rows);
        plot.redraw();
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
};

TEST_F(CompensationDotplot2dTest, WithoutPreviewOneLightCloudOfTheChambersInSelectionOrder)
{
    CompensationDotplot2d plot(dataSet.get(), 0, 1, nullptr);
    EXPECT_EQ(plot.curveColor(0), QColor("#B2B2B2"));
    EXPECT_EQ(plot.curveColor(1), QColor("#4B4F5D"));
    EXPECT_EQ(plot.fileNamePrefix(), QStringLiteral("compensation_plot_") + dataSet->channelName(0) + "_" + dataSet->channelName(1));
    // Chamber 1 is selected first, so points 0 to 19 are chamber 1's and points 20 to 39 are
    // chamber 0's, with x and y swapped between the two types.
    select(plot, {Index(1), Index(0)});
    const auto plain = samples(plot.curve(0));
    ASSERT_EQ(plain.size(), 40);
    EXPECT_EQ(plot.curve(1)->dataSize(), 0u);
    // Chamber 1's first positive droplet (the second of the chamber) comes first.
    EXPECT_EQ(plain[1], QPointF(100 + 490 - 1, 100 + 4900 - 1));
    EXPECT_EQ(plain[21], QPointF(100 + 4900 - 1, 100 + 490 - 1));
    EXPECT_FALSE(plot.isDirty());
}

TEST_F(CompensationDotplot2dTest, AnIdentityPreviewGivesTwoIdenticalCloudsTheDarkOneOnTop)
{
    CompensationDotplot2d plot(dataSet.get(), 0, 1, nullptr);
    plot.setCompensation(LibLumet::Compensation(2));
    // With the identity preview both clouds match point for point, and the preview is expected to
    // sit above the plain cloud.
    select(plot, {Index(0), Index(1)});
    EXPECT_EQ(samples(plot.curve(0)), samples(plot.curve(1)));
    EXPECT_EQ(plot.curve(0)->dataSize(), 40u);
    EXPECT_GT(plot.curve(1)->z(), plot.curve(0)->z());
}

TEST_F(CompensationDotplot2dTest, AKnownMatrixGivesTheHandComputedPoints)
{
    CompensationDotplot2d plot(dataSet.get(), 0, 1, nullptr);
    // Dye 0 spills 10 % into channel 1; t = 0: the compensated y is y - 0.1 x.
    plot.setCompensation(LibLumet::Compensation({1, 0.1, 0, 1, 0, 0}));
    select(plot, {Index(0)});
    const auto plain = samples(plot.curve(0));
    const auto previewed = samples(plot.curve(1));
    ASSERT_EQ(previewed.size(), plain.size());
    // The first droplets: a negative with ripple -2, a positive with ripple -1.
    EXPECT_EQ(previewed[0], QPointF(98, std::round(98 - 9.8)));
    EXPECT_EQ(previewed[1], QPointF(4999, 89));
    for (int i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(previewed[i].x(), plain[i].x());
        // Every preview point keeps its x, and its y is y - 0.1 x, floored at 0 and rounded.
        EXPECT_EQ(previewed[i].y(), std::round(std::max(0.0, plain[i].y() - 0.1 * plain[i].x()))) << i;
    }
    // A later matrix replaces the first one.
    plot.setCompensation(LibLumet::Compensation(2));
    plot.redraw();
    EXPECT_EQ(samples(plot.curve(1)), plain);
}

TEST_F(CompensationDotplot2dTest, ARedrawFitsTheViewToTheData)
{
    CompensationDotplot2d plot(dataSet.get(), 0, 1, nullptr);
    select(plot, {Index(0)});
    const auto fitted = plot.navigator()->currentBounds();
    // The view is squeezed to 0..10; a redraw must restore the fitted maxima, which are above
    // 4000.
    plot.navigator()->setBounds({0, 10, 0, 10});
    plot.redraw();
    const auto after = plot.navigator()->currentBounds();
    EXPECT_DOUBLE_EQ(after.xMax, fitted.xMax);
    EXPECT_DOUBLE_EQ(after.yMax, fitted.yMax);
    EXPECT_GT(after.xMax, 4000);
}

TEST_F(CompensationDotplot2dTest, APreviewOfAnotherSizeLeavesThePlotEmptyInsteadOfStopping)
{
    CompensationDotplot2d plot(dataSet.get(), 0, 1, nullptr);
    // A three-channel matrix on a two-channel plot must leave the plot dirty and both... the plain
    // curve empty, with no exception escaping.
    plot.setCompensation(LibLumet::Compensation(3));
    select(plot, {Index(0)});
    EXPECT_TRUE(plot.isDirty());
    EXPECT_EQ(plot.curve(0)->dataSize(), 0u);
}

TEST_F(CompensationDotplot2dTest, ChannelsAndHelp)
{
    TestSupport::ScriptedDialogs dialogs;
    CompensationDotplot2d plot(dataSet.get(), 0, 1, nullptr);
    // After the swap, chamber 0's second point has the coordinates chamber 1's had without the
    // swap.
    plot.setChannels(1, 0);
    select(plot, {Index(0)});
    EXPECT_EQ(samples(plot.curve(0))[1], QPointF(100 + 490 - 1, 100 + 4900 - 1));
    plot.displayHelpPopup();
    EXPECT_EQ(dialogs.last(TestSupport::ScriptedDialogs::Kind::Help).help.title, QStringLiteral("Help for CompensationDotplot2d"));
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

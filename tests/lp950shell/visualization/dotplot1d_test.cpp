/*
 * Checks Dotplot1d, which draws one threshold line per selected chamber from the experiment's
 * temporary zoning and writes released lines back, and ManualDotplot1d, whose single line reports
 * drags through a signal. make() builds two chambers of 100 and 50 droplets, sizes and shows the
 * plot, and feeds it the data set's axis parameters. select() then sets the chambers and redraws,
 * after which thresholds() holds the lines. Releases arrive either through onThresholdsMoved
 * directly or through the itemDoneBeingMoved signal. Results are read back from the temporary
 * zoning, the audit messages or the captured log.
 */
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/dotplots/manualdotplot1d.h"

#include "lp950shell/visualization/regulatedplotdata.h"
#include "lp950shell/visualization/testdotplot.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/plotdatasetfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitemthreshold.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <variant>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using Items = QList<ZoningEditor::PlotItemAbstract*>;

std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSetOf(std::vector<std::size_t> counts,
                                                               TestSupport::PlotFixture::Zoning zoning)
{
    // Done here because the ManualDotplot1d tests have no fixture to do it.
    TestSupport::ensureWidgetApplication();
    TestSupport::PlotFixture fixture;
    fixture.zoning = zoning;
    for (const auto count : counts)
        fixture.chambers.push_back(TestSupport::dropletsOfPattern(1, count));
    return TestSupport::plotDataSet(fixture);
}

class Dotplot1dTest : public ::testing::Test
{
protected:
    void make(TestSupport::PlotFixture::Zoning zoning, std::uint64_t channel = 0)
    {
        // 100 then 50 droplets, so chamber 0 spans x from 0 to 100 and chamber 1 spans x from 100
        // to 150.
        dataSet = dataSetOf({100, 50}, zoning);
        plot = std::make_unique<Dotplot1d>(dataSet.get(), channel, nullptr);
        plot->resize(600, 400);
        plot->updateAxis(LibLumetQt::Data::axisParametersOf(dataSet.get()));
        plot->show();
    }
    void select(std::vector<Index> chambers)
    {
        plot->setSelection(std::move(chambers), {});
        plot->redraw();
    }
    std::size_t temporaryThreshold(Index chamber) const
    {
        // Channel 0's threshold for the chamber in the temporary zoning, which is where released
        // lines are written.
        return LibLumetQt::Zoning::zoningThresholdOfChannel(dataSet->experiment().temporaryZoning(), 0, chamber);
    }

    // Declared first so that it outlives the plot: no dialog of a test ever waits for a user.
    TestSupport::ScriptedDialogs dialogs;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<Dotplot1d> plot;
};

TEST_F(Dotplot1dTest, OneLinePerChamberAcrossItsStretchAtItsOwnThreshold)
{
    make(TestSupport::PlotFixture::Zoning::Thresholds);
    auto& temporary = std::get<LibLumetQt::Zoning::PosNegThreshold>(dataSet->experiment().temporaryZoning());
    // Unlocked so that chamber 1 can take its own threshold while chamber 0 keeps 1000.
    temporary.setValuesLockedTogether(false);
    temporary.setThreshold(0, Index{1}, 2000);
    select({Index{0}, Index{1}});

    ASSERT_EQ(plot->thresholds().size(), 2U);
    const auto* first = plot->thresholds()[0];
    const auto* second = plot->thresholds()[1];
    EXPECT_EQ(first->value(), 1000.0);
    EXPECT_EQ(second->value(), 2000.0);
    // The reference stays at 1000 for both lines, even though chamber 1's value is 2000.
    EXPECT_EQ(first->referenceValue(), 1000.0);
    EXPECT_EQ(second->referenceValue(), 1000.0);
    EXPECT_EQ(first->boundingRect().left(), 0.0);
    EXPECT_EQ(first->boundingRect().right(), 100.0);
    EXPECT_EQ(second->boundingRect().left(), 100.0);
    EXPECT_EQ(second->boundingRect().right(), 150.0);
    EXPECT_EQ(first->z(), 30.0);
}

TEST_F(Dotplot1dTest, PolygonZoningShowsNoLine)
{
    make(TestSupport::PlotFixture::Zoning::Polygon);
    select({Index{0}, Index{1}});
    EXPECT_TRUE(plot->thresholds().empty());
}

TEST_F(Dotplot1dTest, AChannelTheZoningLacksShowsNoLineAndNoError)
{
    // A page makes its plots on channels 0, 1, 2 before it learns the experiment's 0, 2, 4.
    make(TestSupport::PlotFixture::Zoning::Thresholds, 1);
    select({Index{0}, Index{1}});
    plot->updateAxis(LibLumetQt::Data::axisParametersOf(dataSet.get()));
    // Channel 1 has no thresholds in the zoning, so no lines are drawn and no dialog is raised.
    EXPECT_TRUE(plot->thresholds().empty());
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(Dotplot1dTest, AReleasedLineWritesItsRoundedValueForItsChamber)
{
    make(TestSupport::PlotFixture::Zoning::Thresholds);
    std::get<LibLumetQt::Zoning::PosNegThreshold>(dataSet->experiment().temporaryZoning()).setValuesLockedTogether(false);
    select({Index{0}, Index{1}});
    // A drag past the top is stored as 20000, the axis maximum set here; updateAxes applies it
    // before the drags.
    plot->setAxisScale(QwtPlot::yLeft, 0, 20000);
    plot->updateAxes();
    const auto upper = 20000.0;
    struct Case
    {
        double to;
        std::size_t stored;
    };
    for (const auto& [to, stored] :
         {Case{1234.6, 1235}, Case{-20, 0}, Case{upper + 500, gsl::narrow<std::size_t>(std::llround(upper))}}) {
        auto* line = plot->thresholds()[1];
        line->setPosition(to);
        plot->onThresholdsMoved(Items{line});
        EXPECT_EQ(temporaryThreshold(Index{1}), stored) << to;
        EXPECT_EQ(temporaryThreshold(Index{0}), 1000U) << to;
    }
}

TEST_F(Dotplot1dTest, AValueRoundingBelowZeroWritesNothing)
{
    make(TestSupport::PlotFixture::Zoning::Thresholds);
    select({Index{0}});
    plot->setAxisScale(QwtPlot::yLeft, -2000, -1000);
    plot->updateAxes();
    auto* line = plot->thresholds()[0];
    line->setPosition(-1500);
    // -1500 lies inside this axis and rounds to a negative number, which gsl::narrow refuses for
    // the unsigned threshold; the call throws and the stored value stays at 1000.
    EXPECT_THROW(plot->onThresholdsMoved(Items{line}), gsl::narrowing_error);
    EXPECT_EQ(temporaryThreshold(Index{0}), 1000U);
}

TEST_F(Dotplot1dTest, AReleaseIsAuditedWithTheIntegerValue)
{
    make(TestSupport::PlotFixture::Zoning::Thresholds);
    // False leaves the right to analyse in place, so the lines stay unlocked, as the assertion
    // checks.
    Testing::RegulatedPlotData regulated(*dataSet, false);
    std::get<LibLumetQt::Zoning::PosNegThreshold>(dataSet->experiment().temporaryZoning()).setValuesLockedTogether(false);
    select({Index{0}, Index{1}});
    plot->setAxisScale(QwtPlot::yLeft, 0, 20000);
    plot->updateAxes();
    ASSERT_FALSE(plot->thresholds()[1]->isLocked());

    // Both lines in one gesture: one sentence each, in the chambers' selection order.
    plot->thresholds()[1]->setPosition(1234.6);
    plot->thresholds()[0]->setPosition(777.2);
    // The items list chamber 1 first, yet the audit below follows selection order, with chamber 0
    // first.
    emit plot->itemDoneBeingMoved(Items{plot->thresholds()[1], plot->thresholds()[0]});

    EXPECT_EQ(temporaryThreshold(Index{1}), 1235U);
    const auto sentence = [&](Index chamber, const std::wstring& value) {
        return L"Threshold of channel " + dataSet->channelName(0).toStdWString() + L" for chamber " +
               dataSet->experiment().chamber(chamber).displayName() + L" has a new position: " + value;
    };
    // Audit values are rounded integers: 777.2 is logged as 777 and 1234.6 as 1235.
    EXPECT_EQ(regulated.auditMessages(), (std::vector<std::wstring>{sentence(Index{0}, L"777"), sentence(Index{1}, L"1235")}));
}

TEST_F(Dotplot1dTest, WithoutTheRightToAnalyseTheLinesAreLockedAndWriteNothing)
{
    make(TestSupport::PlotFixture::Zoning::Thresholds);
    // True withholds the right, so every line is locked.
    Testing::RegulatedPlotData regulated(*dataSet, true);
    select({Index{0}, Index{1}});
    ASSERT_EQ(plot->thresholds().size(), 2U);
    EXPECT_TRUE(plot->thresholds()[0]->isLocked());

    plot->thresholds()[0]->setPosition(3000);
    emit plot->itemDoneBeingMoved(Items{plot->thresholds()[0]});
    EXPECT_EQ(temporaryThreshold(Index{0}), 1000U);
    EXPECT_TRUE(regulated.auditMessages().empty());
    // The line returns to the stored 1000 instead of staying at 3000.
    EXPECT_EQ(plot->thresholds()[0]->value(), 1000.0);
}

TEST_F(Dotplot1dTest, ANarrowingErrorInTheReleaseIsCaughtAndLogged)
{
    make(TestSupport::PlotFixture::Zoning::Thresholds);
    select({Index{0}});
    plot->setAxisScale(QwtPlot::yLeft, -2000, -1000);
    plot->updateAxes();
    plot->thresholds()[0]->setPosition(-1500);
    Testing::LogCapture log;
    // Through the signal, the narrowing error from -1500 is caught and logged rather than thrown,
    // and nothing is stored.
    emit plot->itemDoneBeingMoved(Items{plot->thresholds()[0]});
    EXPECT_EQ(temporaryThreshold(Index{0}), 1000U);
    EXPECT_NE(log.text().find("narrowing"), std::string::npos) << log.text();
}

TEST(ManualDotplot1d, StartsAt10000AndReportsDragsClampedAtZero)
{
    auto dataSet = dataSetOf({10}, TestSupport::PlotFixture::Zoning::Thresholds);
    ManualDotplot1d plot(dataSet.get(), 0, nullptr);
    // The single line starts at 10000.
    EXPECT_EQ(plot.threshold()->value(), 10000.0);
    // Only the first 23 characters of the prefix are checked.
    EXPECT_EQ(plot.fileNamePrefix().left(23), QStringLiteral("ManualDotplot1D_channel"));

    QSignalSpy moved(&plot, &ManualDotplot1d::thresholdMoved);
    plot.threshold()->setPosition(-40);
    emit plot.itemDoneBeingMoved(Items{plot.threshold()});
    ASSERT_EQ(moved.count(), 1);
    // A drag to -40 is reported as 0, and the line is kept at 0.
    EXPECT_EQ(moved.at(0).at(0).toDouble(), 0.0);
    EXPECT_EQ(plot.threshold()->value(), 0.0);

    plot.threshold()->setPosition(123.4);
    emit plot.itemDoneBeingMoved(Items{plot.threshold()});
    // Positive values pass through unrounded, unlike Dotplot1d's stored thresholds.
    EXPECT_EQ(moved.at(1).at(0).toDouble(), 123.4);
}

TEST(ManualDotplot1d, SetThresholdsMovesTheReferenceOnlyWhenAsked)
{
    auto dataSet = dataSetOf({10}, TestSupport::PlotFixture::Zoning::Thresholds);
    ManualDotplot1d plot(dataSet.get(), 0, nullptr);
    // The keys are channels: only channel 0 moves the line, and true also moves its reference.
    plot.setThresholds({{0, 3000}}, true);
    EXPECT_EQ(plot.threshold()->value(), 3000.0);
    EXPECT_EQ(plot.threshold()->referenceValue(), 3000.0);
    // Channel 2's entry is ignored, and false leaves the reference at 3000.
    plot.setThresholds({{0, 4000}, {2, 1}}, false);
    EXPECT_EQ(plot.threshold()->value(), 4000.0);
    EXPECT_EQ(plot.threshold()->referenceValue(), 3000.0);
    // A map without channel 0 throws out_of_range.
    EXPECT_THROW(plot.setThresholds({{2, 1}}, true), std::out_of_range);
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

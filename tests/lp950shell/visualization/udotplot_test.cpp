/*
 * Tests UDotPlot, the plot of a population's relative uncertainty against chamber concentration.
 * The formula test calls the static relativeUncertainty directly, while the fixture tests go
 * through the widget. The fixture builds a pattern run of 1000-droplet chambers, creates the plot,
 * spies on minUncertityFound and picks population 0. Each test then selects rows and forces a
 * redraw before it reads the curve, markers, limits and axis scales from the plot and its
 * decorations.
 */
#include "visualization/dotplots/udotplot.h"
#include "visualization/dotplots/uncertaintydecorations.h"

#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/datasetfixtures.h"
#include "support/populationfixtures.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using PopIndex = LibLumetQt::Population::Index;
using LibLumetQt::ExperimentMvc::RowId;

TEST(UDotPlotFormula, RelativeUncertaintyInPercent)
{
    struct Case
    {
        double p;
        double n;
        double expected;
    };
    // Each case is (fraction p, droplet count n, expected percentage), compared to 1e-9; the
    // streamed p names the failing case.
    for (const auto& c : {Case{0.5, 10000, 2.828044457768112}, Case{0.2, 1000, 13.89251342585537},
                          Case{0.01, 20000, 13.859360204520263}, Case{0.9, 500, 11.695001266470646}})
        EXPECT_NEAR(UDotPlot::relativeUncertainty(c.p, c.n), c.expected, 1e-9) << c.p;
    // With no positives the value is not finite, so callers must cope with infinity or NaN rather
    // than a number.
    EXPECT_FALSE(std::isfinite(UDotPlot::relativeUncertainty(0, 1000)));
    // Near p = 1 the upper end of the interval passes 1.
    EXPECT_FALSE(std::isfinite(UDotPlot::relativeUncertainty(0.9999, 100)));
}

class UDotPlotTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }

    // Builds one chamber per entry of positives and loads them as a run that a fresh plot then
    // shows.
    void load(const std::vector<std::size_t>& positives)
    {
        std::vector<TestSupport::PatternChamber> chambers;
        for (const auto count : positives) {
            TestSupport::PatternChamber chamber;
            // Every chamber holds 1000 droplets, count of them in class 1 and the rest in class 0;
            // with zones {1, 3, 5, 7} the class-1 droplets are the population's positives, as the
            // statistics checks below confirm (200 of 1000).
            chamber.counts = {{1, count}, {0, 1000 - count}};
            chambers.push_back(chamber);
        }
        auto population = TestSupport::withZones({1, 3, 5, 7});
        // The space in the name shows up as an underscore in the file name prefix and unchanged in
        // the axis title.
        population.name = QStringLiteral("two words");
        dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
        dataSet->loadExperiment(TestSupport::patternRun(chambers, {0, 2, 4}, {population}));
        plot = std::make_unique<UDotPlot>(dataSet.get());
        plot->resize(600, 400);
        // The spy is attached before the population is chosen, so a minimum emitted during
        // changePopulationId is recorded too.
        minima = std::make_unique<QSignalSpy>(plot.get(), &UDotPlot::minUncertityFound);
        plot->changePopulationId(PopIndex(0));
    }

    // Selects the given chambers, using the same number as both index and row id, then redraws at
    // once so the tests can read the result synchronously.
    void select(const std::vector<std::size_t>& chambers)
    {
        QList<Index> indexes;
        QList<RowId> rows;
        for (const auto c : chambers) {
            indexes.append(Index(c));
            rows.append(Index(c));
        }
        plot->onChamberSelectionChanged(indexes, rows);
        plot->forceRedraw();
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<UDotPlot> plot;
    std::unique_ptr<QSignalSpy> minima;
};

TEST_F(UDotPlotTest, OneRowShowsItsCurveMeasuredPointMinimumAndLimits)
{
    load({200, 50, 0});
    select({0});
    const auto* decorations = plot->decorations();
    ASSERT_NE(decorations, nullptr);
    // A single selected row draws a dense curve of more than 9000 samples.
    EXPECT_GT(plot->curve(0)->dataSize(), 9000u);
    EXPECT_EQ(decorations->backgroundCurves().size(), 3u);
    EXPECT_TRUE(decorations->measuredMarker().isVisible());
    const auto statistics = plot->rowStatistics(Index(0));
    EXPECT_NEAR(decorations->measuredMarker().xValue(), statistics.concentration, 1e-9);
    EXPECT_EQ(statistics.total, 1000u);
    EXPECT_EQ(statistics.positives, 200u);

    // The volume is rounded through float before the expected limits are built from it.
    const double v = static_cast<float>(plot->rowDropletVolume(Index(0)));
    const double n = 1000;
    // The lower limit is 3 / (n v): with n = 1000 it is 0.003 / v. Both limits are checked to a
    // relative 0.1 %.
    EXPECT_NEAR(decorations->lowerLimit().xValue(), 3 / (n * v), 1e-3 * 3 / (n * v));
    // The upper limit is the concentration at which the chance of a chamber having no negative
    // droplet reaches 0.05, solved for n droplets of volume v.
    const double upper = -std::log(1 - std::pow(0.05, 1 / n)) / v;
    EXPECT_NEAR(decorations->upperLimit().xValue(), upper, 1e-3 * upper);
    ASSERT_GE(minima->count(), 1);
    const auto minimum = minima->last().at(0).toPointF();
    // The found minimum is a strictly positive uncertainty.
    EXPECT_GT(minimum.y(), 0);
    // The curve comes sorted by concentration.
    EXPECT_LE(plot->curve(0)->sample(0).x(), plot->curve(0)->sample(1).x());
    EXPECT_EQ(plot->fileNamePrefix(), QStringLiteral("uncertainty_curve_two_words"));
}

TEST_F(UDotPlotTest, ARowWithoutPositivesHidesTheCrossAndScalesFromTheMinimum)
{
    // Row 1 has no positive droplets, so there is no measured point to mark.
    load({200, 0});
    select({1});
    const auto* decorations = plot->decorations();
    EXPECT_FALSE(decorations->measuredMarker().isVisible());
    ASSERT_GE(minima->count(), 1);
    const double minimumY = minima->last().at(0).toPointF().y();
    // The top of the y axis is 1.2 times the larger of the minimum and 20: a minimum of 15 gives
    // 24, a minimum of 30 gives 36.
    EXPECT_NEAR(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), std::max(minimumY, 20.0) * 1.2, 1e-6);
}

TEST_F(UDotPlotTest, TwoRowsShowOneDotPerRowWithPositivesAndNoCurve)
{
    load({200, 50, 0});
    // Row 2 has no positives, so only rows 0 and 1 get a marker.
    select({0, 1, 2});
    const auto* decorations = plot->decorations();
    EXPECT_EQ(plot->curve(0)->dataSize(), 0u);
    EXPECT_EQ(decorations->rowMarkers().size(), 2u);
    EXPECT_EQ(decorations->backgroundCurves().size(), 3u);
    // With several rows the y axis starts at 0 and ends 20 % above the highest marker.
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0.0);
    EXPECT_NEAR(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), decorations->maximumMarkerValue() * 1.2, 1e-9);
}

TEST_F(UDotPlotTest, TheScaleChangesOnlyTheBottomAxis)
{
    load({200});
    select({0});
    const auto points = plot->curve(0)->dataSize();
    // false selects the logarithmic bottom axis; the curve keeps its sample count and the left
    // axis keeps its title.
    plot->changeAxisScale(false);
    EXPECT_FALSE(plot->isLinear());
    EXPECT_EQ(plot->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Chamber Concentration (cp/uL - log)"));
    EXPECT_NE(dynamic_cast<const QwtLogScaleEngine*>(plot->axisScaleEngine(QwtPlot::xBottom)), nullptr);
    EXPECT_EQ(plot->curve(0)->dataSize(), points);
    EXPECT_EQ(plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Relative uncertainty (two words)"));
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

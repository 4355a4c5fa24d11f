/*
 * Checks ConcentrationPlotBar, which plots each selected chamber's diluted concentration for one
 * population as a marker with two interval curves, on a y axis that is either linear or
 * logarithmic. dataSetWith builds an experiment from per-chamber positive counts. show() rebuilds
 * the data set, plot and spy, then selects every chamber and chooses population 0, so the spy
 * exists before those calls emit the automatic-scale signal. Each test then reads the plot's
 * items, axes, titles or rendering, and compares derived values against the data set's own
 * statistics.
 */
#include "visualization/dotplots/concentrationplotbar.h"
#include "visualization/plotpagesupport.h"

#include "guisupport/widgetapplication.h"
#include "support/stubuserservice.h"
#include "support/datasetfixtures.h"
#include "support/populationfixtures.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

using LibLumet::Index;
using PopIndex = LibLumetQt::Population::Index;

// One chamber per entry: `positives` droplets positive in the first channel among 2000.
std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSetWith(const std::vector<std::size_t>& positives)
{
    std::vector<TestSupport::PatternChamber> chambers;
    for (const auto count : positives) {
        TestSupport::PatternChamber chamber;
        // Pattern 1 counts droplets positive in the first channel and pattern 0 counts the rest;
        // the subtraction is unsigned, so each entry must be at most 2000.
        chamber.counts = {{1, count}, {0, 2000 - count}};
        chambers.push_back(chamber);
    }
    auto population = TestSupport::withZones({1, 3, 5, 7});
    population.name = QStringLiteral("Pop A");
    auto dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
    dataSet->loadExperiment(TestSupport::patternRun(chambers, {0, 2, 4}, {population}));
    return dataSet;
}

class ConcentrationPlotBarTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }

    // May be called several times in one test: each call replaces the data set, plot and spy, so
    // counts and markers never carry over from an earlier case.
    void show(const std::vector<std::size_t>& positives)
    {
        dataSet = dataSetWith(positives);
        plot = std::make_unique<ConcentrationPlotBar>(dataSet.get());
        plot->resize(600, 400);
        spy = std::make_unique<QSignalSpy>(plot.get(), &ConcentrationPlotBar::axiscaleAutomaticallyChanged);
        QList<Index> chambers;
        QList<LibLumetQt::ExperimentMvc::RowId> rows;
        // Row ids take the same values as chamber indices, so position c + 1 on the x axis belongs
        // to chamber c in the tests below.
        for (std::size_t c = 0; c < positives.size(); ++c) {
            chambers.append(Index(c));
            rows.append(Index(c));
        }
        plot->onChamberSelectionChanged(chambers, rows);
        plot->changePopulationId(PopIndex(0));
    }

    double concentration(std::size_t chamber) const
    {
        return dataSet->populationStatistics(Index(chamber), PopIndex(0)).dilutedConcentration;
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<ConcentrationPlotBar> plot;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(ConcentrationPlotBarTest, TheAxisTurnsLogarithmicAboveARatioOf100)
{
    struct Case
    {
        std::size_t low;
        std::size_t high;
    };
    // With 2000 droplets and a Poisson estimate, 2 against 154 positives give a concentration
    // ratio near 80, and 2 against 226 give one near 120, one on each side of 100.
    for (const auto& c : {Case{2, 154}, Case{2, 226}}) {
        show({c.low, c.high});
        const bool log = concentration(1) / concentration(0) > 100;
        EXPECT_EQ(plot->isScaleLog(), log) << c.high;
        ASSERT_GE(spy->count(), 1);
        // The signal's first argument is true when the automatic choice is linear, the opposite of
        // the log flag.
        EXPECT_EQ(spy->last().at(0).toBool(), !log);
        EXPECT_EQ(dynamic_cast<const QwtLogScaleEngine*>(plot->axisScaleEngine(QwtPlot::yLeft)) != nullptr, log);
        EXPECT_EQ(plot->markerItem()->dataSize(), 2u);
        EXPECT_TRUE(plot->yAxisTitle().startsWith(QStringLiteral("Pop A C stock (cp/uL - "))) << plot->yAxisTitle().toStdString();
    }
    // Both cases really straddle the limit.
    show({2, 154});
    EXPECT_FALSE(plot->isScaleLog());
    show({2, 226});
    EXPECT_TRUE(plot->isScaleLog());
}

TEST_F(ConcentrationPlotBarTest, AZeroRowUnderLogKeepsItsLabelButLosesItsPointAndWhiskers)
{
    // Chamber 0 has no positive droplet, so its concentration is zero and has no place on a log
    // axis.
    show({0, 100, 300});
    EXPECT_TRUE(plot->isScaleLog());
    EXPECT_EQ(plot->markerItem()->dataSize(), 2u);
    for (auto* item : {plot->intervalItem1(), plot->intervalItem2()}) {
        // An interval sample's value is its x position; none may sit at x = 1, which is the zero
        // row.
        for (std::size_t i = 0; i < item->dataSize(); ++i)
            EXPECT_NE(item->sample(i).value, 1.0);
    }
    EXPECT_FALSE(plot->axisScaleDraw(QwtPlot::xBottom)->label(1).text().isEmpty());
}

TEST_F(ConcentrationPlotBarTest, AnInfiniteConcentrationKeepsItsLabelWithoutPointOrWhiskers)
{
    // Every droplet positive: the Poisson estimate is infinite.
    show({2000, 10});
    ASSERT_FALSE(std::isfinite(concentration(0)));
    EXPECT_EQ(plot->markerItem()->dataSize(), 1u);
    EXPECT_EQ(plot->markerItem()->sample(0).x(), 2.0);
    for (auto* item : {plot->intervalItem1(), plot->intervalItem2()}) {
        for (std::size_t i = 0; i < item->dataSize(); ++i)
            EXPECT_EQ(item->sample(i).value, 2.0);
    }
    EXPECT_FALSE(plot->axisScaleDraw(QwtPlot::xBottom)->label(1).text().isEmpty());
}

TEST_F(ConcentrationPlotBarTest, ThreeRowsGiveLabelledTicksThatZoomingKeeps)
{
    show({10, 20, 30});
    // The x axis spans 0 to rows + 1 with one major tick per row, so the outer rows have one unit
    // of room from each edge.
    const auto division = plot->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(division.lowerBound(), 0.0);
    EXPECT_EQ(division.upperBound(), 4.0);
    EXPECT_EQ(division.ticks(QwtScaleDiv::MajorTick), (QList<double>{1, 2, 3}));
    EXPECT_TRUE(division.ticks(QwtScaleDiv::MinorTick).isEmpty());
    const auto* draw = plot->axisScaleDraw(QwtPlot::xBottom);
    for (int position = 1; position <= 3; ++position) {
        // Each label is the data set's sorted row index of the chamber at position - 1, not the
        // position itself.
        const auto row = dataSet->sortedIndexOf(Index(static_cast<std::size_t>(position - 1)));
        EXPECT_EQ(draw->label(position).text(), row.toString());
    }
    EXPECT_TRUE(draw->label(1.5).text().isEmpty());

    plot->setAxisScale(QwtPlot::xBottom, 0.5, 2.5);
    plot->replot();
    // An angle delta of 120 is one wheel notch forward; after the event the ticks must stay on
    // whole rows and the zoomed lower bound must survive.
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(plot.get(), &wheel);
    const auto zoomed = plot->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(zoomed.ticks(QwtScaleDiv::MajorTick), (QList<double>{1, 2, 3}));
    EXPECT_EQ(zoomed.lowerBound(), 0.5);
}

TEST_F(ConcentrationPlotBarTest, EveryPointAndWhiskerLiesInsideTheAxisWithRoomAtBothEnds)
{
    const struct
    {
        const char* what;
        std::vector<std::size_t> positives;
        bool log;
    } cases[] = {
        {"linear", {10, 20, 30}, false},
        {"log", {2, 100, 600}, true},
        {"one row", {40}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show(c.positives);
        ASSERT_EQ(plot->isScaleLog(), c.log);
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        for (auto* item : {plot->intervalItem1(), plot->intervalItem2()}) {
            for (std::size_t i = 0; i < item->dataSize(); ++i) {
                lowest = std::min(lowest, item->sample(i).interval.minValue());
                highest = std::max(highest, item->sample(i).interval.maxValue());
            }
        }
        ASSERT_LT(lowest, highest);
        const auto range = plot->axisScaleDiv(QwtPlot::yLeft);
        EXPECT_GT(range.upperBound(), highest);
        EXPECT_LT(range.lowerBound(), lowest);
        EXPECT_GE(range.lowerBound(), 0.0);
        // The room is a share of what is shown, not a fixed amount.
        const auto scaled = [&](double v) { return c.log ? std::log10(v) : v; };
        const double span = scaled(highest) - scaled(lowest);
        // The top room stays under a fifth of the shown span, with a floor of 1; for example, a
        // log span of 2 decades allows less than 0.4 decade above the highest whisker.
        EXPECT_LT(scaled(range.upperBound()) - scaled(highest), 0.2 * std::max(span, 1.0));
    }
}

TEST_F(ConcentrationPlotBarTest, TheExportedAxisTitleIsDarkWhileTheWindowIsFrozen)
{
    // The plot is reparented into this window so that disabling the window disables the plot as
    // well.
    QWidget window;
    show({10, 40});
    plot->setParent(&window);
    window.show();
    // Exports run while the window is frozen: the plot is disabled with it.
    window.setEnabled(false);
    QwtPlotRenderer renderer;
    const QImage picture = PlotPages::renderPlotPicture(renderer, *plot);
    // The left axis' title runs along the left edge, before the tick labels.
    int darkest = 255;
    // The leftmost 1/25 of the picture must hold a pixel with gray below 100, so the title stays
    // dark even though the plot is disabled.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 25; ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    EXPECT_LT(darkest, 100);
    // Detached before the local window is destroyed, because a QWidget deletes its children and
    // the fixture's unique_ptr still owns the plot.
    plot->setParent(nullptr);
}

TEST_F(ConcentrationPlotBarTest, AnExplicitScaleAppliesAtOnceUntilTheNextAxisUpdate)
{
    show({2, 226});
    ASSERT_TRUE(plot->isScaleLog());
    const auto emitted = spy->count();
    // True forces a linear scale; the scale and title change at once, and no automatic-scale
    // signal is emitted.
    plot->changeAxisScale(true);
    EXPECT_FALSE(plot->isScaleLog());
    EXPECT_TRUE(plot->yAxisTitle().endsWith(QStringLiteral("linear)")));
    EXPECT_EQ(spy->count(), emitted);
    plot->redraw();
    EXPECT_FALSE(plot->isScaleLog());
    // A new axis update drops the explicit choice, so the next redraw returns to the automatic log
    // scale.
    plot->updateAxis({});
    plot->redraw();
    EXPECT_TRUE(plot->isScaleLog());

    // A zero concentration under an explicit log scale is dropped at once.
    show({0, 100});
    // Linear keeps the zero row's marker; switching to log drops it without waiting for a redraw.
    plot->changeAxisScale(true);
    EXPECT_EQ(plot->markerItem()->dataSize(), 2u);
    plot->changeAxisScale(false);
    EXPECT_EQ(plot->markerItem()->dataSize(), 1u);
    EXPECT_TRUE(plot->yAxisTitle().endsWith(QStringLiteral("log)")));
}

TEST_F(ConcentrationPlotBarTest, AYMinimumTypedAboveTheMaximumIsSwapped)
{
    show({10, 20});
    // The upper bound is set first, so the later lower bound of 50 lies above it, and the two are
    // swapped to give 10..50.
    plot->setYUpperBound(10);
    plot->setYLowerBound(50);
    const auto division = plot->axisScaleDiv(QwtPlot::yLeft);
    EXPECT_EQ(division.lowerBound(), 10.0);
    EXPECT_EQ(division.upperBound(), 50.0);
}

TEST_F(ConcentrationPlotBarTest, WithoutPopulationOnlyChambersRemainAndNothingIsDrawn)
{
    show({10, 20});
    EXPECT_EQ(plot->fileNamePrefix(), QStringLiteral("Concentration_graph_Pop_A"));
    // Clearing the population keeps the two chambers, removes the marker item and leaves no export
    // prefix; with the population set, the space in "Pop A" became an underscore.
    plot->changePopulationId(boost::none);
    EXPECT_EQ(plot->currentNbChambers(), 2);
    EXPECT_EQ(plot->markerItem(), nullptr);
    EXPECT_TRUE(plot->fileNamePrefix().isEmpty());
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

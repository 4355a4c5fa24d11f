#include "visualization/dotplots/heatmap.h"
#include "visualization/dotplots/heatmapcolormap.h"
#include "visualization/dotplots/heatmapdata.h"

#include "guisupport/widgetapplication.h"

#include <qwt_plot_spectrogram.h>

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

double smallestDensity(const HeatmapData& data)
{
    double smallest = 2;
    for (std::size_t r = 0; r < data.rows(); ++r)
        for (std::size_t c = 0; c < data.columns(); ++c)
            smallest = std::min(smallest, data.density(c, r));
    return smallest;
}

TEST(HeatmapData, SingleValidPointHoldsTheTopDensityInItsCell)
{
    // The points not counted still size the grid: floor(1.1 * 1000 / 10) + 1 = 111 cells a side,
    // so that the point's cell (50, 50) lies far from the mirrored border.
    const HeatmapData data({QPointF(500, 500), QPointF(-3, 1000), QPointF(1000, -3)}, 1);
    EXPECT_EQ(data.columns(), 111U);
    EXPECT_EQ(data.rows(), 111U);
    EXPECT_NEAR(data.density(50, 50), 1.0, 1e-6); // float precision
    EXPECT_DOUBLE_EQ(smallestDensity(data), 0.0);
    EXPECT_EQ(data.interval(Qt::ZAxis).minValue(), 0.0);
    EXPECT_EQ(data.interval(Qt::ZAxis).maxValue(), 1.0);
    EXPECT_FALSE(data.interval(Qt::XAxis).isValid());
    EXPECT_FALSE(data.interval(Qt::YAxis).isValid());
}

TEST(HeatmapData, ValueIsCappedByTheColourScale)
{
    const std::vector<QPointF> points{QPointF(500, 500), QPointF(-3, 1000), QPointF(1000, -3)};
    struct Case
    {
        std::size_t scale;
        double x;
        double y;
        double expected;
    };
    const std::vector<Case> cases{
        {1, 505, 505, 9.1},        // density 1, capped at 0.91, times 10
        {10, 505, 505, 1.0},       // capped at 0.01, times 100
        {1, -1, 505, 0.0},         // left of the origin
        {1, 505, -0.5, 0.0},       // below it
        {1, 1110, 505, 0.0},       // beyond 1.1 times the largest coordinate
        {1, 1e300, 505, 0.0},      // far beyond any cell index
        {1, 0, 0, 0.0},            // the smallest cell
    };
    for (const auto& c : cases) {
        const HeatmapData data(points, c.scale);
        EXPECT_NEAR(data.value(c.x, c.y), c.expected, 1e-9) << c.scale << " " << c.x << " " << c.y;
    }
}

TEST(HeatmapData, NothingCountedGivesZeroEverywhereNeverNan)
{
    for (const auto& points : {std::vector<QPointF>{}, std::vector<QPointF>{QPointF(-1, 5), QPointF(5, -1)}}) {
        const HeatmapData data(points, 3);
        EXPECT_EQ(data.value(0, 0), 0.0);
        EXPECT_EQ(data.value(5, 5), 0.0);
    }
    // One cell only: every cell equal, all 0 after the min-max step.
    const HeatmapData single({QPointF(2, 3), QPointF(4, 1)}, 1);
    EXPECT_EQ(single.columns(), 1U);
    EXPECT_EQ(single.value(2, 3), 0.0);
    EXPECT_FALSE(std::isnan(single.density(0, 0)));
}

TEST(HeatmapData, MoreThanAFloatCanCountInOneCellIsANarrowingError)
{
    const std::vector<QPointF> points((std::size_t{1} << 24) + 1, QPointF(1, 1));
    EXPECT_THROW(HeatmapData(points, 1), gsl::narrowing_error);
}

TEST(HeatmapColorMap, StopsAreThoseOfTheRamp)
{
    const HeatmapColorMap map;
    const QwtInterval unit(0.0, 1.0);
    struct Case
    {
        double at;
        QColor color;
    };
    for (const auto& c : {Case{0.0, QColor(255, 255, 255)}, Case{0.2, QColor(44, 200, 255)}, Case{0.65, QColor(80, 100, 255)},
                          Case{0.75, QColor(0, 179, 0)}, Case{0.9, QColor(255, 244, 51)}, Case{1.0, QColor(204, 10, 0)},
                          Case{-1.0, QColor(255, 255, 255)}, Case{9.1, QColor(204, 10, 0)}}) {
        EXPECT_EQ(QColor::fromRgba(map.rgb(unit, c.at)), c.color) << c.at;
    }
    EXPECT_EQ(map.format(), QwtColorMap::RGB);
}

TEST(Heatmap, VisibilityIsTheSpectrogramsAlpha)
{
    TestSupport::ensureWidgetApplication();
    QwtPlot plot;
    {
        Heatmap heatmap;
        heatmap.attach(&plot);
        EXPECT_FALSE(heatmap.isShown());
        EXPECT_EQ(heatmap.spectrogram()->alpha(), 0);
        EXPECT_EQ(heatmap.spectrogram()->plot(), &plot);
        heatmap.setPoints({QPointF(100, 100)});
        heatmap.setVisible(true);
        EXPECT_TRUE(heatmap.isShown());
        EXPECT_EQ(heatmap.spectrogram()->alpha(), 150);
        heatmap.setVisible(false);
        EXPECT_EQ(heatmap.spectrogram()->alpha(), 0);
        // The data stays in place while hidden.
        EXPECT_NE(heatmap.spectrogram()->data(), nullptr);
        EXPECT_EQ(heatmap.densityInterval().maxValue(), 1.0);
        EXPECT_FALSE(heatmap.isVisible());
    }
    // The holder took its spectrogram off the plot.
    EXPECT_TRUE(plot.itemList().isEmpty());
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

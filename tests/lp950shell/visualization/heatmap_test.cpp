/*
 * Tests the heatmap pieces, starting with HeatmapData. It bins points into 10-unit cells over a
 * grid that reaches 1.1 times the largest coordinate, blurs the counts and scales them into
 * densities in [0, 1]. It also tests HeatmapColorMap's colour stops, and Heatmap, which attaches a
 * spectrogram to a plot and shows or hides it through its alpha. The density test compares against
 * a dense reference built with the image library, including grids narrower than the blur kernel.
 * Edge cases cover points outside the grid, empty input, a single cell and a count too large for a
 * float.
 */
#include "visualization/dotplots/heatmap.h"
#include "visualization/dotplots/heatmapcolormap.h"
#include "visualization/dotplots/heatmapdata.h"

#include "guisupport/widgetapplication.h"

#include "libzavcore/image.h"

#include <qwt_plot_spectrogram.h>

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::Gui::Visualization::Dotplots {
namespace {

double smallestDensity(const HeatmapData& data)
{
    // Starts at 2, above any density in [0, 1], so any cell lowers it.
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
    // The z interval spans the normalized densities, while the x and y intervals are left invalid.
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
    // Every case builds the same 111 by 111 grid. So (505, 505) falls in cell (50, 50), the
    // point's own cell, and x = 1110 gives cell 111, one past the last.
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
    // Both inputs leave no counted point: an empty list, and points each with one negative
    // coordinate.
    for (const auto& points : {std::vector<QPointF>{}, std::vector<QPointF>{QPointF(-1, 5), QPointF(5, -1)}}) {
        const HeatmapData data(points, 3);
        EXPECT_EQ(data.value(0, 0), 0.0);
        EXPECT_EQ(data.value(5, 5), 0.0);
    }
    // One cell only: every cell equal, all 0 after the min-max step.
    const HeatmapData single({QPointF(2, 3), QPointF(4, 1)}, 1);
    // The largest coordinate is 4, so the grid has floor(1.1 * 4 / 10) + 1 = 1 cell a side.
    EXPECT_EQ(single.columns(), 1U);
    EXPECT_EQ(single.value(2, 3), 0.0);
    EXPECT_FALSE(std::isnan(single.density(0, 0)));
}

// The density over the whole grid as the image library computes it: counts in every cell, a dense
// 31 x 31 Gaussian blur with the reflect-101 border, min-max into [0, 1].
LibImageProcessing::Image denseDensity(const std::vector<QPointF>& points, std::size_t columns, std::size_t rows)
{
    auto counts = LibImageProcessing::filledImage({columns, rows}, 0.0);
    for (const auto& p : points) {
        // Points with a negative coordinate are skipped, as they are in HeatmapData.
        if (p.x() < 0 || p.y() < 0)
            continue;
        // The cell index is the coordinate divided by 10 and truncated; for example, (363, 272)
        // lands in cell (36, 27).
        const LibImageProcessing::PixelPosition cell{static_cast<std::size_t>(p.x() / 10), static_cast<std::size_t>(p.y() / 10)};
        counts.setValue(cell, static_cast<float>(counts.value(cell) + 1));
    }
    return LibImageProcessing::normalize(LibImageProcessing::gaussianBlur(counts, 31, 5.0), 0.0, 1.0);
}

TEST(HeatmapData, DensityEqualsTheDenseBlurOfTheCounts)
{
    std::uint32_t state = 12345;
    const auto next = [&state](double largest) {
        // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525U + 1013904223U;
        // The top 24 bits divided by 2^24 give a fraction in [0, 1), which is then scaled by
        // largest.
        return largest * static_cast<double>(state >> 8) / static_cast<double>(1U << 24);
    };
    const auto scattered = [&](std::size_t count, double largestX, double largestY) {
        std::vector<QPointF> points;
        for (std::size_t i = 0; i < count; ++i)
            points.emplace_back(next(largestX), next(largestY));
        // The appended corner point fixes the largest coordinates, so the grid size does not
        // depend on the random draws.
        points.emplace_back(largestX, largestY);
        return points;
    };
    struct Case
    {
        const char* name;
        std::vector<QPointF> points;
    };
    std::vector<Case> cases{
        {"cells on every border", {QPointF(0, 0), QPointF(399, 0), QPointF(0, 299), QPointF(363, 272), QPointF(200, 150),
                                   QPointF(5, 150), QPointF(200, 5), QPointF(-4, 3)}},
        {"grid narrower than the kernel, mirrored again and again",
         {QPointF(0, 0), QPointF(0, 0), QPointF(0, 0), QPointF(75, 45), QPointF(30, 3)}},
        {"a single row", {QPointF(0, 0), QPointF(30, 0), QPointF(500, 0)}},
        {"a single column", {QPointF(0, 40), QPointF(0, 0), QPointF(5, 900)}},
        {"every cell reached by the kernel (no blurred cell at 0)",
         {QPointF(50, 50), QPointF(250, 50), QPointF(50, 250), QPointF(250, 250), QPointF(363, 272)}},
        {"rows split over several tasks", scattered(3000, 900, 3000)},
        {"empty rows and columns between clusters", {QPointF(10, 10), QPointF(12, 11), QPointF(1500, 2900), QPointF(1490, 2950),
                                                     QPointF(40, 2990), QPointF(1600, 20)}},
    };
    for (const auto& c : cases) {
        const HeatmapData data(c.points, 1);
        // The reference is built on the grid size HeatmapData chose, and the two must agree cell
        // by cell within 1e-5.
        const auto expected = denseDensity(c.points, data.columns(), data.rows());
        ASSERT_EQ(expected.cols(), data.columns()) << c.name;
        ASSERT_EQ(expected.rows(), data.rows()) << c.name;
        double worst = 0;
        for (std::size_t r = 0; r < data.rows(); ++r)
            for (std::size_t col = 0; col < data.columns(); ++col)
                worst = std::max(worst, std::abs(data.density(col, r) - expected.value({col, r})));
        EXPECT_LT(worst, 1e-5) << c.name;
    }
}

TEST(HeatmapData, MoreThanAFloatCanCountInOneCellIsANarrowingError)
{
    // Puts 2^24 + 1 points, all in cell (0, 0). That count has no exact float value, so narrowing
    // it throws.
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
    // Values below 0 take the first stop's colour, and values above 1 take the last stop's colour.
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
        // A new heatmap attached to the plot starts hidden, with alpha 0.
        EXPECT_EQ(heatmap.spectrogram()->alpha(), 0);
        EXPECT_EQ(heatmap.spectrogram()->plot(), &plot);
        heatmap.setPoints({QPointF(100, 100)});
        heatmap.setVisible(true);
        EXPECT_TRUE(heatmap.isShown());
        // Shown means an alpha of 150.
        EXPECT_EQ(heatmap.spectrogram()->alpha(), 150);
        heatmap.setVisible(false);
        EXPECT_EQ(heatmap.spectrogram()->alpha(), 0);
        // The data stays in place while hidden.
        EXPECT_NE(heatmap.spectrogram()->data(), nullptr);
        // A single point gives a density range that tops out at 1.
        EXPECT_EQ(heatmap.densityInterval().maxValue(), 1.0);
        EXPECT_FALSE(heatmap.isVisible());
    }
    // The holder took its spectrogram off the plot.
    EXPECT_TRUE(plot.itemList().isEmpty());
}

} // namespace
} // namespace Korvan::Gui::Visualization::Dotplots

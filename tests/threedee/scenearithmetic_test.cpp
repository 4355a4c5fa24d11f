/*
 * Tests the arithmetic behind the 3D view. It covers rounding axis bounds and deriving tick
 * labels, mapping data onto a 0..100 cube and keeping the points inside it, building wireframe
 * segments for zone volumes, wheel zoom and window fitting of the frustum, and packing vertex and
 * index buffers. The tick cases are parameterised over ranges, including ones whose bounds
 * coincide or are reversed.
 */
#include "threedee/scenearithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace Korvan::ThreeDee;
using Korvan::LibLumetQt::AxisParameter;
using Korvan::LibLumetQt::Zoning::ZoneVolume;

namespace {

QList<AxisParameter> axes(std::uint64_t min, std::uint64_t max)
{
    QList<AxisParameter> list;
    for (std::uint64_t channel = 0; channel < 3; ++channel)
        list << AxisParameter{channel, QStringLiteral("C%1").arg(channel), {}, min, max};
    return list;
}

// A range given to the axes, its expected rounded bounds and its six expected labels.
struct TickCase
{
    std::uint64_t min;
    std::uint64_t max;
    AxisBounds bounds;
    QStringList labels;
};

// gtest uses this to print a failing case as its range.
void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << "(" << c.min << ", " << c.max << ")";
}

class TickLabels : public ::testing::TestWithParam<TickCase>
{
};

TEST_P(TickLabels, RunFromTheRoundedLowerToTheRoundedUpperBoundInFiveSteps)
{
    const TickCase& c = GetParam();
    EXPECT_EQ(roundedAxisBounds(c.min, c.max), c.bounds);
    // All three axes share one range, so each must give the same labels.
    const SceneMapping mapping = sceneMappingOf(axes(c.min, c.max));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(tickLabels(mapping.scale[axis], mapping.offset[axis]), c.labels) << "axis " << axis;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, TickLabels,
    ::testing::Values(TickCase{0, 70000, {0, 70000}, {"0", "14000", "28000", "42000", "56000", "70000"}},
                      TickCase{120, 950, {100, 1000}, {"100", "280", "460", "640", "820", "1000"}},
                      // Rounded bounds that coincide get a range of 100 instead of a division by zero.
                      TickCase{0, 0, {0, 100}, {"0", "20", "40", "60", "80", "100"}},
                      TickCase{500, 500, {500, 600}, {"500", "520", "540", "560", "580", "600"}},
                      TickCase{4000, 1000, {4000, 4100}, {"4000", "4020", "4040", "4060", "4080", "4100"}}),
    [](const ::testing::TestParamInfo<TickCase>& info) {
        // Builds the case name, for example "From120To950".
        return "From" + std::to_string(info.param.min) + "To" + std::to_string(info.param.max);
    });

TEST(SceneMapping, PutsTheRoundedBoundsOnTheCubesFaces)
{
    const SceneMapping mapping = sceneMappingOf(axes(120, 950));
    const QVector3D low = mapping.toScene(QVector3D(100, 100, 100));
    const QVector3D high = mapping.toScene(QVector3D(1000, 1000, 1000));
    for (int axis = 0; axis < 3; ++axis) {
        // 120..950 rounds to 100..1000, so 100 maps onto 0 and 1000 onto 100.
        EXPECT_NEAR(low[axis], 0.0F, 1e-4F);
        EXPECT_NEAR(high[axis], 100.0F, 1e-4F);
    }
}

TEST(SceneMapping, KeepsPointsInTheHalfOpenCubeOnly)
{
    const SceneMapping mapping = sceneMappingOf(axes(0, 100));
    // The cube is half-open: a coordinate of 100 drops a point, 99.5 keeps it, and 150 lies
    // outside.
    const std::vector<QVector3D> data{{0, 0, 0}, {100, 50, 50}, {50, 100, 50}, {50, 50, 100}, {99.5F, 99.5F, 99.5F},
                                      {50, 50, 150}};
    const QVector<QVector3D> kept = visibleScenePoints(data, mapping);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0], QVector3D(0, 0, 0));
    EXPECT_EQ(kept[1], QVector3D(99.5F, 99.5F, 99.5F));
}

TEST(SceneMapping, DropsNothingAtTheUpperBoundOfAWideAxisButThePointOnIt)
{
    const SceneMapping mapping = sceneMappingOf(axes(0, 70000));
    // 70000 maps to exactly 100 and is excluded, while 69999 maps to about 99.9986.
    EXPECT_FALSE(insideCube(mapping.toScene(QVector3D(70000, 1, 1))));
    EXPECT_TRUE(insideCube(mapping.toScene(QVector3D(69999, 1, 1))));
    EXPECT_TRUE(insideCube(mapping.toScene(QVector3D(0, 0, 0))));
}

ZoneVolume box(const QPolygonF& base)
{
    // A polygon in channels 0 and 1, extruded from 200 to 800 along the third channel; on 0..1000
    // axes that is z from 20 to 80.
    return ZoneVolume{0, 1, base, 200, 800};
}

TEST(WireframeEdges, ABoxHasTwelveEdgesWhetherOrNotItsOutlineRepeatsTheFirstCorner)
{
    const SceneMapping mapping = sceneMappingOf(axes(0, 1000));
    const QPolygonF open(QVector<QPointF>{QPointF(100, 100), QPointF(500, 100), QPointF(500, 400), QPointF(100, 400)});
    // The rectangle's outline repeats its first corner, making five points but still four sides.
    const QPolygonF closed = QPolygonF(QRectF(QPointF(100, 100), QPointF(500, 400)));
    ASSERT_EQ(closed.size(), 5);
    EXPECT_EQ(wireframeEdges(box(open), {0, 1, 2}, mapping).size(), 12U);
    EXPECT_EQ(wireframeEdges(box(closed), {0, 1, 2}, mapping).size(), 12U);
}

TEST(WireframeEdges, RunClosingEdgeFirstThenEachVertexAtLowerUpperAndUpright)
{
    const SceneMapping mapping = sceneMappingOf(axes(0, 1000));
    const QPolygonF triangle(QVector<QPointF>{QPointF(100, 100), QPointF(500, 100), QPointF(500, 400)});
    const auto edges = wireframeEdges(box(triangle), {0, 1, 2}, mapping);
    ASSERT_EQ(edges.size(), 9U);
    // The last vertex (500, 400) maps to (50, 40). Each vertex contributes the edge from the
    // previous vertex at the lower and then the upper level, followed by its own upright edge; the
    // first vertex's previous vertex is the last one.
    EXPECT_EQ(edges[0], (Segment{{50, 40, 20}, {10, 10, 20}}));
    EXPECT_EQ(edges[1], (Segment{{50, 40, 80}, {10, 10, 80}}));
    EXPECT_EQ(edges[2], (Segment{{10, 10, 20}, {10, 10, 80}}));
    EXPECT_EQ(edges[3], (Segment{{10, 10, 20}, {50, 10, 20}}));
    EXPECT_EQ(edges[5], (Segment{{50, 10, 20}, {50, 10, 80}}));
}

TEST(WireframeEdges, FollowTheAxesTheZoneChannelsAreOnAndClampIntoTheCube)
{
    const SceneMapping mapping = sceneMappingOf(axes(0, 1000));
    // A polygon in (channel 5, channel 7) with channel 7 on X and channel 5 on Z.
    const ZoneVolume polygon{5, 7, QPolygonF(QVector<QPointF>{QPointF(100, 300), QPointF(2000, 300)}), 0, 65535};
    // Axis X is channel 7, Y is channel 3 and Z is channel 5; channel 3 is not a zone channel, so
    // the 0..65535 extent runs along Y and is clamped to 0..100.
    const auto edges = wireframeEdges(polygon, {7, 3, 5}, mapping);
    ASSERT_EQ(edges.size(), 6U);
    // Vertex (100, 300): channel 5 = 100 on Z, channel 7 = 300 on X, Y from 0 to the clamped top;
    // vertex (2000, 300) lies beyond Z and is clamped onto the cube's face.
    EXPECT_EQ(edges[2], (Segment{{30, 0, 10}, {30, 100, 10}}));
    EXPECT_EQ(edges[5], (Segment{{30, 0, 100}, {30, 100, 100}}));
}

TEST(WireframeEdges, NoneWhenAZoneChannelIsNotOnAnAxis)
{
    const SceneMapping mapping = sceneMappingOf(axes(0, 1000));
    const ZoneVolume polygon{5, 9, QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(2, 2), QPointF(3, 1)}), 0, 65535};
    EXPECT_TRUE(wireframeEdges(polygon, {5, 3, 4}, mapping).empty());
    // An empty outline gives no edges.
    EXPECT_TRUE(wireframeEdges(ZoneVolume{0, 1, QPolygonF(), 0, 1}, {0, 1, 2}, mapping).empty());
}

TEST(Frustum, ThreeForwardWheelStepsShrinkTheExtentsToThreeQuartersCubed)
{
    Frustum f = defaultFrustum();
    for (int i = 0; i < 3; ++i)
        f = wheelZoomed(f, 120);
    const float expected = 100.0F * 0.75F * 0.75F * 0.75F;
    EXPECT_FLOAT_EQ(f.right, expected);
    EXPECT_FLOAT_EQ(f.left, -expected);
    EXPECT_FLOAT_EQ(f.top, expected);
    EXPECT_FLOAT_EQ(f.bottom, -expected);
    // Zooming leaves the near and far planes alone.
    EXPECT_FLOAT_EQ(f.nearPlane, 0.1F);
    EXPECT_FLOAT_EQ(f.farPlane, 10000.0F);
    // A zero or backward step both widen the default extent of 100 by half, to 150.
    EXPECT_FLOAT_EQ(wheelZoomed(defaultFrustum(), 0).right, 150.0F);
    EXPECT_FLOAT_EQ(wheelZoomed(defaultFrustum(), -120).right, 150.0F);
}

TEST(Frustum, WidensAlongTheLongerSideOfTheWindow)
{
    const Frustum wide = fittedToWindow(faceFrustum(), QSize(200, 100));
    // faceFrustum has extents of 70; a 2:1 window doubles the width, so right becomes 140 while
    // top stays at 70.
    EXPECT_FLOAT_EQ(wide.right, 140.0F);
    EXPECT_FLOAT_EQ(wide.top, 70.0F);
    const Frustum tall = fittedToWindow(faceFrustum(), QSize(100, 200));
    EXPECT_FLOAT_EQ(tall.right, 70.0F);
    EXPECT_FLOAT_EQ(tall.top, 140.0F);
    // A zero dimension leaves the frustum unchanged instead of dividing by it.
    EXPECT_EQ(fittedToWindow(faceFrustum(), QSize(0, 0)), faceFrustum());
    EXPECT_EQ(fittedToWindow(faceFrustum(), QSize(300, 0)), faceFrustum());
}

TEST(BufferLayout, TwelveBytesAVertexAndFourAnIndex)
{
    const QByteArray vertices = packedVertices({{1, 2, 3}, {4, 5, 6}});
    // Two vertices of three 4-byte floats each make 24 bytes.
    ASSERT_EQ(vertices.size(), 24);
    const auto* floats = reinterpret_cast<const float*>(vertices.constData());
    EXPECT_EQ(floats[0], 1.0F);
    EXPECT_EQ(floats[5], 6.0F);
    const QByteArray indices = packedIndices({1, 1, 2, 2, 0});
    // Five 4-byte indices make 20 bytes.
    ASSERT_EQ(indices.size(), 20);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(indices.constData())[2], 2U);
}

} // namespace

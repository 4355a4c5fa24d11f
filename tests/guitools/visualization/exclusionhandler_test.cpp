/*
 * Tests the polygon-drawing gesture of PolygonCreator through two subclasses whose hooks only
 * record or store what they receive, then tests ExclusionHandler against a real QGraphicsScene.
 * RecordingCreator logs hook names to pin down the order in which onMousePress and onMouseMove
 * call the hooks. VertexCreator keeps point lists to check which points a committed polygon gets.
 * SceneHandler supplies two droplets and adds items to and removes items from its scene, so the
 * tests can check the exclusion polygons and the items left after clicks, commits, cancels and
 * clears.
 */
#include "guitools/visualization/exclusionhandler.h"

#include "guisupport/widgetapplication.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvan::LumetGui::Tarnwell::Visualization {
namespace {

using Point = LibUtils::Polygon::Point;

// Records the hooks the driver calls; a polygon is in progress between a first vertex and a
// commit or discard.
class RecordingCreator : public PolygonCreator
{
public:
    // In progress from the first add. discardPolygon resets the count but commitPolygon does not,
    // and the expected lists show a discard after each commit, which brings this back to false.
    bool isCreatingPolygon() const override { return vertices > 0; }
    std::vector<std::string> calls;
    int vertices = 0;

protected:
    void addFloatingVertex(QPointF) override
    {
        calls.push_back("add");
        ++vertices;
    }
    void commitPolygon() override { calls.push_back("commit"); }
    void placeFloatingVertex(QPointF) override { calls.push_back("place"); }
    void moveFloatingVertex(QPointF) override { calls.push_back("move"); }
    void discardPolygon() override
    {
        calls.push_back("discard");
        vertices = 0;
    }
    void onClickWithoutPolygon(QPointF) override { calls.push_back("plain"); }
    // Counts only add calls: two ctrl-clicks leave 2, so the closing plain click commits, while
    // one ctrl-click leaves 1 and the plain click discards.
    bool hasTooFewVertices() const override { return vertices < 2; }
    void createQuickPolygon(QPointF) override { calls.push_back("quick"); }
};

TEST(PolygonCreator, GestureCallsTheHooksInOrder)
{
    struct Case
    {
        std::string name;
        std::vector<std::pair<bool, bool>> clicks; // extend, quick
        std::vector<std::string> calls;
        bool lastReturn;
    };
    // Read press by press, a ctrl-click while idle calls add, a ctrl-click during creation calls
    // place and then add, and a plain click during creation calls place and then commit or
    // discard. Only the plain click while idle without shift returns false.
    const std::vector<Case> cases{
        {"plain while idle", {{false, false}}, {"plain"}, false},
        {"three vertices", {{true, false}, {true, false}, {false, false}},
         {"add", "place", "add", "place", "commit", "discard"}, true},
        {"two vertices are dropped", {{true, false}, {false, false}}, {"add", "place", "discard"}, true},
        {"shift while idle", {{false, true}}, {"quick"}, true},
        {"ctrl wins over shift", {{true, true}}, {"add"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCreator creator;
        bool last = false;
        for (const auto& [extend, quick] : c.clicks)
            last = creator.onMousePress(QPointF(1, 1), extend, quick);
        EXPECT_EQ(creator.calls, c.calls);
        EXPECT_EQ(last, c.lastReturn);
    }
}

TEST(PolygonCreator, MovesFollowOnlyAPolygonInProgress)
{
    RecordingCreator creator;
    // With no polygon in progress the move reaches no hook.
    creator.onMouseMove(QPointF(2, 2));
    EXPECT_TRUE(creator.calls.empty());
    creator.onMousePress(QPointF(1, 1), true, false);
    creator.onMouseMove(QPointF(2, 2));
    creator.cancelPolygonCreation();
    // The move after one ctrl-click goes to moveFloatingVertex, and cancelling discards.
    EXPECT_EQ(creator.calls, (std::vector<std::string>{"add", "move", "discard"}));
    EXPECT_FALSE(creator.isCreatingPolygon());
}

// Keeps its vertices as a drawing surface does: the fixed ones and the floating one.
class VertexCreator : public PolygonCreator
{
public:
    bool isCreatingPolygon() const override { return !vertices.empty(); }
    std::vector<QPointF> vertices;
    std::vector<std::vector<QPointF>> committed;

protected:
    // The first vertex is pushed twice, once as a fixed copy and once as the floating copy that
    // moves and place overwrite. Each later add pushes a fresh floating vertex after place has
    // fixed the previous one.
    void addFloatingVertex(QPointF point) override
    {
        if (vertices.empty())
            vertices.push_back(point);
        vertices.push_back(point);
    }
    void commitPolygon() override { committed.push_back(vertices); }
    void placeFloatingVertex(QPointF point) override { vertices.back() = point; }
    void moveFloatingVertex(QPointF point) override { vertices.back() = point; }
    void discardPolygon() override { vertices.clear(); }
    void onClickWithoutPolygon(QPointF) override {}
    // Counts the floating vertex: after the closing place, a polygon of three clicks holds 3
    // points and one of two clicks holds 2.
    bool hasTooFewVertices() const override { return vertices.size() < 3; }
    void createQuickPolygon(QPointF) override {}
};

TEST(PolygonCreator, TwoCtrlClicksAndAPlainClickCommitTheThreeClickedVertices)
{
    VertexCreator creator;
    creator.onMousePress(QPointF(1, 1), true, false);
    // The move turns the floating copy of (1,1) into (5,5); the next ctrl-click's place replaces
    // it with (2,2), so (5,5) never reaches the committed polygon.
    creator.onMouseMove(QPointF(5, 5));
    creator.onMousePress(QPointF(2, 2), true, false);
    creator.onMousePress(QPointF(3, 3), false, false);
    ASSERT_EQ(creator.committed.size(), 1u);
    EXPECT_EQ(creator.committed[0], (std::vector<QPointF>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(creator.isCreatingPolygon());

    creator.onMousePress(QPointF(1, 1), true, false);
    // After the place the list is [(1,1), (2,2)], only 2 points, so this polygon is discarded and
    // committed keeps its one entry.
    creator.onMousePress(QPointF(2, 2), false, false);
    EXPECT_EQ(creator.committed.size(), 1u);
    EXPECT_FALSE(creator.isCreatingPolygon());
}

TEST(PolygonCreatorDeathTest, CancellingWhileIdleIsAProgrammingError)
{
    // The threadsafe style runs the death-test child by re-executing the test binary instead of
    // only forking the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingCreator creator;
    // The empty pattern accepts any output; only the death of the process is checked.
    EXPECT_DEATH(creator.cancelPolygonCreation(), "");
}

// A host scene with two drawn droplets of radius 7.
class SceneHandler : public ExclusionHandler
{
public:
    std::optional<QPointF> dropletAt(QPointF point) const override
    {
        for (const auto& centre : droplets)
            if (QLineF(centre, point).length() < 0.9 * 7)
                return centre;
        return std::nullopt;
    }
    void addItemToScene(QGraphicsItem* item) override { scene.addItem(item); }
    void removeItemFromScene(QGraphicsItem* item) override { scene.removeItem(item); }

    using ExclusionHandler::onMousePress;

    QGraphicsScene scene;
    std::vector<QPointF> droplets{{20, 20}, {50, 20}};
};

class ExclusionHandlerTest : public ::testing::Test
{
protected:
    // Comma expression: the application is made while this member is initialised, which comes
    // before handler, declared after it, is constructed.
    bool applicationReady = (TestSupport::ensureWidgetApplication(), true);
    SceneHandler handler;
};

TEST_F(ExclusionHandlerTest, RightClickOnADropletTogglesItsOctagon)
{
    handler.onMousePress(QPointF(21.4, 19.2), false, false);
    auto polygons = handler.exclusionPolygons();
    ASSERT_EQ(polygons.size(), 1u);
    // Built around the droplet's centre, not the clicked point: the axis points are 6 away, the
    // diagonal ones at (±4, ±4), starting at (20, 26).
    const std::vector<Point> octagon{{20, 26}, {24, 24}, {26, 20}, {24, 16}, {20, 14}, {16, 16}, {14, 20}, {16, 24}};
    EXPECT_EQ(polygons.front(), LibUtils::Polygon(octagon));
    EXPECT_EQ(handler.scene.items().size(), 1);

    // A click inside the existing octagon removes it instead of adding a second one.
    handler.onMousePress(QPointF(20, 20), false, false);
    EXPECT_TRUE(handler.exclusionPolygons().empty());
    EXPECT_TRUE(handler.scene.items().isEmpty());

    // Neither a polygon nor a droplet: nothing.
    handler.onMousePress(QPointF(90, 90), false, false);
    EXPECT_TRUE(handler.exclusionPolygons().empty());
}

TEST_F(ExclusionHandlerTest, ClickInsideOverlappingPolygonsRemovesTheOlder)
{
    const LibUtils::Polygon first(std::vector<Point>{{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    const LibUtils::Polygon second(std::vector<Point>{{10, 10}, {60, 10}, {60, 60}, {10, 60}});
    handler.addExclusionPolygon(first);
    handler.addExclusionPolygon(second);
    // (30, 30) lies in both squares; only the one added first is removed.
    handler.onMousePress(QPointF(30, 30), false, false);
    const auto polygons = handler.exclusionPolygons();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons.front(), second);
}

TEST_F(ExclusionHandlerTest, CtrlClicksBuildAPolygonClosedByAPlainClick)
{
    handler.onMousePress(QPointF(100, 100), true, false);
    handler.onMouseMove(QPointF(130, 104));
    // The expected polygon has whole-number vertices: (140.4, 100.2) is kept as (140, 100) and,
    // later, (100, 139.6) as (100, 140).
    handler.onMousePress(QPointF(140.4, 100.2), true, false);
    handler.onMousePress(QPointF(140, 140), true, false);
    EXPECT_TRUE(handler.isCreatingPolygon());
    EXPECT_EQ(handler.scene.items().size(), 3);
    handler.onMousePress(QPointF(100, 139.6), false, false);
    EXPECT_FALSE(handler.isCreatingPolygon());
    const auto polygons = handler.exclusionPolygons();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons.front(), LibUtils::Polygon(std::vector<Point>{{100, 100}, {140, 100}, {140, 140}, {100, 140}}));
    // Only the finished polygon stays on the scene.
    EXPECT_EQ(handler.scene.items().size(), 1);
}

TEST_F(ExclusionHandlerTest, TwoVerticesOrACancelLeaveNothing)
{
    handler.onMousePress(QPointF(100, 100), true, false);
    // Two vertices are too few, so the polygon is dropped and its items leave the scene.
    handler.onMousePress(QPointF(140, 100), false, false);
    EXPECT_TRUE(handler.exclusionPolygons().empty());
    EXPECT_TRUE(handler.scene.items().isEmpty());

    handler.onMousePress(QPointF(100, 100), true, false);
    handler.onMousePress(QPointF(140, 100), true, false);
    handler.cancelPolygonCreation();
    EXPECT_TRUE(handler.scene.items().isEmpty());
}

TEST_F(ExclusionHandlerTest, ClearingRemovesFinishedPolygonsOnly)
{
    handler.excludeAround(QPoint(20, 20));
    handler.excludeAround(QPoint(50, 20));
    handler.onMousePress(QPointF(100, 100), true, false);
    // The polygon still in progress keeps its one item on the scene and stays in creation.
    handler.clearExclusionItems();
    EXPECT_EQ(handler.exclusionItemCount(), 0);
    EXPECT_EQ(handler.scene.items().size(), 1);
    EXPECT_TRUE(handler.isCreatingPolygon());
    // Ends the creation before the fixture is torn down.
    handler.cancelPolygonCreation();
}

TEST_F(ExclusionHandlerTest, PolygonsAreYellowAndFilledAtAlphaHundred)
{
    handler.excludeAround(QPoint(20, 20));
    auto* item = handler.polygonItemAt(QPointF(20, 20));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pen().color(), QColor(Qt::yellow));
    // Yellow at alpha 100 out of 255 for the fill; the outline is opaque yellow.
    EXPECT_EQ(item->brush().color(), QColor(255, 255, 0, 100));
    // (80, 80) lies outside the octagon around (20, 20), so no item is found there.
    EXPECT_EQ(handler.polygonItemAt(QPointF(80, 80)), nullptr);
}

} // namespace
} // namespace Korvan::LumetGui::Tarnwell::Visualization

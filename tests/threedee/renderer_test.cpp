/*
 * Tests the 3D Renderer window without ever showing it, reading back its scene entities,
 * materials, camera and frustum through accessors. SetUp builds a fresh 400×400 renderer for each
 * test. Each test drives it through public setters or through synthetic Qt events sent straight to
 * the window. TearDown delivers the render thread's start-up call before the fixture destroys the
 * renderer. A separate contracts suite checks that inputs of the wrong size end the process.
 */
#include "support/datasetfixtures.h"
#include "threedee/line.h"
#include "threedee/pointbillboard.h"
#include "threedee/billboardgeometry.h"
#include "threedee/renderer.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QCylinderMesh>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DExtras/QText2DEntity>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace Korvan::ThreeDee;
using Korvan::LibLumetQt::AxisParameter;
namespace Zoning = Korvan::LibLumetQt::Zoning;

namespace {

class RendererScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Renderer is a window, so a GUI application has to exist before one is constructed.
        Korvan::TestSupport::ensureGuiApplication();
        renderer = std::make_unique<Renderer>();
        // A square window keeps the lens extents equal to the stored frustum; the resize test
        // relies on starting from 400×400.
        renderer->resize(400, 400);
    }

    // The window goes only after Qt 3D's queued start-up call, as under a running event loop.
    void TearDown() override { Renderer::deliverRenderThreadStartUp(); }

    // Three axes on channels 0, 1 and 2, all with the same range; tests change a single entry when
    // they need different bounds.
    static QList<AxisParameter> axes(std::uint64_t min, std::uint64_t max)
    {
        return {AxisParameter{0, "FAM", {}, min, max}, AxisParameter{1, "HEX", {}, min, max},
                AxisParameter{2, "ROX", {}, min, max}};
    }

    // Keeps the order of the entities, so label lists compare position by position.
    static QStringList texts(const std::vector<Qt3DExtras::QText2DEntity*>& entities)
    {
        QStringList list;
        for (auto* entity : entities)
            list << entity->text();
        return list;
    }

    // sendEvent delivers synchronously, so the assertions right after it already see the event's
    // effect.
    void send(QEvent* event) { QCoreApplication::sendEvent(renderer.get(), event); }

    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererScene, StartsWithPlaceholderTextsAndTheDefaults)
{
    EXPECT_EQ(renderer->axisTitle(0)->text(), "X Axis");
    EXPECT_EQ(renderer->axisTitle(1)->text(), "Y Axis");
    EXPECT_EQ(renderer->axisTitle(2)->text(), "Z Axis");
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(texts(renderer->tickLabels(axis)), QStringList({".", ".", ".", ".", ".", "."}));
    EXPECT_EQ(renderer->getPointSize(), 3.0F);
    EXPECT_EQ(renderer->getLineWidth(), 4.0F);
    EXPECT_TRUE(renderer->isBackgroundWhite());
    EXPECT_EQ(renderer->axisMeshes().size(), 3U);
    // Six tick marks on each of the three axes.
    EXPECT_EQ(renderer->tickMarks().size(), 18U);
    EXPECT_EQ(renderer->frustum(), defaultFrustum());
    EXPECT_EQ(renderer->camera()->lens()->projectionType(), Qt3DRender::QCameraLens::OrthographicProjection);
    EXPECT_EQ(renderer->camera()->position(), QVector3D(150, 150, 150));
    // Nothing has been drawn yet, so there is no image to return.
    EXPECT_TRUE(renderer->renderAsImage().isNull());
}

TEST_F(RendererScene, AWindowNeverShownFreesItsScene)
{
    // A QPointer becomes null when its object is deleted, which shows whether destroying the
    // renderer also frees these entities.
    const QPointer<Qt3DCore::QEntity> root = renderer->rootEntity();
    const QPointer<Qt3DExtras::QText2DEntity> title = renderer->axisTitle(0);
    Renderer::deliverRenderThreadStartUp();
    renderer.reset();
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(title.isNull());
}

TEST_F(RendererScene, NewAxesGiveTitlesAndTickLabels)
{
    QList<AxisParameter> list = axes(0, 70000);
    list[1].min = 120;
    list[1].max = 950;
    renderer->udpdateAxis(list);
    EXPECT_EQ(renderer->axisTitle(0)->text(), "FAM (x)");
    EXPECT_EQ(renderer->axisTitle(1)->text(), "HEX (y)");
    EXPECT_EQ(renderer->axisTitle(2)->text(), "ROX (z)");
    EXPECT_EQ(texts(renderer->tickLabels(0)), (QStringList{"0", "14000", "28000", "42000", "56000", "70000"}));
    // The Y range 120..950 is rounded outward to 100..1000, so the step is (1000 - 100) / 5 = 180.
    EXPECT_EQ(texts(renderer->tickLabels(1)), (QStringList{"100", "280", "460", "640", "820", "1000"}));

    // A zero-width range rounds to coinciding bounds; no label may come out as "nan" from dividing
    // by that empty range.
    renderer->udpdateAxis(axes(0, 0));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FALSE(texts(renderer->tickLabels(axis)).join(' ').contains("nan"));
}

TEST_F(RendererScene, AxisColoursGoToTitlesAndRods)
{
    // Colours go by axis index, to both the title text and the ambient colour of the axis rod's
    // material.
    renderer->udpdateAxisColors({Qt::red, Qt::green, Qt::blue});
    EXPECT_EQ(renderer->axisTitle(0)->color(), QColor(Qt::red));
    EXPECT_EQ(renderer->axisMaterial(1)->ambient(), QColor(Qt::green));
    EXPECT_EQ(renderer->axisMaterial(2)->ambient(), QColor(Qt::blue));
}

TEST_F(RendererScene, AClusterKeepsThePointsInsideTheCubeInOrder)
{
    renderer->udpdateAxis(axes(0, 100));
    // With axes 0..100 the scene coordinates equal the data. (100, 10, 10) lies on the upper bound
    // and (50, 50, 101) lies beyond it, so only the first and third points are kept, in input
    // order.
    renderer->addCluster({{0, 0, 0}, {100, 10, 10}, {20, 30, 40}, {50, 50, 101}}, QColor("#4B4F5D"));
    // An empty cluster is still added, with a vertex count of zero.
    renderer->addCluster({}, Qt::red);
    ASSERT_EQ(renderer->clusters().size(), 2U);
    PointBillBoard* cluster = renderer->clusters().front();
    EXPECT_EQ(cluster->geometry()->count(), 2);
    // The vertex buffer holds three packed floats per point, so the first six floats are the two
    // kept points.
    const auto* floats = reinterpret_cast<const float*>(cluster->geometry()->vertexBuffer()->data().constData());
    EXPECT_EQ((std::vector<float>(floats, floats + 6)), (std::vector<float>{0, 0, 0, 20, 30, 40}));
    EXPECT_EQ(renderer->clusters().back()->geometry()->count(), 0);

    renderer->setPointSize(6.0F);
    // The point size applies to clusters that already exist, as a square billboard.
    EXPECT_EQ(cluster->billboardSize(), QSizeF(6, 6));
    renderer->clearClusters();
    EXPECT_TRUE(renderer->clusters().empty());
}

TEST_F(RendererScene, ABoxZoneGivesTwelveWireframeLinesAndAZoneOffTheAxesNone)
{
    renderer->udpdateAxis(axes(0, 1000));
    std::vector<Zoning::ZoneShapePtr> shapes;
    // Channel 1 reaches 65535, beyond the axis maximum of 1000; the box still yields its 4 lower,
    // 4 upper and 4 upright edges.
    shapes.push_back(std::make_unique<Zoning::ZoneShape>(
        Zoning::RangeBox{{{0, {0, 400}}, {1, {400, 65535}}, {2, {0, 400}}}}));
    renderer->addVolumes(std::move(shapes));
    ASSERT_EQ(renderer->volumeLines().size(), 12U);
    // New lines take the current line width, 4 by default.
    EXPECT_EQ(renderer->volumeLines().front()->thickness(), 4.0F);

    std::vector<Zoning::ZoneShapePtr> offAxes;
    offAxes.push_back(std::make_unique<Zoning::ZoneShape>(
        Zoning::PolygonShape{0, 5, QPolygonF(QVector<QPointF>{{1, 1}, {5, 1}, {3, 4}})}));
    // A box over other channels than the shown ones has no place here either.
    offAxes.push_back(std::make_unique<Zoning::ZoneShape>(Zoning::RangeBox{{{4, {0, 10}}, {5, {0, 10}}}}));
    // A null shape is skipped.
    offAxes.push_back(nullptr);
    renderer->addVolumes(std::move(offAxes));
    // Nothing is left from the first call either, so addVolumes replaces the earlier lines rather
    // than adding to them.
    EXPECT_TRUE(renderer->volumeLines().empty());
}

TEST_F(RendererScene, APolygonZoneOnTwoAxisChannelsIsAPrismOverTheWholeThirdAxis)
{
    renderer->udpdateAxis(axes(0, 1000));
    std::vector<Zoning::ZoneShapePtr> shapes;
    shapes.push_back(std::make_unique<Zoning::ZoneShape>(
        Zoning::PolygonShape{2, 0, QPolygonF(QVector<QPointF>{{100, 100}, {500, 100}, {300, 400}})}));
    renderer->addVolumes(std::move(shapes));
    // A triangle gives 3 lower, 3 upper and 3 upright edges; channel 1, the third axis, is not a
    // zone channel, so the prism spans it entirely.
    EXPECT_EQ(renderer->volumeLines().size(), 9U);
}

TEST_F(RendererScene, WheelStepsZoomAndADoubleClickRestoresTheDefaultView)
{
    for (int i = 0; i < 3; ++i) {
        // An angle delta of 120 is one forward wheel notch; each notch scales the extents by 0.75.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        send(&wheel);
    }
    // 100 × 0.75³ = 42.1875.
    EXPECT_FLOAT_EQ(renderer->frustum().right, 100.0F * 0.75F * 0.75F * 0.75F);
    EXPECT_FLOAT_EQ(renderer->camera()->lens()->top(), 100.0F * 0.75F * 0.75F * 0.75F);

    // The face view swaps in faceFrustum and turns the camera's up vector onto X.
    renderer->setCameraFaceXZ();
    EXPECT_EQ(renderer->frustum(), faceFrustum());
    EXPECT_EQ(renderer->camera()->upVector(), QVector3D(1, 0, 0));

    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    // A double click restores the default frustum, camera position and view centre together.
    send(&doubleClick);
    EXPECT_EQ(renderer->frustum(), defaultFrustum());
    EXPECT_EQ(renderer->camera()->position(), QVector3D(150, 150, 150));
    EXPECT_EQ(renderer->camera()->viewCenter(), QVector3D(0, 0, 0));
}

TEST_F(RendererScene, TheProjectionFollowsTheWindowShape)
{
    renderer->resize(800, 400);
    // The window is never shown, so the resize event is sent by hand to reach the renderer's
    // handler.
    QResizeEvent resize(QSize(800, 400), QSize(400, 400));
    send(&resize);
    // The longer side is widened by the aspect ratio: 100 × 800 / 400 = 200 across, while top
    // stays at 100.
    EXPECT_FLOAT_EQ(renderer->camera()->lens()->right(), 200.0F);
    EXPECT_FLOAT_EQ(renderer->camera()->lens()->top(), 100.0F);
    // Only the lens is fitted to the window; the stored frustum keeps its default values.
    EXPECT_EQ(renderer->frustum(), defaultFrustum());
}

TEST_F(RendererScene, ALineWidthOfTenGivesRodsOfRadiusOneAndKeepsTickMarks)
{
    renderer->setLineWidth(10.0F);
    for (auto* mesh : renderer->axisMeshes())
        EXPECT_FLOAT_EQ(mesh->radius(), 1.0F);
    // Tick marks keep a thickness of 1 whatever the line width.
    for (Line* tick : renderer->tickMarks())
        EXPECT_EQ(tick->thickness(), 1.0F);
    EXPECT_EQ(renderer->getLineWidth(), 10.0F);
}

TEST_F(RendererScene, AClickReportsItselfAndLeavesTheCursorStackAsFound)
{
    QSignalSpy clicks(renderer.get(), &Renderer::notifyClick);
    // The cursor checks below rely on starting with an empty override cursor stack.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button, button, Qt::NoModifier);
        send(&press);
        // The cursor shape is checked only for left and right presses.
        if (button != Qt::MiddleButton) {
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(),
                      button == Qt::LeftButton ? Qt::SizeAllCursor : Qt::ClosedHandCursor);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button, Qt::NoButton, Qt::NoModifier);
        send(&release);
        // Each release must pop whatever its press pushed, so the stack is empty again after every
        // button.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(RendererScene, TheBackgroundAlternatesBetweenWhiteAndBlack)
{
    renderer->toggleBackgroundColor();
    EXPECT_FALSE(renderer->isBackgroundWhite());
    EXPECT_EQ(renderer->backgroundColor(), QColor(Qt::black));
    // Toggling the background does not show the window.
    EXPECT_FALSE(renderer->isVisible());
    renderer->toggleBackgroundColor();
    EXPECT_TRUE(renderer->isBackgroundWhite());
}

TEST_F(RendererScene, LabelsTurnTowardTheCamera)
{
    renderer->setCameraFaceYX();
    // The expected rotation looks along (50, 50, 100) with Y up; qFuzzyCompare tolerates float
    // rounding.
    const QQuaternion expected = QQuaternion::fromDirection(QVector3D(50, 50, 100), QVector3D(0, 1, 0));
    auto* transform = renderer->axisTitle(0)->findChild<Qt3DCore::QTransform*>();
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(qFuzzyCompare(transform->rotation(), expected));
}

using RendererContracts = RendererScene;

TEST_F(RendererContracts, TwoAxisColoursOrTwoAxesStopTheProgram)
{
    // The threadsafe style re-runs the test binary in the child process, which is safer when Qt
    // has already started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(renderer->udpdateAxisColors({Qt::red, Qt::green}), "");
    // mid(0, 2) keeps only the first two of the three axes.
    EXPECT_DEATH(renderer->udpdateAxis(axes(0, 1).mid(0, 2)), "");
}

} // namespace

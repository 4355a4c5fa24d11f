/*
 * Tests the 3D primitives: the buffers and count signals of LineGeometry and BillboardGeometry,
 * the Line entity's renderer, material parameters and shader technique, and PointBillBoard
 * entities including an empty one. Each test calls ensureGuiApplication first and parents its
 * entities to a root entity owned by the fixture. Helpers find an entity's component by type and
 * read material parameters by name.
 */
#include "threedee/billboardgeometry.h"
#include "support/datasetfixtures.h"
#include "threedee/line.h"
#include "threedee/linegeometry.h"
#include "threedee/pointbillboard.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Korvan::ThreeDee;

namespace {

class Primitives : public ::testing::Test
{
protected:
    void SetUp() override { Korvan::TestSupport::ensureGuiApplication(); }
    // Entities created with root.get() as parent are owned through Qt's parent-child tree, so the
    // plain new calls in the tests are released when the fixture is destroyed.
    std::unique_ptr<Qt3DCore::QEntity> root = std::make_unique<Qt3DCore::QEntity>();
};

// Returns the first component of type T, or null; qobject_cast yields null for components of any
// other type.
template <typename T>
T* componentOf(Qt3DCore::QEntity* entity)
{
    for (Qt3DCore::QComponent* component : entity->components()) {
        if (auto* typed = qobject_cast<T*>(component))
            return typed;
    }
    return nullptr;
}

// Returns an empty QVariant for an unknown name, so a misspelt parameter fails the comparison
// instead of crashing.
QVariant parameterValue(Qt3DRender::QMaterial* material, const QString& name)
{
    for (Qt3DRender::QParameter* parameter : material->parameters()) {
        if (parameter->name() == name)
            return parameter->value();
    }
    return {};
}

// Keeps the material's own order, so comparing against a list also checks the parameter order.
QStringList parameterNames(Qt3DRender::QMaterial* material)
{
    QStringList names;
    for (Qt3DRender::QParameter* parameter : material->parameters())
        names << parameter->name();
    return names;
}

TEST_F(Primitives, ALineUploadsThreeVerticesAndTheAdjacencyStrip)
{
    LineGeometry geometry;
    QSignalSpy counts(&geometry, &LineGeometry::countChanged);
    geometry.upload({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, {1, 1, 2, 2, 0});

    // Three positions of three 4-byte floats: 3 × 3 × 4 = 36 bytes.
    EXPECT_EQ(geometry.vertexBuffer()->data().size(), 36);
    const QByteArray indices = geometry.indexBuffer()->data();
    // Five 32-bit indices take 5 × 4 = 20 bytes. The size is asserted before the raw read so the
    // pointer stays inside the buffer.
    ASSERT_EQ(indices.size(), 20);
    const auto* index = reinterpret_cast<const std::uint32_t*>(indices.constData());
    EXPECT_EQ((std::vector<std::uint32_t>(index, index + 5)), (std::vector<std::uint32_t>{1, 1, 2, 2, 0}));
    // countChanged fires once and carries the vertex count 3, while count() reports the 5 indices.
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 3);
    EXPECT_EQ(geometry.count(), 5);
    EXPECT_EQ(geometry.property("count").toInt(), 5);
    EXPECT_EQ(geometry.indexAttribute()->buffer(), geometry.indexBuffer());
    EXPECT_EQ(geometry.indexAttribute()->count(), 5U);
    EXPECT_EQ(geometry.indexAttribute()->vertexBaseType(), Qt3DRender::QAttribute::UnsignedInt);
    EXPECT_EQ(geometry.positionAttribute()->name(), Qt3DRender::QAttribute::defaultPositionAttributeName());
    EXPECT_EQ(geometry.positionAttribute()->vertexSize(), 3U);
    EXPECT_EQ(geometry.attributes().size(), 2);
}

TEST_F(Primitives, ALineEntityCarriesItsEndsThicknessColourAndAFloatMiterLimit)
{
    auto* line = new Line({1, 2, 3}, {4, 5, 6}, QColor(250, 200, 0), 4.0F, root.get(), QSizeF(640, 480));
    auto* geometry = line->findChild<LineGeometry*>();
    ASSERT_NE(geometry, nullptr);
    const auto* floats = reinterpret_cast<const float*>(geometry->vertexBuffer()->data().constData());
    // The first vertex is the origin and the two ends follow: nine floats for three points.
    EXPECT_EQ((std::vector<float>(floats, floats + 9)), (std::vector<float>{0, 0, 0, 1, 2, 3, 4, 5, 6}));

    auto* renderer = componentOf<Qt3DRender::QGeometryRenderer>(line);
    ASSERT_NE(renderer, nullptr);
    // Line strips with adjacency match the lines_adjacency input of the geometry shader checked in
    // the next test.
    EXPECT_EQ(renderer->primitiveType(), Qt3DRender::QGeometryRenderer::LineStripAdjacency);
    EXPECT_EQ(renderer->geometry(), geometry);

    Qt3DRender::QMaterial* material = line->material();
    EXPECT_EQ(parameterNames(material), (QStringList{"WIN_SCALE", "MITER_LIMIT", "THICKNESS", "lineColor"}));
    EXPECT_EQ(parameterValue(material, "WIN_SCALE").toSizeF(), QSizeF(640, 480));
    // MITER_LIMIT has to be a float rather than a double to match the shader's uniform float
    // declaration.
    EXPECT_EQ(parameterValue(material, "MITER_LIMIT").userType(), QMetaType::Float);
    EXPECT_EQ(parameterValue(material, "MITER_LIMIT").toFloat(), -1.0F);
    EXPECT_EQ(parameterValue(material, "THICKNESS").userType(), QMetaType::Float);
    EXPECT_EQ(line->thickness(), 4.0F);
    EXPECT_EQ(parameterValue(material, "lineColor").value<QColor>(), QColor(250, 200, 0));

    // Resizing updates the existing WIN_SCALE parameter in place.
    line->setWindowSize(QSizeF(800, 600));
    EXPECT_EQ(parameterValue(material, "WIN_SCALE").toSizeF(), QSizeF(800, 600));
}

TEST_F(Primitives, TheShaderPassLoadsAllThreeStagesForOpenGl31Core)
{
    auto* line = new Line({0, 0, 0}, {1, 1, 1}, Qt::red, 1.0F, root.get(), QSizeF(10, 10));
    const auto techniques = line->material()->effect()->techniques();
    ASSERT_EQ(techniques.size(), 1);
    Qt3DRender::QTechnique* technique = techniques.front();
    // Exactly one technique is expected: OpenGL 3.1 core profile with the forward rendering-style
    // key.
    EXPECT_EQ(technique->graphicsApiFilter()->profile(), Qt3DRender::QGraphicsApiFilter::CoreProfile);
    EXPECT_EQ(technique->graphicsApiFilter()->majorVersion(), 3);
    EXPECT_EQ(technique->graphicsApiFilter()->minorVersion(), 1);
    ASSERT_EQ(technique->filterKeys().size(), 1);
    EXPECT_EQ(technique->filterKeys().front()->name(), "renderingStyle");
    EXPECT_EQ(technique->filterKeys().front()->value().toString(), "forward");
    ASSERT_EQ(technique->renderPasses().size(), 1);
    Qt3DRender::QShaderProgram* program = technique->renderPasses().front()->shaderProgram();
    ASSERT_NE(program, nullptr);
    // Checks only markers in each stage's text: the vertex version line, the geometry stage's
    // adjacency input and miter uniform, and the fragment colour uniform.
    EXPECT_TRUE(program->vertexShaderCode().startsWith("#version 150"));
    EXPECT_TRUE(program->geometryShaderCode().contains("lines_adjacency"));
    EXPECT_TRUE(program->geometryShaderCode().contains("uniform float MITER_LIMIT"));
    EXPECT_TRUE(program->fragmentShaderCode().contains("lineColor"));
}

TEST_F(Primitives, ABillboardOfNPointsEmitsNAndIsLiftedAboveItsData)
{
    BillboardGeometry geometry;
    QSignalSpy counts(&geometry, &BillboardGeometry::countChanged);
    geometry.upload({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 4);
    // countChanged carries the point count 4, and the buffer holds 4 × 3 × 4 = 48 bytes.
    EXPECT_EQ(geometry.vertexBuffer()->data().size(), 48);

    auto* cluster = new PointBillBoard(std::vector<QVector3D>{{1, 2, 3}, {4, 5, 6}}, QColor("#A6539B"), 3.0F,
                                       root.get(), QSizeF(300, 200));
    EXPECT_EQ(cluster->geometry()->count(), 2);
    auto* renderer = componentOf<Qt3DRender::QGeometryRenderer>(cluster);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->primitiveType(), Qt3DRender::QGeometryRenderer::Points);
    EXPECT_EQ(renderer->vertexCount(), 2);
    // The entity's transform lifts it 1.5 along y, above its data.
    EXPECT_EQ(componentOf<Qt3DCore::QTransform>(cluster)->translation(), QVector3D(0, 1.5F, 0));
    auto* material = componentOf<Qt3DRender::QMaterial>(cluster);
    EXPECT_EQ(parameterNames(material), (QStringList{"diffuseColor", "WIN_SCALE", "BB_SIZE"}));
    EXPECT_EQ(parameterValue(material, "diffuseColor").value<QColor>(), QColor("#A6539B"));
    // The size is one float applied to both sides, so 3 gives 3 × 3.
    EXPECT_EQ(cluster->billboardSize(), QSizeF(3, 3));

    cluster->setBillboardSize(7.5F);
    cluster->setWindowSize(QSizeF(50, 60));
    // Changing the billboard size and the window size after construction updates both getters.
    EXPECT_EQ(cluster->billboardSize(), QSizeF(7.5, 7.5));
    EXPECT_EQ(cluster->windowSize(), QSizeF(50, 60));
}

TEST_F(Primitives, AnEmptyClusterStillMakesAnEntity)
{
    // An empty point list still builds an entity, with count 0 and an empty vertex buffer.
    auto* cluster = new PointBillBoard(std::vector<QVector3D>{}, Qt::blue, 3.0F, root.get(), QSizeF(1, 1));
    EXPECT_EQ(cluster->geometry()->count(), 0);
    EXPECT_EQ(cluster->geometry()->vertexBuffer()->data().size(), 0);
}

} // namespace

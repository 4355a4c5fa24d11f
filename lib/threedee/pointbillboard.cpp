/*
 * Draws one cluster of points as dots whose size on screen stays fixed. The points go into a
 * billboard geometry that is drawn as a point list. The billboards shader reads the colour, the
 * window size and the dot size as material parameters. The window-size and dot-size parameters are
 * kept as members, so later calls can change them in place without rebuilding the geometry.
 */
#include "threedee/pointbillboard.h"

#include "threedee/billboardgeometry.h"
#include "threedee/shadereffect.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QParameter>

namespace Korvan::ThreeDee {

namespace {
// Dots sit this far above their data position, so that a droplet on the floor stays visible.
constexpr float liftAboveData = 1.5F;
} // namespace

// Copies the std::vector into a QVector and delegates to the other constructor.
PointBillBoard::PointBillBoard(const std::vector<QVector3D>& points, const QColor& color, float size,
                               Qt3DCore::QNode* parent, const QSizeF& windowSize)
    : PointBillBoard(QVector<QVector3D>(points.begin(), points.end()), color, size, parent, windowSize)
{
}

PointBillBoard::PointBillBoard(const QVector<QVector3D>& points, const QColor& color, float size,
                               Qt3DCore::QNode* parent, const QSizeF& windowSize)
    : Qt3DCore::QEntity(parent)
    , m_geometry(new BillboardGeometry(this))
    , m_color(color)
    , m_winScale(nullptr)
    , m_bbSize(nullptr)
{
    m_geometry->upload(points);

    auto* renderer = new Qt3DRender::QGeometryRenderer(this);
    renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::Points);
    renderer->setGeometry(m_geometry);
    // The count is read once, after upload, so the renderer draws exactly the points given.
    renderer->setVertexCount(m_geometry->count());

    auto* transform = new Qt3DCore::QTransform(this);
    // Lifts the whole cluster by liftAboveData scene units on Y; the buffer keeps the points
    // unchanged.
    transform->setTranslation(QVector3D(0.0F, liftAboveData, 0.0F));

    auto* material = new Qt3DRender::QMaterial(this);
    material->addParameter(new Qt3DRender::QParameter(QStringLiteral("diffuseColor"), color));
    m_winScale = new Qt3DRender::QParameter(QStringLiteral("WIN_SCALE"), windowSize);
    material->addParameter(m_winScale);
    // The dot size is stored as a square QSizeF, which billboardSize returns as it is.
    m_bbSize = new Qt3DRender::QParameter(QStringLiteral("BB_SIZE"), QSizeF(size, size));
    material->addParameter(m_bbSize);
    attachShaderEffect(material, QStringLiteral("billboards"));

    addComponent(renderer);
    addComponent(material);
    addComponent(transform);
}

void PointBillBoard::setWindowSize(const QSizeF& windowSize)
{
    m_winScale->setValue(windowSize);
}

void PointBillBoard::setBillboardSize(float size)
{
    m_bbSize->setValue(QSizeF(size, size));
}

QSizeF PointBillBoard::billboardSize() const
{
    return m_bbSize->value().toSizeF();
}

QSizeF PointBillBoard::windowSize() const
{
    return m_winScale->value().toSizeF();
}

} // namespace Korvan::ThreeDee

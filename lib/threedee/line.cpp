#include "threedee/line.h"

#include "threedee/linegeometry.h"
#include "threedee/shadereffect.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QParameter>

namespace Korvan::ThreeDee {

namespace {
// Joins sharper than this turn into a bevel; -1 keeps every join mitred.
constexpr float miterLimit = -1.0F;
} // namespace

Line::Line(const QVector3D& start, const QVector3D& end, const QColor& color, float thickness, Qt3DCore::QNode* parent,
           const QSizeF& windowSize)
    : Qt3DCore::QEntity(parent)
    , m_material(nullptr)
    , m_winScale(nullptr)
    , m_thickness(nullptr)
{
    // Drawn as the adjacency strip 1, 1, 2, 2, 0: the segment start-end with its own ends as
    // neighbours (flat ends), then a zero-length segment at the end that draws nothing.
    const QVector<QVector3D> positions{QVector3D(0.0F, 0.0F, 0.0F), start, end};
    const QVector<std::uint32_t> indices{1, 1, 2, 2, 0};
    auto* geometry = new LineGeometry(this);
    geometry->upload(positions, indices);

    auto* renderer = new Qt3DRender::QGeometryRenderer(this);
    renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStripAdjacency);
    renderer->setGeometry(geometry);

    auto* transform = new Qt3DCore::QTransform(this);

    m_material = new Qt3DRender::QMaterial(this);
    m_winScale = new Qt3DRender::QParameter(QStringLiteral("WIN_SCALE"), windowSize);
    m_material->addParameter(m_winScale);
    // The shader declares the limit a float; an int uniform would not match it.
    m_material->addParameter(new Qt3DRender::QParameter(QStringLiteral("MITER_LIMIT"), miterLimit));
    m_thickness = new Qt3DRender::QParameter(QStringLiteral("THICKNESS"), thickness);
    m_material->addParameter(m_thickness);
    m_material->addParameter(new Qt3DRender::QParameter(QStringLiteral("lineColor"), color));
    attachShaderEffect(m_material, QStringLiteral("lines"));

    addComponent(renderer);
    addComponent(m_material);
    addComponent(transform);
}

void Line::setWindowSize(const QSizeF& windowSize)
{
    m_winScale->setValue(windowSize);
}

float Line::thickness() const
{
    return m_thickness->value().toFloat();
}

} // namespace Korvan::ThreeDee

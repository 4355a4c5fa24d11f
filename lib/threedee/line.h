#pragma once

#include <Qt3DCore/QEntity>

#include <QColor>
#include <QSizeF>
#include <QVector3D>

namespace Qt3DRender {
class QMaterial;
class QParameter;
} // namespace Qt3DRender

namespace Korvan::ThreeDee {

// A straight line of a fixed thickness in pixels, whatever the zoom (tick marks and zone
// wireframes). The geometry shader widens it on screen, so it needs the window's size in pixels.
class Line : public Qt3DCore::QEntity
{
public:
    Line(const QVector3D& start, const QVector3D& end, const QColor& color, float thickness, Qt3DCore::QNode* parent,
         const QSizeF& windowSize);

    void setWindowSize(const QSizeF& windowSize);

    Qt3DRender::QMaterial* material() const { return m_material; }
    float thickness() const;

private:
    Qt3DRender::QMaterial* m_material;
    Qt3DRender::QParameter* m_winScale;
    Qt3DRender::QParameter* m_thickness;
};

} // namespace Korvan::ThreeDee

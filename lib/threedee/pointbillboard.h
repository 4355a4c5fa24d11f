#pragma once

#include <Qt3DCore/QEntity>

#include <QColor>
#include <QSizeF>
#include <QVector3D>

#include <vector>

namespace Qt3DRender {
class QParameter;
} // namespace Qt3DRender

namespace Korvan::ThreeDee {

class BillboardGeometry;

// A cluster of points drawn as round dots of a fixed diameter in pixels, whatever the zoom.
class PointBillBoard : public Qt3DCore::QEntity
{
public:
    PointBillBoard(const std::vector<QVector3D>& points, const QColor& color, float size, Qt3DCore::QNode* parent,
                   const QSizeF& windowSize);
    // The points already in scene coordinates and in the order they are drawn.
    PointBillBoard(const QVector<QVector3D>& points, const QColor& color, float size, Qt3DCore::QNode* parent,
                   const QSizeF& windowSize);

    void setWindowSize(const QSizeF& windowSize);
    void setBillboardSize(float size);

    BillboardGeometry* geometry() const { return m_geometry; }
    QColor color() const { return m_color; }
    QSizeF billboardSize() const;
    QSizeF windowSize() const;

private:
    BillboardGeometry* m_geometry;
    QColor m_color;
    Qt3DRender::QParameter* m_winScale;
    Qt3DRender::QParameter* m_bbSize;
};

} // namespace Korvan::ThreeDee

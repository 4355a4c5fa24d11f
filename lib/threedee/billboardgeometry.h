#pragma once

#include <Qt3DRender/QGeometry>

#include <QVector>
#include <QVector3D>

namespace Qt3DRender {
class QAttribute;
class QBuffer;
} // namespace Qt3DRender

namespace Korvan::ThreeDee {

// The points of a cluster, three packed floats each; the geometry shader turns each into a dot.
class BillboardGeometry : public Qt3DRender::QGeometry
{
    Q_OBJECT

public:
    explicit BillboardGeometry(Qt3DCore::QNode* parent = nullptr);

    // Replaces the points; countChanged then carries their number.
    void upload(const QVector<QVector3D>& points);

    int count() const { return m_count; }
    Qt3DRender::QAttribute* positionAttribute() const { return m_positionAttribute; }
    Qt3DRender::QBuffer* vertexBuffer() const { return m_vertexBuffer; }

signals:
    void countChanged(int count);

private:
    Qt3DRender::QAttribute* m_positionAttribute;
    Qt3DRender::QBuffer* m_vertexBuffer;
    int m_count = 0;
};

} // namespace Korvan::ThreeDee

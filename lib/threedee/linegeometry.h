#pragma once

#include <Qt3DRender/QGeometry>

#include <QVector>
#include <QVector3D>

#include <cstdint>

namespace Qt3DRender {
class QAttribute;
class QBuffer;
} // namespace Qt3DRender

namespace Korvan::ThreeDee {

// Vertices and an index strip of a line, for drawing with adjacency: three packed floats a vertex
// and 32-bit indices.
class LineGeometry : public Qt3DRender::QGeometry
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit LineGeometry(Qt3DCore::QNode* parent = nullptr);

    // Replaces the vertices and indices; countChanged then carries the vertex count.
    void upload(const QVector<QVector3D>& positions, const QVector<std::uint32_t>& indices);

    // The index count.
    int count() const { return m_indexCount; }
    int vertexCount() const { return m_vertexCount; }

    Qt3DRender::QAttribute* positionAttribute() const { return m_positionAttribute; }
    Qt3DRender::QAttribute* indexAttribute() const { return m_indexAttribute; }
    Qt3DRender::QBuffer* vertexBuffer() const { return m_vertexBuffer; }
    Qt3DRender::QBuffer* indexBuffer() const { return m_indexBuffer; }

signals:
    void countChanged(int count);

private:
    Qt3DRender::QAttribute* m_positionAttribute;
    Qt3DRender::QAttribute* m_indexAttribute;
    Qt3DRender::QBuffer* m_vertexBuffer;
    Qt3DRender::QBuffer* m_indexBuffer;
    int m_vertexCount = 0;
    int m_indexCount = 0;
};

} // namespace Korvan::ThreeDee

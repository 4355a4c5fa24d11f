/*
 * Holds the vertex and index buffers of one line that is drawn with adjacency. The constructor
 * connects a position attribute and a 32-bit index attribute to their buffers once. After that,
 * upload refills both buffers and sets both counts, so it must run before the geometry draws
 * anything.
 */
#include "threedee/linegeometry.h"

#include "threedee/positionattribute.h"
#include "threedee/scenearithmetic.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>

#include <gsl/narrow>

namespace Korvan::ThreeDee {

LineGeometry::LineGeometry(Qt3DCore::QNode* parent)
    : Qt3DRender::QGeometry(parent)
    , m_positionAttribute(new Qt3DRender::QAttribute(this))
    , m_indexAttribute(new Qt3DRender::QAttribute(this))
    , m_vertexBuffer(new Qt3DRender::QBuffer(this))
    , m_indexBuffer(new Qt3DRender::QBuffer(this))
{
    setUpPositionAttribute(*m_positionAttribute, m_vertexBuffer);

    m_indexAttribute->setAttributeType(Qt3DRender::QAttribute::IndexAttribute);
    // The index type is unsigned 32-bit, matching the std::uint32_t indices that upload takes.
    m_indexAttribute->setVertexBaseType(Qt3DRender::QAttribute::UnsignedInt);

    addAttribute(m_positionAttribute);
    addAttribute(m_indexAttribute);
}

void LineGeometry::upload(const QVector<QVector3D>& positions, const QVector<std::uint32_t>& indices)
{
    m_vertexCount = positions.size();
    m_vertexBuffer->setData(packedVertices(positions));
    // gsl::narrow throws instead of wrapping if the count does not survive the conversion to uint.
    m_positionAttribute->setCount(gsl::narrow<uint>(m_vertexCount));
    m_indexCount = indices.size();
    m_indexBuffer->setData(packedIndices(indices));
    m_indexAttribute->setBuffer(m_indexBuffer);
    m_indexAttribute->setCount(gsl::narrow<uint>(m_indexCount));
    // The signal carries the vertex count, while the count property it notifies reads the index
    // count.
    emit countChanged(m_vertexCount);
}

} // namespace Korvan::ThreeDee

/*
 * Holds one vertex buffer and the position attribute that reads from it. upload replaces the
 * buffer's data with the packed points, sets the attribute's count to match and signals the new
 * count.
 */
#include "threedee/billboardgeometry.h"

#include "threedee/positionattribute.h"
#include "threedee/scenearithmetic.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>

#include <gsl/narrow>

namespace Korvan::ThreeDee {

BillboardGeometry::BillboardGeometry(Qt3DCore::QNode* parent)
    : Qt3DRender::QGeometry(parent)
    , m_positionAttribute(new Qt3DRender::QAttribute(this))
    , m_vertexBuffer(new Qt3DRender::QBuffer(this))
{
    // Both the attribute and the buffer are children of this geometry.
    setUpPositionAttribute(*m_positionAttribute, m_vertexBuffer);
    addAttribute(m_positionAttribute);
}

void BillboardGeometry::upload(const QVector<QVector3D>& points)
{
    m_count = points.size();
    m_vertexBuffer->setData(packedVertices(points));
    m_positionAttribute->setCount(gsl::narrow<uint>(m_count));
    emit countChanged(m_count);
}

} // namespace Korvan::ThreeDee

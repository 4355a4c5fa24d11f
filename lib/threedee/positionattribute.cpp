/*
 * Sets only the attribute's type, buffer, float base type, size and name. The count is left to the
 * caller, as LineGeometry::upload sets it after each upload.
 */
#include "threedee/positionattribute.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>

namespace Korvan::ThreeDee {

void setUpPositionAttribute(Qt3DRender::QAttribute& attribute, Qt3DRender::QBuffer* buffer)
{
    attribute.setAttributeType(Qt3DRender::QAttribute::VertexAttribute);
    attribute.setBuffer(buffer);
    attribute.setVertexBaseType(Qt3DRender::QAttribute::Float);
    attribute.setVertexSize(3);
    attribute.setName(Qt3DRender::QAttribute::defaultPositionAttributeName());
}

} // namespace Korvan::ThreeDee

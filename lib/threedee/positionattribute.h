#pragma once

namespace Qt3DRender {
class QAttribute;
class QBuffer;
} // namespace Qt3DRender

namespace Korvan::ThreeDee {

// Makes the attribute the vertex positions of the buffer: three floats a vertex, tightly packed,
// under Qt 3D's default position name that the shaders read.
void setUpPositionAttribute(Qt3DRender::QAttribute& attribute, Qt3DRender::QBuffer* buffer);

} // namespace Korvan::ThreeDee

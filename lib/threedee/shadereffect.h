#pragma once

#include <QString>

namespace Qt3DRender {
class QMaterial;
} // namespace Qt3DRender

namespace Korvan::ThreeDee {

// Gives the material one forward-rendering pass of OpenGL 3.1 core running the vertex, geometry
// and fragment shaders ":/shaders/<name>.vert", ".geom" and ".frag".
void attachShaderEffect(Qt3DRender::QMaterial* material, const QString& name);

} // namespace Korvan::ThreeDee

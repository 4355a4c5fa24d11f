/*
 * Gives a Qt3D material a single-technique effect for custom shaders. The shader resources are
 * registered first so that the qrc URLs resolve. The technique accepts only OpenGL 3.1 core and
 * carries the renderingStyle = forward key that the forward renderer matches. Its one render pass
 * runs a program whose three stages are read from qrc:/shaders/<name> with the .vert, .geom and
 * .frag suffixes.
 */
#include "threedee/shadereffect.h"

#include "threedee/shaderresources.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QUrl>

namespace Korvan::ThreeDee {

void attachShaderEffect(Qt3DRender::QMaterial* material, const QString& name)
{
    registerShaderResources();
    auto* effect = new Qt3DRender::QEffect();
    auto* technique = new Qt3DRender::QTechnique();
    technique->graphicsApiFilter()->setApi(Qt3DRender::QGraphicsApiFilter::OpenGL);
    technique->graphicsApiFilter()->setProfile(Qt3DRender::QGraphicsApiFilter::CoreProfile);
    technique->graphicsApiFilter()->setMajorVersion(3);
    technique->graphicsApiFilter()->setMinorVersion(1);

    // The key the default forward renderer selects its techniques by.
    auto* filterKey = new Qt3DRender::QFilterKey(material);
    filterKey->setName(QStringLiteral("renderingStyle"));
    filterKey->setValue(QStringLiteral("forward"));
    technique->addFilterKey(filterKey);

    auto* pass = new Qt3DRender::QRenderPass();
    auto* program = new Qt3DRender::QShaderProgram(pass);
    // For a name such as lines, the stages load from qrc:/shaders/lines.vert, .geom and .frag.
    const QString base = QStringLiteral("qrc:/shaders/") + name;
    program->setVertexShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(base + QStringLiteral(".vert"))));
    program->setGeometryShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(base + QStringLiteral(".geom"))));
    program->setFragmentShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(base + QStringLiteral(".frag"))));
    pass->setShaderProgram(program);

    technique->addRenderPass(pass);
    effect->addTechnique(technique);
    // The material takes the effect as the last step, after the whole tree is assembled.
    material->setEffect(effect);
}

} // namespace Korvan::ThreeDee

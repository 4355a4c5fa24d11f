#include "threedee/shaderresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function of the global namespace, so it is called from there.
static void initThreeDeeShaders()
{
    Q_INIT_RESOURCE(threedeeshaders);
}

namespace Korvan::ThreeDee {

void registerShaderResources()
{
    initThreeDeeShaders();
}

} // namespace Korvan::ThreeDee

namespace {
// Registered at program start as well, for code that loads a shader before any renderer exists.
const bool shadersRegisteredAtStart = [] {
    Korvan::ThreeDee::registerShaderResources();
    return true;
}();
} // namespace

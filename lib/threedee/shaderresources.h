#pragma once

namespace Korvan::ThreeDee {

// Registers the six shaders of the lines and point billboards under ":/shaders/". The library is
// linked statically, so its resources exist only once registered; calling again is harmless.
void registerShaderResources();

} // namespace Korvan::ThreeDee

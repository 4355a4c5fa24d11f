#pragma once

namespace Korvan::ThreeDee::TestSupport {

// The QGuiApplication that the 3D windows need, made once for the test program.
void ensureGuiApplication();

} // namespace Korvan::ThreeDee::TestSupport

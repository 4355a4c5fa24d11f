#pragma once

namespace Korvan::TestSupport {

// The QApplication that widget tests need, made once for the test program. Call it in every
// fixture's set-up, before the first widget.
void ensureWidgetApplication();

} // namespace Korvan::TestSupport

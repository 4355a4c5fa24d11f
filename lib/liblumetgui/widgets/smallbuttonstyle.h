#pragma once

class QWidget;

namespace Korvan::LibLumetGui {

// The small flat button look: white, a thin grey frame, light grey when hovered or checked. A
// non-zero width fixes the button's width as well.
void setSmallButtonStyle(QWidget* button, unsigned width);

} // namespace Korvan::LibLumetGui

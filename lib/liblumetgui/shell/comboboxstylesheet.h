#pragma once

#include <QString>

namespace Korvan::Gui {

// The look of combo boxes: a white borderless box, a light grey border and drop-down on hover, an
// outlined item view and the down-arrow picture.
QString comboBoxStyleSheet();

} // namespace Korvan::Gui

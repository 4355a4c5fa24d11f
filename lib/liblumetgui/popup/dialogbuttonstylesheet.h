#pragma once

#include <QString>

namespace Korvan::LibLumetGui {

// The standard look of the buttons of a pop-up; built once, on first use.
QString dialogButtonStyleSheet();

} // namespace Korvan::LibLumetGui

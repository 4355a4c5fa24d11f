#pragma once

#include "visualization/dotplots/chambernameaxis.h"

namespace Korvan::Gui::Visualization::Dotplots {

// The 1D dot plot's chamber labels work exactly like the concentration plot's row labels.
using ChamberNameAxis2 = ChamberNameAxis;

} // namespace Korvan::Gui::Visualization::Dotplots

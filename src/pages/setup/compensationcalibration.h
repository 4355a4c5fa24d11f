#pragma once

#include "liblumetqt/compensation/compensationcomputationparameters.h"

namespace Korvan::Gui {

// What the two steps of the compensation wizard fill and the computation reads: the no-template
// chambers, the positive-control chambers per channel, the threshold of every channel, the
// channels left without positive control and the experiment's channels in ascending id.
using CompensationCalibration = LibLumetQt::CompensationComputationParameters;

} // namespace Korvan::Gui

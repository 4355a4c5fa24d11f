#pragma once

#include "liblumetqt/export/exporttable.h"

#include <string>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO {

// "Green" "High", "Yellow" "Medium", "Red" "Low", exactly; anything else "error".
std::wstring qualityLevelText(const std::wstring& colour);

// "QC_Indicators": per chamber the global level and the level and score of the reader's three
// indicators "Image Sharpness", "Nb Analyzable Droplets" and "Nb Saturated Objects"; an
// indicator the chamber lacks shows "n.a." twice.
ExportTable qcIndicatorsTable(const Data::ExperimentDataSet& dataSet);

// "QC_Advanced": per chamber the automated and applied thresholds (threshold zoning only) and per
// population its dimensions, separability, means and standard deviations.
ExportTable advancedQcTable(const Data::ExperimentDataSet& dataSet);

} // namespace Korvan::LibLumetQt::IO

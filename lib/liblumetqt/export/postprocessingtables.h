#pragma once

#include "liblumetqt/export/exporttable.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO {

// "PP_setup": the applied post-processing configuration, one row per target (one row for none and
// for a linkage analysis).
ExportTable postProcessingSetupTable(const Data::ExperimentDataSet& dataSet);

// "PP_result": the header is the group row (captions over each target's columns, merged in the
// workbook); the first row holds the column headers, then chamber and pooling rows in the order of
// "Results".
ExportTable postProcessingResultTable(const Data::ExperimentDataSet& dataSet);

} // namespace Korvan::LibLumetQt::IO

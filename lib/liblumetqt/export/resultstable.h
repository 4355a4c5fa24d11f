#pragma once

#include "liblumetqt/export/exporttable.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
struct PopulationStatistics;
} // namespace Korvan::LibLumetQt::Data

namespace Korvan::LibLumetQt::IO {

// "Results": per chamber, in display order, the droplet count and per population the dilution,
// counts, separability and the stock concentration with its bounds and relative uncertainty; a
// pooling row with the pooled values heads each run of consecutive chambers of one pooling.
ExportTable resultsTable(const Data::ExperimentDataSet& dataSet);

// The seven value cells of one population in a chamber row, after the sample type: dilution,
// rounded concentration, positives, negatives, separability, rounded bounds, relative uncertainty
// as a rounded percentage.
std::vector<XlsxWritter::CellValue> chamberPopulationCells(const Data::PopulationStatistics& statistics, double dilution);

} // namespace Korvan::LibLumetQt::IO

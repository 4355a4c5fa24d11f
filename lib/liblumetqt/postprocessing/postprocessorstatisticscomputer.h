#pragma once

#include "liblumetqt/statistics/concentrationstatistics.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include <QObject>

#include <vector>

namespace Korvan::LibLumetQt::Data {

class ExperimentDataSet;

// The numbers of the applied post-processing analysis: per target row, for one chamber or for a
// list of chambers taken together (a pooling), the CNV copy number, the MAF fraction or the GEX
// ratio with its 95 % bounds; linkage requests go to a linkage computer built for the call.
// Caches nothing and takes no lock: every request reads the current population statistics.
class PostProcessorStatisticsComputer : public QObject
{
    Q_OBJECT

public:
    // Contract: not null; the data set is also the parent.
    explicit PostProcessorStatisticsComputer(ExperimentDataSet* dataSet);

    // Contract for every request: the row is below the applied configuration's target count, and
    // a list of chambers is not empty. Four zeros without an analysis; four NaN for a row naming a
    // population removed since.
    ConcentrationStatistics targetValue(LibLumet::Index chamber, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics targetValue(std::vector<LibLumet::Index> chambers, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics relativeAbundance(LibLumet::Index chamber, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics relativeAbundance(std::vector<LibLumet::Index> chambers, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics totalFragment(LibLumet::Index chamber) const;
    ConcentrationStatistics totalFragment(std::vector<LibLumet::Index> chambers) const;

private:
    template <typename Source>
    ConcentrationStatistics compute(const Source& source, PostProcessors::TargetIndex target) const;

    ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::LibLumetQt::Data
